// SPDX-License-Identifier: MIT
// Hostile matrix files and hierarchy folders through kelm-cli: each ends with its exit
// status and message, without a crash, within 10 s and 100 MB.
#include "Bounded.h"

#include "kelm/data/Cp1251.h"
#include "kelm/data/MatrixWriter.h"
#include "kelm/data/Scrambling.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelm;
using namespace kelm::test;

namespace
{

constexpr int MaxSeconds = 10;
constexpr long MaxMegabytes = 100;
constexpr qsizetype TenMegabytes = 10 * 1024 * 1024;

const QString kHugeCells =
    Lines({"3", "    11E3081E308", "    0    11E308", "    0    0    1", "Цель", "К1", "К2", "К3"});

const QString kReport = Lines({"2", "    1    3", "    0    1", "Цель", "Первый", "Второй"});

/// Plain bytes scrambled as kelm-cli encode --raw would; the fixture must be storable.
void WriteScrambled(const QString& path, const QByteArray& plain)
{
    const auto encoded = EncodeMatrixBytes(plain);
    const auto* refusal = std::get_if<TTextRefusal>(&encoded);
    QVERIFY2(!refusal, qPrintable(QStringLiteral("fixture cannot be scrambled at %1")
                                      .arg(refusal ? refusal->Offset : -1)));
    WriteBytes(path, std::get<QByteArray>(encoded));
}

/// A plain text as the bytes of a matrix file's text: Windows-1251, CR LF line breaks.
QByteArray PlainBytes(QString text)
{
    return ToCp1251(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

/// The fixture name of an order line ("$" is no file-name character everywhere).
QString OrderFile(const char* order)
{
    return QStringLiteral("order %1.cry").arg(QString::fromLatin1(order).replace('$', 'S'));
}

/// A line of n five-character fields "    1", as the writing tool lays them out.
QByteArray OnesLine(int n)
{
    return QByteArray("    1").repeated(n);
}

} // namespace

class HostileInputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matrixFiles_data();
    void matrixFiles();
    void hierarchyFolders_data();
    void hierarchyFolders();
    void impossibleFiguresExplained();
    void breakBytesAtEveryPosition();
    void fifoWithWaitingWriter();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void HostileInputTest::initTestCase()
{
    QVERIFY(dir_.isValid());

    for (const char* order : {"2147483647", "0x7FFFFFFF", "$FFFFFFFF", "-1", "-2147483648",
                              "2147483648", "4294967296", "$100000000", "0x", " 3 "})
        WriteMatrixFile(Path(OrderFile(order)),
                        Lines({order, "    1    1    1", "    1    1    1", "    1    1    1"}));

    // One line of 10 MB: the order line is its first 4096 bytes.
    WriteScrambled(Path("one line.cry"), QByteArray(TenMegabytes, '1'));
    // 10 MB of lines after a short report: reading keeps them all, the report uses 7.
    WriteScrambled(Path("many lines.cry"),
                   PlainBytes(kReport) + QByteArray("\r\n").repeated(TenMegabytes / 2));
    // 10 MB of raw line feeds: every one becomes CR LF before unscrambling, doubling the text.
    WriteBytes(Path("raw line feeds.cry"), QByteArray(TenMegabytes, '\n'));
    // 821 fields cannot fit in the 4096 bytes a line keeps.
    WriteScrambled(Path("order 821.cry"), "821\r\n" + OnesLine(821));

    WriteMatrixFile(Path("overflow.cry"), Lines({"2", "    19E999", "    0    1", "Ц"}));
    WriteMatrixFile(Path("tiny upper.cry"),
                    Lines({"2", "    11E-99", "    0    1", "Ц", "А", "Б"}));
    WriteMatrixFile(Path("tiny lower.cry"),
                    Lines({"2", "    1    3", "1E-99    1", "Ц", "А", "Б"}));
    WriteMatrixFile(Path("zero exponent.cry"), Lines({"2", "    10E-99", "    0    1", "Ц"}));
    WriteMatrixFile(Path("negative zero.cry"), Lines({"2", "   -0    1", "    0    1", "Ц"}));
    WriteMatrixFile(Path("huge cells.cry"), Lines({"3", "    199E991E-99", "    0    199E99",
                                                   "    0    0    1", "Ц", "А", "Б", "В"}));

    // Sparse files: the holes read as NUL bytes, where the text ends. The reader never
    // holds a whole file, and one beyond 2 GiB is refused before it is read.
    WriteScrambled(Path("hole after the report.cry"), PlainBytes(kReport));
    QVERIFY(QFile::resize(Path("hole after the report.cry"), qint64(1536) * 1024 * 1024));
    WriteScrambled(Path("beyond 2 GiB.cry"), PlainBytes(kReport));
    QVERIFY(QFile::resize(Path("beyond 2 GiB.cry"), qint64(2048) * 1024 * 1024 + 1));

    // Cells near the double range: the decomposition overflows inside and hands back NaNs.
    WriteMatrixFile(Path("cells of 1E308.cry"), kHugeCells);
    WriteMatrixFile(Path("reciprocal of 5E18.cry"),
                    Lines({"2", "    15E18", "    0    1", "Ц", "А", "Б"}));

    // Judgements far apart: figures that a positive reciprocal matrix cannot have.
    WriteMatrixFile(Path("1E300 apart.cry"), Lines({"3", "    11E3001E300", "    0    1    1",
                                                    "    0    0    1", "Ц", "А", "Б", "В"}));
    WriteMatrixFile(Path("1E99 apart.cry"), Lines({"3", "    1 1E99 1E99", "    0    1 1E99",
                                                   "    0    0    1", "Ц", "А", "Б", "В"}));

    // Goal and name lines longer than a line keeps.
    WriteMatrixFile(Path("long names.cry"), Lines({"1", "    1", QString(5000, QChar(0x042F)),
                                                   QString(4096, QChar(0x0416))}));
}

void HostileInputTest::matrixFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("detailed");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("outLines");

    const QString noField = QStringLiteral("'' is not a valid floating point value.");
    QTest::newRow("order 2147483647")
        << "order 2147483647.cry" << false << 1 << noField << QStringList();
    QTest::newRow("order 0x7FFFFFFF")
        << "order 0x7FFFFFFF.cry" << false << 1 << noField << QStringList();
    QTest::newRow("order $FFFFFFFF")
        << "order SFFFFFFFF.cry" << false << 1 << "Range check error." << QStringList();
    QTest::newRow("order -1") << "order -1.cry" << false << 1 << "Range check error."
                              << QStringList();
    QTest::newRow("order -2147483648")
        << "order -2147483648.cry" << true << 1 << "Range check error." << QStringList();
    for (const char* order : {"2147483648", "4294967296", "$100000000", "0x", " 3 "})
        QTest::addRow("order '%s' is no integer", order)
            << OrderFile(order) << false << 1
            << QStringLiteral("'%1' is not a valid integer value.").arg(QLatin1String(order))
            << QStringList();
    QTest::newRow("one line of 10 MB")
        << "one line.cry" << false << 1
        << QStringLiteral("'%1' is not a valid integer value.").arg(QString(4096, QLatin1Char('1')))
        << QStringList();
    QTest::newRow("10 MB of lines after the report")
        << "many lines.cry" << true << 0 << QString()
        << QStringList({"       Цель анализа (или критерий оценки) - Цель", " 2. Второй"});
    // Every CR LF the line feeds become unscrambles to two letters; no line break remains.
    QByteArray rawOrderLine;
    for (int p = 0; p < 4096; ++p)
        rawOrderLine += char((p % 2 ? '\n' : '\r') ^ ScrambleKey()[p % 6]);
    QTest::newRow("10 MB of raw line feeds") << "raw line feeds.cry" << false << 1
                                             << QStringLiteral("'%1' is not a valid integer value.")
                                                    .arg(QString::fromLatin1(rawOrderLine))
                                             << QStringList();
    // Its 820th field is the one blank left of "    1".
    QTest::newRow("order 821 in a full line")
        << "order 821.cry" << false << 1 << "' ' is not a valid floating point value."
        << QStringList();

    QTest::newRow("9E999 overflows")
        << "overflow.cry" << false << 1 << "Floating point overflow." << QStringList();
    QTest::newRow("1E-99 above the diagonal")
        << "tiny upper.cry" << true << 0 << QString()
        << QStringList({" O.2   1/99999999999999989875760920078075063706707588850108991937169374"
                        "133767795016873698841814136042553344     1"});
    QTest::newRow("1E-99 below the diagonal")
        << "tiny lower.cry" << true << 0 << QString()
        << QStringList({" O.2   1/99999999999999998002327643767095217401935887123847216058504745"
                        "9316201166597016427187765656843976704     1"});
    // The nearest integer to 1/2E-19 in extended precision, not its 18-digit reduction.
    QTest::newRow("reciprocal of 5E18") << "reciprocal of 5E18.cry" << true << 0 << QString()
                                        << QStringList({" O.2   1/5000000000000000124     1"});
    QTest::newRow("cells of 1E308")
        << "cells of 1E308.cry" << true << 1 << "Invalid floating point operation."
        << QStringList({"[Матрица выборов. Число  объектов 3]"});
    QTest::newRow("0E-99 above the diagonal")
        << "zero exponent.cry" << false << 1 << "Floating point division by zero."
        << QStringList({"       Цель анализа (или критерий оценки) - Ц"});
    QTest::newRow("-0 on the diagonal")
        << "negative zero.cry" << false << 1 << "Floating point division by zero."
        << QStringList({"       Цель анализа (или критерий оценки) - Ц"});
    QTest::newRow("cells of 1E-99 to 99E99")
        << "huge cells.cry" << true << 0 << QString() << QStringList({" 3. В"});
    // Lambda max below n, and a priority of 0: as a NaN, after the lines before it.
    for (const char* file : {"1E300 apart.cry", "1E99 apart.cry"})
        QTest::addRow("judgements %s", file)
            << file << false << 1 << "Invalid floating point operation."
            << QStringList({"       Цель анализа (или критерий оценки) - Ц"});
    QTest::newRow("names beyond 4096 bytes")
        << "long names.cry" << false << 0 << QString()
        << QStringList(
               {"       Цель анализа (или критерий оценки) - " + QString(4096, QChar(0x042F)),
                " 1. " + QString(4096, QChar(0x0416))});
    QTest::newRow("a 1.5 GB hole after the report")
        << "hole after the report.cry" << true << 0 << QString() << QStringList({" 2. Второй"});
    QTest::newRow("more than 2 GiB")
        << "beyond 2 GiB.cry" << false << 1 << "Out of memory." << QStringList();
    // A file that says it is empty and goes on for terabytes.
    QTest::newRow("/proc/self/pagemap") << "/proc/self/pagemap" << false << 1
                                        << "'' is not a valid integer value." << QStringList();
    QTest::newRow("missing file") << "missing.cry" << false << 1
                                  << QStringLiteral("Cannot open file %1.").arg(Path("missing.cry"))
                                  << QStringList();
}

void HostileInputTest::matrixFiles()
{
    QFETCH(QString, file);
    QFETCH(bool, detailed);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QStringList, outLines);

