// SPDX-License-Identifier: MIT
// kelm-cli batch: every input's result in input order whatever the number of jobs, failed
// inputs reported in their place, folders expanded in the hierarchy command's order.
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace kelm;
using test::ReadAll;
using test::RunCli;

namespace
{

// Given to both the batch run and the single run it is compared with, so that the figures of the
// two are read and printed under the same separator whatever the default is.
const QString Dot = QStringLiteral("--decimal-separator=.");

// Splits output into lines without their newline. The text after the final newline is an empty
// piece and is dropped, so empty output gives an empty list; only that one piece goes, so a stray
// blank line still changes the counts the tests compare.
QList<QByteArray> Lines(const QByteArray& out)
{
    QList<QByteArray> lines = out.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Runs kelm-cli batch on files written once into a temporary folder and compares its output with
// what the matrix and hierarchy commands print for the same inputs one at a time. initTestCase
// must run first, as Qt Test arranges: it fills the paths the tests share. The tests read those
// files without changing them, so they do not depend on each other's order, and a test needing
// other files makes its own folder.
class TestBatch : public QObject
{
    Q_OBJECT

private:
    // Removed with everything in it when the test object goes; the paths below point into it.
    QTemporaryDir dir_;
    QString good_;
    QString bad_;
    QString folder_;
    QString car_;

    /// A reciprocal matrix of order 3 drawn from k, so that every file has its own figures.
    QString Matrix(const QString& path, int k)
    {
        // k sets two of the three judgements and the goal: k % 9 + 1 and k / 9 % 9 + 1 both stay
        // within 1 to 9. For k = 4 they are 5 and 1, under the goal "Цель 4". The lower triangle
        // is left at 0.
        return test::WriteMatrixFile(
            path,
            test::Lines({QStringLiteral("3"), QStringLiteral("    1%1    3").arg(k % 9 + 1, 5),
                         QStringLiteral("    0    1%1").arg(k / 9 % 9 + 1, 5),
                         QStringLiteral("    0    0    1"), QStringLiteral("Цель %1").arg(k),
                         QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")}));
    }

    /// kelm-cli's own output for one input, as matrix (or hierarchy) prints it.
    QByteArray Single(const QString& command, const QString& format, const QString& input)
    {
        // Keeps the final newline, which is why callers add '\n' to a line taken from Lines before
        // comparing.
        return RunCli({command, QStringLiteral("--format=") + format, Dot, input}).Out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Cleared before the first file is written, so that a value set in the calling shell plays
        // no part in the run.
        qunsetenv("KELM_SCRAMBLE_KEY");
        good_ = Matrix(dir_.filePath(QStringLiteral("good.cry")), 4);
        bad_ = dir_.filePath(QStringLiteral("bad.cry"));
        // Not a matrix, so that reading it fails: the failed input of the tests below.
        test::WriteMatrixFile(bad_, QStringLiteral("x"));
        // Entries that sort differently by case and by code, one that is no .cry file and a
        // sub-folder that is not entered.
        folder_ = dir_.filePath(QStringLiteral("many"));
        // Written in an order other than the expected one, so a listing in order of creation would
        // be noticed. The number comes from the length of the name: 35 for the five-character
        // names, 42 for a2.cry.
        for (const char* name : {"b.cry", "A.CRY", "c.Cry", "a2.cry"})
            Matrix(folder_ + QLatin1Char('/') + QLatin1String(name), int(qstrlen(name)) * 7);
        test::WriteBytes(folder_ + QStringLiteral("/notes.txt"), "text");
        Matrix(folder_ + QStringLiteral("/sub/d.cry"), 1);
        car_ = dir_.filePath(QStringLiteral("Car"));
        const QDir samples(test::SamplesDir() + QStringLiteral("/Car"));
        for (QString entry : samples.entryList(QDir::Files))
            test::WriteMatrixFile(car_ + QLatin1Char('/') +
                                      entry.replace(QStringLiteral(".txt"), QStringLiteral(".cry")),
                                  QString::fromUtf8(ReadAll(samples.filePath(entry))));
    }

    /// Each line is what matrix --format=json prints; a failure is an error object in its
    /// place and makes the exit status 1.
    void jsonLinesInInputOrder()
    {
        const test::CliResult result =
            RunCli({QStringLiteral("batch"), Dot, good_, bad_, folder_, good_});
        QCOMPARE(result.ExitCode, 1);
        const QList<QByteArray> lines = Lines(result.Out);
        // One line each for good_, bad_ and the second good_, and four for the folder: notes.txt
        // and sub/d.cry add none.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0] + '\n', Single(QStringLiteral("matrix"), QStringLiteral("json"), good_));
        // The error text is the last line the matrix command writes to standard error for the same
        // file. The two-argument arg() below fills both places in one pass, so a percent sign in
        // the path is not taken for a place marker.
        const QString message =
            QString::fromUtf8(Lines(RunCli({QStringLiteral("matrix"), Dot, bad_}).Err).last());
        QCOMPARE(QString::fromUtf8(lines[1]),
                 QStringLiteral("{\"kelm\": 1, \"command\": \"matrix\", \"file\": \"%1\", "
                                "\"error\": \"%2\"}")
                     .arg(bad_, message));
        const QStringList order{"A.CRY", "a2.cry", "b.cry", "c.Cry"};
        for (int k = 0; k < order.size(); ++k)
            QCOMPARE(lines[2 + k] + '\n', Single(QStringLiteral("matrix"), QStringLiteral("json"),
                                                 folder_ + QLatin1Char('/') + order[k]));
        // An input given twice is reported twice, not merged.
        QCOMPARE(lines[6], lines[0]);
    }

    void sameOutputForEveryJobCount_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("json") << QStringLiteral("--format=json");
        QTest::newRow("csv") << QStringLiteral("--format=csv");
    }
    void sameOutputForEveryJobCount()
    {
        QFETCH(QString, format);
        QStringList inputs;
        // k = 5, 22, 39 and 56 are the bad file; of the rest, 28 odd ones are the good file and 28
        // even ones the folder of four. That makes 4 + 28 + 112 = 144 results, with quick and
        // longer inputs mixed so that jobs can finish out of order.
        for (int k = 0; k < 60; ++k)
            inputs << (k % 17 == 5 ? bad_ : k % 2 ? good_ : folder_);
        const test::CliResult one = RunCli(
            QStringList{QStringLiteral("batch"), QStringLiteral("--jobs=1"), format, Dot} + inputs);
        const test::CliResult eight = RunCli(
            QStringList{QStringLiteral("batch"), QStringLiteral("--jobs=8"), format, Dot} + inputs);
        QCOMPARE(one.ExitCode, 1);
        QCOMPARE(eight.ExitCode, 1);
        // Equal outputs prove little if both are nearly empty, hence the lower bound.
        QVERIFY(one.Out.size() > 10000);
        QVERIFY(one.Out == eight.Out);
        // Failed inputs are reported within standard output, in their place, and not on standard
        // error as well.
        QVERIFY(eight.Err.isEmpty());
    }

    /// One header with an error column after the file; a failed input is one row.
    void csvWithErrorColumn()
    {
        const test::CliResult result =
            RunCli({QStringLiteral("batch"), QStringLiteral("--format=csv"), Dot, bad_, good_});
        QCOMPARE(result.ExitCode, 1);
        const QList<QByteArray> lines = Lines(result.Out);
        // The header, one row for the failed file and one for each of the three items of the good
        // one.
        QCOMPARE(lines.size(), 1 + 1 + 3);
        QCOMPARE(lines[0], "file,error,order,goal,item,label,name,priority,rank,lambda_max,ci,cr");
        QVERIFY(lines[1].startsWith((bad_ + QLatin1Char(',')).toUtf8()));
        // The message ends in a full stop, and the ten columns after error stay empty, one comma
        // each.
        QVERIFY(lines[1].endsWith(".,,,,,,,,,,"));
        const QList<QByteArray> single =
            Lines(Single(QStringLiteral("matrix"), QStringLiteral("csv"), good_));
        // The matrix command's row starts with the path and a comma. A second comma at the path's
        // length in UTF-8 bytes makes the empty error field: "path,3" becomes "path,,3". Row 0 of
        // single is its header, and lines[1] is the failed file, hence the offset.
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(lines[1 + k], QByteArray(single[k]).insert(good_.toUtf8().size(), ","));
    }

    // A folder and a file inside it name the same hierarchy, so the two give the same output
    // twice; a folder of unrelated matrices is a failed input with a single row.
    void hierarchies()
    {
        const test::CliResult json = RunCli({QStringLiteral("batch"), QStringLiteral("--hierarchy"),
                                             Dot, car_, car_ + QStringLiteral("/1 Цена.cry")});
        QCOMPARE(json.ExitCode, 0);
        const QByteArray single = Single(QStringLiteral("hierarchy"), QStringLiteral("json"), car_);
        QCOMPARE(json.Out, single + single);

        const test::CliResult csv = RunCli({QStringLiteral("batch"), QStringLiteral("--hierarchy"),
                                            QStringLiteral("--format=csv"), Dot, car_, folder_});
        QCOMPARE(csv.ExitCode, 1);
        const QList<QByteArray> lines = Lines(csv.Out);
        // The header, seven rows for Car and one error row for folder_, which is therefore
        // lines[8].
        QCOMPARE(lines.size(), 1 + 7 + 1);
        QCOMPARE(lines[0], "folder,error,level,item,label,name,priority,rank,lambda_max,ci,cr");
        QVERIFY(lines[1].contains(",,criterion,1,"));
        QVERIFY(lines[8].startsWith((folder_ + QStringLiteral(",\"Matrix file ")).toUtf8()));
    }

    /// A name that is not UTF-8 is listed and read by its bytes and shows as U+FFFD; its
    /// exact bytes follow in hexadecimal, so that two such names stay apart.
    void namesThatAreNotUtf8()
    {
        const QString folder = dir_.filePath(QStringLiteral("cp1251"));
        QVERIFY(QDir().mkpath(folder));
        const QByteArray bytes = ReadAll(good_);
        // Qt's own removal of the temporary folder cannot name them: removed here.
        const QByteArray first = folder.toUtf8() + "/\xD6\xE5\xED\xE0.cry";
        // Differs from the first only in its last byte before the extension, so both show as the
        // same four U+FFFD and sort by that byte.
        const QByteArray second = folder.toUtf8() + "/\xD6\xE5\xED\xE1.cry";
        // Set up before the files exist, because a failed check returns from the test at once;
        // removing a file not yet written does no harm.
        const auto remove = qScopeGuard([&] {
            std::remove(first.constData());
            std::remove(second.constData());
        });
        for (const QByteArray& name : {first, second}) {
            // fopen takes the name as bytes, whereas a QString could not carry these through
            // unchanged.
            FILE* file = std::fopen(name.constData(), "wb");
            QVERIFY(file);
            QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file),
                     size_t(bytes.size()));
            std::fclose(file);
        }
        const auto hex = [](const QByteArray& path) { return path.toHex(); };
        const test::CliResult json = RunCli({QStringLiteral("batch"), Dot, folder});
        QCOMPARE(json.ExitCode, 0);
        const QList<QByteArray> lines = Lines(json.Out);
        QCOMPARE(lines.size(), 2);
        const QByteArray shown = QStringLiteral("{\"kelm\": 1, \"command\": \"matrix\", \"file\": "
                                                "\"%1/\uFFFD\uFFFD\uFFFD\uFFFD.cry\", ")
                                     .arg(folder)
                                     .toUtf8();
        // The hexadecimal covers the whole path, folder included, and stands between the file and
        // the goal.
        QVERIFY(lines[0].startsWith(shown + "\"file_bytes\": \"" + hex(first) +
                                    "\", \"goal\": \"Цель 4\""));
        QVERIFY(lines[1].startsWith(shown + "\"file_bytes\": \"" + hex(second) + "\""));

        const test::CliResult csv =
            RunCli({QStringLiteral("batch"), QStringLiteral("--format=csv"), Dot, folder});
        const QList<QByteArray> rows = Lines(csv.Out);
        // Three rows for each file after the header: rows[1] is the first of the one, rows[6] the
        // last of the other.
        QCOMPARE(rows.size(), 1 + 3 + 3);
        QVERIFY(rows[1].endsWith(',' + hex(first)));
        QVERIFY(rows[6].endsWith(',' + hex(second)));
        QVERIFY(rows[0].endsWith(",file_bytes"));
        // A run whose names are all UTF-8 has none: its CSV has no bytes column at all.
        QVERIFY(!Lines(RunCli({QStringLiteral("batch"), Dot, good_}).Out)[0].contains("_bytes"));
        const QList<QByteArray> plain = Lines(
            RunCli({QStringLiteral("batch"), QStringLiteral("--format=csv"), Dot, good_}).Out);
        QVERIFY(!plain[0].contains("_bytes"));
        QVERIFY(!plain[1].endsWith(','));
    }

    // The input "a" is never created here: the options alone are to be refused.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no input") << QStringList{"batch", "--jobs=2"};
        QTest::newRow("text format") << QStringList{"batch", "--format=text", "a"};
        QTest::newRow("zero jobs") << QStringList{"batch", "--jobs=0", "a"};
        QTest::newRow("jobs not a number") << QStringList{"batch", "--jobs=two", "a"};
        // Ordinary number conversion accepts a leading plus, so this needs a refusal of its own.
        QTest::newRow("signed jobs") << QStringList{"batch", "--jobs=+2", "a"};
        QTest::newRow("report option") << QStringList{"batch", "--detailed", "a"};
        QTest::newRow("output option") << QStringList{"batch", "--output=r", "a"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const test::CliResult result = RunCli(arguments);
        test::VerifyUsageError(result, "batch");
    }
};

// Needs no display: the test starts only a QCoreApplication.
QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
