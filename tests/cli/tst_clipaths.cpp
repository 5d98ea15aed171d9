// SPDX-License-Identifier: MIT
// Paths on kelm-cli's command line: names that are not UTF-8, paths at which nothing
// exists, --output over an input, paths and values that would break a message's line, and
// what a terminal is shown.
#include "Bounded.h"

#include "kelm/data/Cp1251.h"
#include "kelm/data/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelm;
using namespace kelm::test;

namespace
{

bool Exists(const QString& path)
{
    struct stat info {
    };
    return ::lstat(EncodePath(path).constData(), &info) == 0;
}

/// Removes a folder by its bytes (QTemporaryDir sees names that are not UTF-8 lossily).
void RemoveTree(const QString& path)
{
    if (KindOf(path) == PathKind::Folder && !QFileInfo(path).isSymLink()) {
        for (const QString& name : ListFolder(path))
            RemoveTree(path + QLatin1Char('/') + name);
        ::rmdir(EncodePath(path).constData());
    } else {
        ::unlink(EncodePath(path).constData());
    }
}

} // namespace

class CliPathsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }

    /// Encodes the Car sample into folder, naming each entry by names(original name).
    void EncodeCar(const QString& folder, QString (*name)(const QString&))
    {
        QVERIFY(::mkdir(EncodePath(folder).constData(), 0700) == 0);
        const QStringList entries =
            QDir(SamplesDir() + QStringLiteral("/Car")).entryList(QDir::Files);
        QCOMPARE(entries.size(), 4);
        for (const QString& entry : entries) {
            const QString out = folder + QLatin1Char('/') + name(entry);
            const BoundedResult encoded = RunBounded(
                {QStringLiteral("encode"), SamplesDir() + QStringLiteral("/Car/") + entry, out});
            QVERIFY2(encoded.ExitCode == 0, encoded.Err.constData());
            QVERIFY(Exists(out));
        }
    }

    static QString Utf8Name(const QString& entry)
    {
        return QString(entry).replace(QLatin1String(".txt"), QLatin1String(".cry"));
    }
    /// The name as a Windows folder arrives: its Windows-1251 bytes.
    static QString Cp1251Name(const QString& entry)
    {
        return DecodePath(ToCp1251(Utf8Name(entry)));
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void cleanupTestCase() { RemoveTree(dir_.path()); }
    void cleanup() { qunsetenv("KELM_SCRAMBLE_KEY"); }

    void windows1251Names()
    {
        // Folder and entries named in Windows-1251: the same report as the UTF-8 copy.
        const QString utf8 = Path(QStringLiteral("Авто"));
        const QString cp1251 =
            dir_.path() + QLatin1Char('/') + DecodePath(ToCp1251(QStringLiteral("Авто")));
        EncodeCar(utf8, Utf8Name);
        EncodeCar(cp1251, Cp1251Name);
        const BoundedResult original = RunBounded({"hierarchy", "--detailed", utf8});
        QCOMPARE(original.ExitCode, 0);
        QVERIFY(original.Out.contains("Выбор автомобиля"));
        const BoundedResult copy = RunBounded({"hierarchy", "--detailed", cp1251});
        QCOMPARE(copy.Err, QByteArray());
        QCOMPARE(copy.ExitCode, 0);
        QCOMPARE(copy.Out, original.Out);

        // One entry opened and saved by a Windows-1251 name; a missing one is shown lossily.
        const QString criteria =
            cp1251 + QLatin1Char('/') + Cp1251Name(QStringLiteral("0 Критерии.txt"));
        const QString saved = cp1251 + DecodePath(".\xCE\xF2\xF7\xB8\xF2.rtf");
        const BoundedResult matrix = RunBounded({"matrix", "--output=" + saved, criteria});
        QCOMPARE(matrix.ExitCode, 0);
        QVERIFY(Exists(saved));
        const BoundedResult missing =
            RunBounded({"matrix", cp1251 + DecodePath("/\xCD\xE5\xF2.cry")});
        QCOMPARE(missing.ExitCode, 1);
        QCOMPARE(LastErrorLine(missing),
                 QStringLiteral("Cannot open file %1/���.cry.").arg(DisplayPath(cp1251)));
        QVERIFY(LastErrorLine(missing).contains(QStringLiteral("/����/")));
    }

    void hierarchyPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // the last line of stderr
        const QString missing = Path(QStringLiteral("Cra"));
        QTest::newRow("missing folder")
            << missing << 1 << QStringLiteral("Cannot open file %1.").arg(missing);
        QTest::newRow("missing folder with a separator")
            << "/missing/dir/" << 1 << "Cannot open file /missing/dir/.";
        QTest::newRow("empty path") << "" << 1 << "Cannot open file ";
        // Not taken for a clash with a hierarchy folder that is not there.
        QTest::newRow("missing folder with --output beside it")
            << "--output=" + Path("r.rtf") + "\n" + missing << 1
            << QStringLiteral("Cannot open file %1.").arg(missing);
        QTest::newRow("a file as a folder")
            << Path("two/a.cry/") << 1
            << QStringLiteral("Cannot open file %1.").arg(Path("two/a.cry/"));
        QTest::newRow("two entries")
            << Path("two") << 0
            << QStringLiteral("kelm-cli: note: %1/ holds 2 entries; a hierarchy folder needs at "
                              "least three: the criteria matrix first, then one objects matrix "
                              "for each criterion")
                   .arg(Path("two"));
        QTest::newRow("empty folder")
            << Path("none") << 0
            << QStringLiteral("kelm-cli: note: %1/ holds 0 entries; a hierarchy folder needs at "
                              "least three: the criteria matrix first, then one objects matrix "
                              "for each criterion")
                   .arg(Path("none"));
    }
    void hierarchyPaths()
    {
        QFETCH(QString, path);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QDir().mkpath(Path("none"));
        WriteMatrixFile(Path("two/a.cry"), Lines({"1", "    1", "Ц", "А"}));
        WriteMatrixFile(Path("two/b.cry"), Lines({"1", "    1", "Ц", "А"}));
        // A row may put options before the path, one argument a line.
        const BoundedResult result = RunBounded(QStringList{"hierarchy"} + path.split('\n'));
        QCOMPARE(result.ExitCode, exitCode);
        if (exitCode != 0) {
            // The insight library's hierarchy loader takes the same rule.
            const BoundedResult json =
                RunBounded({"hierarchy", "--format=json", path.split('\n').last()});
            QCOMPARE(json.ExitCode, 1);
            QCOMPARE(json.Err, result.Err);
        }
        QCOMPARE(result.Out, QByteArray());
        QByteArray err = result.Err;
        QVERIFY(err.endsWith('\n'));
        err.chop(1);
        QCOMPARE(QString::fromUtf8(err.mid(err.lastIndexOf('\n') + 1)), message);
    }

    void outputClashes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("untouched"); // a file that must keep its bytes
        const QString in = Path("clash/in.cry");
        const QString folder = Path("clash");
        QTest::newRow("the input file")
            << QStringList{"matrix", "--output=" + in, in}
            << QStringLiteral("kelm-cli: --output %1 is the input file").arg(in) << in;
        const QString spelled = folder + "/./../clash/in.cry";
        QTest::newRow("the input file spelled otherwise")
            << QStringList{"matrix", "--output", spelled, in}
            << QStringLiteral("kelm-cli: --output %1 is the input file").arg(spelled) << in;
        QTest::newRow("a hard link to the input file")
            << QStringList{"matrix", "--output=" + Path("linked.cry"), in}
            << QStringLiteral("kelm-cli: --output %1 is the input file").arg(Path("linked.cry"))
            << in;
        const QString inside =
            QStringLiteral("kelm-cli: --output %1 is inside the hierarchy folder %2, whose next "
                           "run would read it as an entry");
        QTest::newRow("into the hierarchy folder")
            << QStringList{"hierarchy", "--output=" + folder + "/r.rtf", folder}
            << inside.arg(folder + "/r.rtf", folder) << in;
        QTest::newRow("into the folder of the file given")
            << QStringList{"hierarchy", "--output=" + folder + "/in.cry", in}
            << inside.arg(folder + "/in.cry", folder) << in;
    }
    void outputClashes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        QFETCH(QString, untouched);
        const QByteArray plain = "1\r\n    1\r\nЦ\r\nА";
        WriteMatrixFile(Path("clash/in.cry"), Lines({"1", "    1", "Ц", "А"}));
        QFile::remove(Path("linked.cry"));
        QVERIFY(::link(QFile::encodeName(Path("clash/in.cry")).constData(),
                       QFile::encodeName(Path("linked.cry")).constData()) == 0);
        QFile file(untouched);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        const BoundedResult result = RunBounded(arguments);
        QCOMPARE(result.ExitCode, 2);
        QCOMPARE(result.Out, QByteArray());
        QCOMPARE(QString::fromUtf8(result.Err.left(result.Err.indexOf('\n'))), problem);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(QDir(Path("clash")).entryList(QDir::Files), QStringList{"in.cry"});
    }

    void messagesStayOnOneLine()
    {
        // A line break in a path is shown escaped: the message stays stderr's last line,
        // after the system's reason.
        const BoundedResult broken = RunBounded({"matrix", Path("a\nb.cry")});
        QCOMPARE(broken.ExitCode, 1);
        QCOMPARE(broken.Err, QStringLiteral("kelm-cli: %1: %2\nCannot open file %1.\n")
                                 .arg(Path("a\\nb.cry"), QString::fromLocal8Bit(strerror(ENOENT)))
                                 .toUtf8());

        // A wrong key of any length is cut, and told before anything else is looked at:
        // here a folder without entries, whose run reads no file.
        QDir().mkpath(Path("empty"));
        qputenv("KELM_SCRAMBLE_KEY", QByteArray(100000, 'a'));
        const BoundedResult longKey = RunBounded({"hierarchy", Path("empty")});
        QCOMPARE(longKey.ExitCode, 1);
        QCOMPARE(longKey.Out, QByteArray());
        QCOMPARE(longKey.Err, "KELM_SCRAMBLE_KEY must be six lowercase ASCII letters, not '" +
                                  QByteArray(32, 'a') + "...' (100000 bytes)\n");
        qputenv("KELM_SCRAMBLE_KEY", "Ab\ncd");
        const BoundedResult missing = RunBounded({"matrix", Path("missing.cry")});
        QCOMPARE(missing.Err,
                 QByteArray("KELM_SCRAMBLE_KEY must be six lowercase ASCII letters, not "
                            "'Ab\\ncd'\n"));
    }

    void terminalSeesControlsVisibly()
    {
        // A goal line that would set the terminal's title and colour (a blank before it keeps
        // every byte storable under the key).
        const QString path = Path("escapes.cry");
        WriteMatrixFile(path, Lines({"1", "    1", " \x1b]0;owned\x07\x1b[31mЦель\x7f", "А"}));
        const QByteArray shown = RunOnTerminal({"matrix", path});
        QVERIFY2(shown.contains("Цель анализа (или критерий оценки) -  ^[]0;owned^G^[[31mЦель^?"),
                 shown.constData());
        QVERIFY(!shown.contains('\x1b'));
        const BoundedResult redirected = RunBounded({"matrix", path});
        QVERIFY(redirected.Out.contains("\x1b]0;owned\x07\x1b[31mЦель\x7f\n"));
        // Messages too.
        const QByteArray message = RunOnTerminal({"matrix", Path("\x1b[2J.cry")});
        QVERIFY2(message.contains("Cannot open file " + QFile::encodeName(dir_.path()) +
                                  "/\\x1B[2J.cry."),
                 message.constData());
    }

    void terminalSeesC1ControlsVisibly()
    {
        // U+0098 (SOS: a terminal swallows what follows up to the next ST) is the goal's
        // Windows-1251 byte 0x98; "р" (D1 80) holds a continuation byte of the C1 range.
        const QString path = Path("c1.cry");
        WriteMatrixFile(path, Lines({"1", "    1", " \u0098Цель сбор", "А"}));
        const QByteArray shown = RunOnTerminal({"matrix", path});
        QVERIFY2(shown.contains("Цель анализа (или критерий оценки) -  M-^XЦель сбор"),
                 shown.constData());
        QVERIFY(!shown.contains("\xC2\x98"));
        QVERIFY(RunBounded({"matrix", path}).Out.contains(" \xC2\x98Цель сбор\n"));

        // The raw Windows-1251 bytes: "›" is the lone byte 0x9B, CSI to a terminal.
        WriteMatrixFile(path, Lines({"1", "    1", "Цель›", "А"}));
        const QByteArray raw = RunOnTerminal({"decode", "--raw", path});
        QVERIFY2(raw.contains("M-^["), raw.constData());
        QVERIFY(!raw.contains('\x9B'));
        QVERIFY(RunBounded({"decode", "--raw", path}).Out.contains("\x9B"));

        // A C1 character in a file name is escaped in the message like a C0 one.
        const QByteArray message = RunOnTerminal({"matrix", Path("\u009B2J.cry")});
        QVERIFY2(message.contains("/\\x9B2J.cry."), message.constData());
        QVERIFY(!message.contains("\xC2\x9B"));
    }

    void messageQuotingALineBreakStaysOneLine()
    {
        // A field holding a lone LF (a plain LF within the line reads as part of it).
        const QString path = Path("field.cry");
        kelm::test::WriteBytes(Path("field.txt"), "1\r\n  \n1 \r\nG\r\nA\r\n");
        const BoundedResult encoded = RunBounded({"encode", "--raw", Path("field.txt"), path});
        QCOMPARE(encoded.ExitCode, 0);
        const BoundedResult result = RunBounded({"matrix", path});
        QCOMPARE(result.ExitCode, 1);
        QCOMPARE(result.Err, QByteArray("'  \\n1 ' is not a valid floating point value.\n"));
    }
};

QTEST_GUILESS_MAIN(CliPathsTest)
#include "tst_clipaths.moc"