    QStringList arguments{"matrix", "--decimal-separator=."};
    if (detailed)
        arguments << "--detailed";
    const BoundedResult result =
        RunBounded(arguments << (file.startsWith(QLatin1Char('/')) ? file : Path(file)));
    KELM_VERIFY_BOUNDS(result, MaxSeconds, MaxMegabytes);
    QCOMPARE(result.ExitCode, exitCode);
    if (exitCode == 0)
        QCOMPARE(result.Err, QByteArray());
    else
        QCOMPARE(LastErrorLine(result), message);
    const QStringList out = OutLines(result);
    for (const QString& line : outLines)
        QVERIFY2(out.contains(line), qPrintable(line.left(80)));
    QVERIFY(!result.Out.contains("NAN") && !result.Out.contains("INF"));
}

void HostileInputTest::hierarchyFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString criteria = Lines(
        {"3", "    1    3    5", "    0    1    3", "    0    0    1", "Цель", "К1", "К2", "К3"});
    const QString objects = Lines({"2", "    1    2", "    0    1", "К", "О1", "О2"});
    const auto folder = [this, &criteria, &objects](const QString& name, const QString& odd) {
        QDir().mkpath(Path(name));
        WriteMatrixFile(Path(name + "/0 criteria.cry"), criteria);
        WriteMatrixFile(Path(name + "/2 objects.cry"), objects);
        WriteMatrixFile(Path(name + "/3 objects.cry"), objects);
        return Path(name + "/1 " + odd);
    };

    const QString fifo = folder("fifo", "fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QTest::newRow("a FIFO") << "fifo" << 1 << QStringLiteral("Cannot open file %1.").arg(fifo);

    const QString loop = folder("loop", "loop");
    QCOMPARE(::symlink(QFile::encodeName(loop).constData(), QFile::encodeName(loop).constData()),
             0);
    QTest::newRow("a symbolic-link loop")
        << "loop" << 1 << QStringLiteral("Cannot open file %1.").arg(loop);

    const QString sub = folder("sub", "sub");
    QVERIFY(QDir().mkpath(sub));
    QTest::newRow("a sub-folder") << "sub" << 1 << QStringLiteral("Cannot open file %1.").arg(sub);

    WriteBytes(folder("empty", "empty.cry"), QByteArray());
    QTest::newRow("an empty file") << "empty" << 1 << "'' is not a valid integer value.";

    QDir().mkpath(Path("huge criteria"));
    WriteMatrixFile(Path("huge criteria/0 criteria.cry"), kHugeCells);
    for (const char* entry : {"1", "2", "3"})
        WriteMatrixFile(Path("huge criteria/") + entry + " objects.cry", objects);
    QTest::newRow("criteria cells of 1E308")
        << "huge criteria" << 1 << "Invalid floating point operation.";

    QTest::newRow("no odd entry") << "fine" << 0 << QString();
    folder("fine", "objects.cry");
    WriteMatrixFile(Path("fine/1 objects.cry"), objects);

    // 1,000 entries: the criteria matrix would need 999 fields a line, more than a line
    // keeps (its 820th field is the one blank left of "    1").
    QDir().mkpath(Path("thousand"));
    WriteScrambled(Path("thousand/000 criteria.cry"), "999\r\n" + OnesLine(999));
    for (int k = 1; k < 1000; ++k)
        WriteBytes(Path(QStringLiteral("thousand/%1.cry").arg(k, 3, 10, QLatin1Char('0'))), {});
    QTest::newRow("1,000 entries") << "thousand" << 1 << "' ' is not a valid floating point value.";

    QDir().mkpath(Path("thousand small"));
    WriteMatrixFile(Path("thousand small/000 criteria.cry"), criteria);
    for (int k = 1; k < 1000; ++k)
        WriteBytes(Path(QStringLiteral("thousand small/%1.cry").arg(k, 3, 10, QLatin1Char('0'))),
                   {});
    QTest::newRow("1,000 entries, criteria of order 3")
        << "thousand small" << 1
        << QStringLiteral("Matrix file %1 has order 3, expected 999.")
               .arg(Path("thousand small/000 criteria.cry"));
}

