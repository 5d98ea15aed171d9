// SPDX-License-Identifier: MIT
// kelm-cli batch writes the same bytes for every --jobs, under descriptor and thread limits,
// and as the previous version wrote them (the golden files); a folder that cannot be listed
// is an error record, never an empty success.
#include "Bounded.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelm;
using test::CliResult;
using test::ReadAll;

namespace
{

const QString Dot = QStringLiteral("--decimal-separator=.");

/// kelm-cli run with one resource limit (soft and hard) set in the child alone.
CliResult RunLimited(const QStringList& arguments, int resource, rlim_t value)
{
    QProcess process;
    process.setChildProcessModifier([resource, value] {
        const rlimit limit{value, value};
        ::setrlimit(resource, &limit);
    });
    process.start(QStringLiteral(KELM_CLI_PATH), arguments);
    CliResult result;
    if (!process.waitForStarted())
        return result;
    process.closeWriteChannel();
    process.waitForFinished(120000);
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = process.readAllStandardOutput();
    result.Err = process.readAllStandardError();
    return result;
}

} // namespace

class TestBatchOutput : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;
    /// The golden inputs: dir_/in (matrices and failures), Supplier.cry and Car/.
    QString in_;
    /// Many copies of the golden matrices in one folder.
    QString many_;

    /// The golden files name the temporary folder "DIR".
    QByteArray Golden(const QByteArray& out) const
    {
        return QByteArray(out).replace(dir_.path().toUtf8(), "DIR");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        qunsetenv("KELM_SCRAMBLE_KEY");
        QVERIFY(test::EncodeSamples(dir_.path()).isEmpty());
        // The fixture holds "===== NAME" lines, each followed by that file's plain text.
        in_ = dir_.filePath(QStringLiteral("in"));
        many_ = dir_.filePath(QStringLiteral("many"));
        const QString fixture =
            QString::fromUtf8(ReadAll(QStringLiteral(KELM_GOLDEN_DIR "/matrices.txt")));
        const QStringList parts = fixture.split(
            QRegularExpression(QStringLiteral("^===== "), QRegularExpression::MultilineOption),
            Qt::SkipEmptyParts);
        QVERIFY(parts.size() > 30);
        for (const QString& part : parts) {
            const qsizetype end = part.indexOf(QLatin1Char('\n'));
            const QString name = part.left(end);
            const QString text = part.mid(end + 1).chopped(1);
            test::WriteMatrixFile(in_ + QLatin1Char('/') + name, text);
            for (int copy = 0; copy < 15; ++copy)
                test::WriteMatrixFile(QStringLiteral("%1/%2 %3").arg(many_).arg(copy).arg(name),
                                      text);
        }
    }

    void sameBytesAsBefore_data()
    {
        QTest::addColumn<QString>("golden");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("inputs");
        const QString d = dir_.path() + QLatin1Char('/');
        const QStringList matrices{d + "in", d + "Supplier.cry", d + "missing.cry", d + "Car"};
        const QStringList hierarchies{d + "Car", d + "in", d + "Car"};
        for (const QString& jobs : {QStringLiteral("--jobs=1"), QStringLiteral("--jobs=7")}) {
            for (const char* format : {"json", "csv"}) {
                const QStringList options{jobs, QStringLiteral("--format=") + format, Dot};
                QTest::addRow("matrices, %s, %s", format, qPrintable(jobs))
                    << QStringLiteral("batch.") + format << options << matrices;
                QTest::addRow("hierarchies, %s, %s", format, qPrintable(jobs))
                    << QStringLiteral("hierarchy.") + format
                    << options + QStringList{QStringLiteral("--hierarchy")} << hierarchies;
            }
        }
    }
    void sameBytesAsBefore()
    {
        QFETCH(QString, golden);
        QFETCH(QStringList, options);
        QFETCH(QStringList, inputs);
        const CliResult result =
            test::RunCli(QStringList{QStringLiteral("batch")} + options + inputs);
        QCOMPARE(result.ExitCode, 1);
        const QByteArray expected = ReadAll(QStringLiteral(KELM_GOLDEN_DIR "/") + golden);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(Golden(result.Out), expected);
    }

    /// With 32 descriptors, many jobs wait for each other's files instead of failing them.
    void descriptorLimit_data()
    {
        QTest::addColumn<QStringList>("arguments");
        for (const char* jobs : {"--jobs=64", "--jobs=1000"}) {
            QTest::addRow("matrices, %s", jobs) << QStringList{QString::fromLatin1(jobs), many_};
            QStringList hierarchies{QString::fromLatin1(jobs), QStringLiteral("--hierarchy")};
            for (int k = 0; k < 200; ++k)
                hierarchies << dir_.filePath(QStringLiteral("Car"));
            QTest::addRow("hierarchies, %s", jobs) << hierarchies;
        }
    }
    void descriptorLimit()
    {
        QFETCH(QStringList, arguments);
        const QStringList batch{QStringLiteral("batch"), Dot};
        const CliResult unlimited = test::RunCli(batch + arguments.mid(1) + QStringList{});
        QVERIFY(unlimited.Out.count('\n') >= 200);
        const CliResult limited = RunLimited(batch + arguments, RLIMIT_NOFILE, 32);
        QCOMPARE(limited.ExitCode, unlimited.ExitCode);
        QVERIFY(limited.Out == unlimited.Out);
        QVERIFY(limited.Err.isEmpty());
    }

    /// Where not one more thread can be made the inputs are analysed on the main thread.
    void threadLimit()
    {
        if (::geteuid() == 0)
            QSKIP("the process limit does not bind the superuser");
        const QStringList arguments{QStringLiteral("batch"), QStringLiteral("--jobs=8"), Dot,
                                    many_};
        const CliResult unlimited = test::RunCli(arguments);
        const CliResult limited = RunLimited(arguments, RLIMIT_NPROC, 1);
        QCOMPARE(limited.ExitCode, unlimited.ExitCode);
        QVERIFY(limited.Out == unlimited.Out);
    }

    /// A folder that cannot be listed is its argument's error record and the exit status 1,
    /// whatever the reason; the other arguments are written as usual.
    void unlistableFolder()
    {
        const QString supplier = dir_.filePath(QStringLiteral("Supplier.cry"));
        const QByteArray single =
            test::RunCli({QStringLiteral("matrix"), QStringLiteral("--format=json"), Dot, supplier})
                .Out;
        const auto record = [](const QString& folder, const QString& reason) {
            return QStringLiteral("{\"kelm\": 1, \"command\": \"matrix\", \"file\": \"%1\", "
                                  "\"error\": \"Cannot open file %1: %2.\"}\n")
                .arg(folder, reason)
                .toUtf8();
        };
        // Too many open files: with a few descriptors the listing itself fails, or the run
        // has enough of them; it never passes over the folder in silence.
        // Under the sanitizers the runtime checks an object's type through a pipe of its own:
        // without a free descriptor it takes every caught error for a bad object.
        bool seen = test::Sanitized;
        for (rlim_t descriptors = 4; !test::Sanitized && descriptors <= 12; ++descriptors) {
            const CliResult result = RunLimited({QStringLiteral("batch"), Dot, in_, supplier},
                                                RLIMIT_NOFILE, descriptors);
            if (result.ExitCode == 127)
                continue; // the program itself could not be loaded
            QCOMPARE(result.ExitCode, 1);
            // The next file may find no descriptor either: its own record then follows.
            const bool unlisted =
                result.Out.startsWith(record(in_, QStringLiteral("Too many open files")));
            QVERIFY(unlisted || result.Out.count('\n') > 30);
            seen = seen || unlisted;
        }
        QVERIFY(seen);

        if (::geteuid() == 0)
            QSKIP("a folder's permissions do not bind the superuser");
        const QString locked = dir_.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        test::WriteBytes(locked + QStringLiteral("/a.cry"), ReadAll(supplier));
        QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0311) == 0);
        const CliResult result = test::RunCli({QStringLiteral("batch"), Dot, locked, supplier});
        ::chmod(QFile::encodeName(locked).constData(), 0755);
        QCOMPARE(result.ExitCode, 1);
        QCOMPARE(result.Out, record(locked, QStringLiteral("Permission denied")) + single);
    }
};

QTEST_GUILESS_MAIN(TestBatchOutput)
#include "tst_batchoutput.moc"