void HostileInputTest::hierarchyFolders()
{
    QFETCH(QString, folder);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    const BoundedResult result =
        RunBounded({"hierarchy", "--detailed", "--decimal-separator=.", Path(folder)});
    KELM_VERIFY_BOUNDS(result, MaxSeconds, MaxMegabytes);
    QCOMPARE(result.ExitCode, exitCode);
    QVERIFY(!result.Out.contains("NAN") && !result.Out.contains("INF"));
    if (exitCode == 0) {
        QCOMPARE(result.Err, QByteArray());
        QCOMPARE(OutLines(result).last(), QStringLiteral(" 2. О2"));
    } else {
        QCOMPARE(LastErrorLine(result), message);
    }
}

void HostileInputTest::impossibleFiguresExplained()
{
    // The decision-support commands and the JSON say what cannot be and which judgements
    // caused it; nothing reaches stdout but batch's error record.
    const QString explained = QStringLiteral(
        "Invalid floating point operation: lambda max 1.9999999999999996 is below the order 3, "
        "which a positive reciprocal matrix cannot have; its judgements range from 1e-300 to "
        "1e+300, beyond the precision of the analysis.");
    const QString file = Path("1E300 apart.cry");
    for (const QStringList& command : {QStringList{"matrix", "--format=json"},
                                       QStringList{"diagnose"}, QStringList{"methods"}}) {
        const BoundedResult result = RunBounded(QStringList(command) << file);
        KELM_VERIFY_BOUNDS(result, MaxSeconds, MaxMegabytes);
        QCOMPARE(result.ExitCode, 1);
        QCOMPARE(LastErrorLine(result), explained);
        QCOMPARE(result.Out, QByteArray());
    }
    const BoundedResult batch = RunBounded({"batch", file});
    QCOMPARE(batch.ExitCode, 1);
    QVERIFY2(batch.Out.endsWith(("\"error\": \"" + explained + "\"}\n").toUtf8()),
             batch.Out.constData());
}

void HostileInputTest::breakBytesAtEveryPosition()
{
    // A NUL, CR or LF in place of every byte of a small file: the line breaks and cuts of
    // loading make anything of it, and every run ends with a report or a message.
    const QByteArray plain = PlainBytes(
        Lines({"3", "    1    3  0.5", "    0    1  0.9", "    0    0    1", "Ц", "А", "Б", "В"}));
    ScrambleRefusal refusal;
    const QByteArray file = Scramble(plain, &refusal);
    QCOMPARE(refusal.Offset, -1);
    const QString path = Path("broken.cry");
    int reports = 0;
    for (qsizetype p = 0; p < file.size(); ++p) {
        for (const char b : {'\0', '\r', '\n'}) {
            QByteArray broken = file;
            broken[p] = b;
            WriteBytes(path, broken);
            const BoundedResult result = RunBounded({"matrix", "--detailed", path});
            const QString where = QStringLiteral("byte %1 at %2").arg(int(b)).arg(p);
            KELM_VERIFY_BOUNDS(result, MaxSeconds, MaxMegabytes);
            if (result.ExitCode == 0) {
                ++reports;
                QVERIFY2(result.Err.isEmpty(), qPrintable(where));
                QVERIFY2(OutLines(result).size() > 10, qPrintable(where));
            } else {
                QVERIFY2(IsCommandMessage(LastErrorLine(result)),
                         qPrintable(where + ": " + LastErrorLine(result)));
            }
        }
    }
    // A break inside a name line, or after the text, still leaves a report.
    QVERIFY(reports > 0);
}

void HostileInputTest::fifoWithWaitingWriter()
{
    // A writer blocked in open() until a reader comes: looking at the FIFO must not let it
    // through, or its next write would fail for want of a reader.
    const QString fifo = Path("waiting.cry");
    const QByteArray native = QFile::encodeName(fifo);
    QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    std::atomic<bool> opened{false};
    std::thread writer([&] {
        const int fd = ::open(native.constData(), O_WRONLY);
        opened = true;
        if (fd >= 0)
            ::close(fd);
    });
    const BoundedResult matrix = RunBounded({"matrix", fifo});
    QThread::msleep(100);
    const bool released = opened;
    const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
    writer.join();
    ::close(reader);
    QVERIFY(!released);
    KELM_VERIFY_BOUNDS(matrix, MaxSeconds, MaxMegabytes);
    QCOMPARE(LastErrorLine(matrix), QStringLiteral("Cannot open file %1.").arg(fifo));
}

QTEST_GUILESS_MAIN(HostileInputTest)
#include "tst_hostileinput.moc"
