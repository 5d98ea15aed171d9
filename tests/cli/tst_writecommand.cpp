// SPDX-License-Identifier: MIT
// kelm-cli write: a matrix file from the JSON of a judgement matrix, goal and names.
#include "kelm/data/Completion.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/Scrambling.h"

#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelm;
using test::ReadAll;

namespace
{

// Trimming first drops the final newline, which would otherwise make the last part empty. Empty
// text still splits into one empty part, so last() has something to return.
QString LastLine(const QByteArray& text)
{
    return QString::fromUtf8(text.trimmed().split('\n').last());
}

/// A goal that clashes with the key wherever it stands: block b of six letters clashes
/// letter by letter when the goal starts b places further along the key.
QString GoalWithoutAlignment()
{
    // Letter r of block b is key[(r + 2 + b) % 6], and a goal starting at place s meets key[(s +
    // r) % 6] there. The two are equal for all six letters when s leaves the remainder (2 + b) %
    // 6. With b from 0 to 5 every remainder occurs: for s = 5 it is block 3 that clashes. A clash
    // turns a letter into NUL, which ends the text on reading.
    const QByteArray key = ScrambleKey();
    QString goal;
    for (int b = 0; b < 6; ++b)
        for (int r = 0; r < 6; ++r)
            goal += QLatin1Char(key[(6 * b + r + 2 + b) % 6]);
    return goal;
}

} // namespace

// The cases run the write command and look at the exit code, the message and the file left behind.
// A file that was accepted is read back through ReadMatrixFile and CompleteJudgementMatrix; for a
// refusal, what counts is that the output path stays as it was.
class TestWriteCommand : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and rows of one run, so files from an earlier row are still there for
    // the next one.
    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void writesAFileThatReadsBack()
    {
        const QString json = Path(QStringLiteral("survey.json"));
        const QString out = Path(QStringLiteral("survey.cry"));
        // The JSON holds true judgements with decimal points, whatever separator the file is to
        // use. The upper 0.2 is 1/5 and has to become the cell 0,5, because a cell v below 1 is
        // read as 1/(10v).
        test::WriteBytes(json, R"({"goal": "Выбор поставщика",
            "names": ["Цена", "Качество", "Срок поставки"],
            "matrix": [[1, 3, 0.2], [0.3333333333333333, 1, 2.5], [5, 0.4, 1]]})");
        const test::CliResult result = test::RunCli(
            {QStringLiteral("write"), QStringLiteral("--decimal-separator=,"), json, out});
        QCOMPARE(result.ExitCode, 0);
        QVERIFY(result.Out.isEmpty());
        QVERIFY(result.Err.isEmpty());

        // Reading gives the raw cells, in which 1/5 is still 0.5. Completion works in place and
        // turns them into judgements, so the comparison with the JSON values makes sense only
        // after it; that is why file is not const.
        TMatrixFile file = ReadMatrixFile(out, ',');
        CompleteJudgementMatrix(file.RawMatrix, file.Order);
        QCOMPARE(file.Order, 3);
        QCOMPARE(file.Goal, QStringLiteral("Выбор поставщика"));
        QCOMPARE(file.Names, (QStringList{"Цена", "Качество", "Срок поставки"}));
        const TReal2DArray expected{{1, 3, 0.2}, {1 / 3.0, 1, 2.5}, {5, 0.4, 1}};
        // The tolerance is relative to the expected value, which works because no expected cell is
        // zero or negative.
        for (size_t i = 0; i < 3; ++i)
            for (size_t j = 0; j < 3; ++j)
                QVERIFY(std::fabs(file.RawMatrix[i][j] - expected[i][j]) <= 1e-12 * expected[i][j]);
        // The program reads it as any matrix file.
        const test::CliResult report =
            test::RunCli({QStringLiteral("matrix"), QStringLiteral("--decimal-separator=,"), out});
        QCOMPARE(report.ExitCode, 0);
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("problem");
        // A valid names and matrix part without its braces, for rows in which only the goal or a
        // repeated key is at fault.
        const QByteArray square =
            R"("names": ["A", "B"], "matrix": [[1, 3], [0.3333333333333333, 1]])";
        QTest::newRow("not JSON") << QByteArray("{\"goal\": ") << "not JSON: ";
        QTest::newRow("no names")
            << QByteArray(R"({"goal": "G", "matrix": []})")
            << "the judgements must be an object with \"goal\" (a text), \"names\" (an array of "
               "texts) and \"matrix\" (an array of rows of numbers)";
        // Messages count names, rows and columns from 1, so the number 2 in second place is name
        // 2.
        QTest::newRow("a name that is no text")
            << QByteArray(R"({"goal": "G", "names": ["A", 2], "matrix": [[1, 3], [0.5, 1]]})")
            << "name 2 is not a text.";
        QTest::newRow("rows for names")
            << QByteArray(R"({"goal": "G", "names": ["A"], "matrix": [[1, 3], [0.5, 1]]})")
            << "the matrix has 2 rows for 1 names.";
        QTest::newRow("short row")
            << QByteArray(R"({"goal": "G", "names": ["A", "B"], "matrix": [[1, 3], [1]]})")
            << "row 2 is not an array of 2 numbers.";
        // A number inside quotes is still a text and is not converted.
        QTest::newRow("a text in a cell")
            << QByteArray(R"({"goal": "G", "names": ["A", "B"], "matrix": [[1, "3"], [1, 1]]})")
            << "row 1, column 2: not a number.";
        QTest::newRow("diagonal")
            << QByteArray(R"({"goal": "G", "names": ["A", "B"], "matrix": [[2, 3], [0.5, 1]]})")
            << "row 1, column 1: a diagonal cell holds 1, not 2.";
        // 0.05 is 1/20, and k = 20 is outside the range. The lower cell is its exact reciprocal,
        // so only the upper value can be the cause.
        QTest::newRow("no judgement")
            << QByteArray(R"({"goal": "G", "names": ["A", "B"], "matrix": [[1, 0.05], [20, 1]]})")
            << "row 1, column 2: 0.05 is no judgement: an upper cell holds a value of at least 1 "
               "or 1/k with 1 < k < 10.";
        // The lower cell is the reciprocal to double precision, so the row gets past that check
        // and fails only because 1.23456 takes seven characters.
        QTest::newRow("too many digits")
            << QByteArray(R"({"goal": "G", "names": ["A", "B"],
                             "matrix": [[1, 1.23456], [0.8100051840331778, 1]]})")
            << "row 1, column 2: five characters cannot hold 1.23456 so that it reads back "
               "within 1e-12.";
        QTest::newRow("not the reciprocal")
            << QByteArray(R"({"goal": "G", "names": ["A", "B"], "matrix": [[1, 3], [0.5, 1]]})")
            << "row 2, column 1: 0.5 is not the reciprocal of 3 (row 1, column 2)";
        QTest::newRow("outside Windows-1251")
            << QByteArray(R"({"goal": "G", "names": ["A", "Б✓"],
                             "matrix": [[1, 3], [0.3333333333333333, 1]]})")
            << "line 6, column 2 (name 2): the character '✓' (U+2713) is not in Windows-1251.";
        QTest::newRow("order 0") << QByteArray(R"({"goal": "G", "names": [], "matrix": []})")
                                 << "there are no names: a matrix file holds at least one item.";
        // JSON parsers keep the last of two equal keys: the file would not say what it means.
        QTest::newRow("a key twice")
            << QByteArray(R"({"goal": "G", )") + square + R"(, "goal": "H"})"
            << "the key \"goal\" appears twice in one object.";
        // In the raw string the escape reaches the JSON parser as written. Once decoded the key is
        // "names" again, so keys have to be compared after decoding.
        QTest::newRow("a key twice, escaped")
            << QByteArray(R"({"names": ["A", "B"], "goal": "G", "n\u0061mes": ["C", "D"],
                             "matrix": [[1, 3], [0.3333333333333333, 1]]})")
            << "the key \"names\" appears twice in one object.";
        QTest::newRow("no alignment")
            << QByteArray(R"({"goal": ")") + GoalWithoutAlignment().toUtf8() + "\", " + square + "}"
            << "line 4, column ";
    }
    void refusals()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, problem);
        const QString input = Path(QStringLiteral("refused.json"));
        const QString out = Path(QStringLiteral("refused.cry"));
        test::WriteBytes(input, json);
        const QStringList arguments{QStringLiteral("write"), input, out};

        // An earlier row ends by writing "old contents" to this path, which would make the check
        // for a file that was not created fail.
        QFile::remove(out);
        test::CliResult result = test::RunCli(arguments);
        QCOMPARE(result.ExitCode, 1);
        const QString message = LastLine(result.Err);
        const QString expected = input + QStringLiteral(": ") + problem;
        // A problem ending in a full stop or a bracket is the whole message. Others, such as "not
        // JSON: ", are only its beginning, and the rest is left open.
        if (problem.endsWith(QLatin1Char('.')) || problem.endsWith(QLatin1Char(')')))
            QCOMPARE(message, expected);
        else
            QVERIFY2(message.startsWith(expected), qPrintable(message));
        QVERIFY(!QFile::exists(out));

        // The second run finds a file already in place: a refusal must neither empty nor replace
        // it, so the input has to be checked before the output is touched.
        test::WriteBytes(out, "old contents");
        result = test::RunCli(arguments);
        QCOMPARE(result.ExitCode, 1);
        QCOMPARE(ReadAll(out), QByteArray("old contents"));
    }

    // None of these files is created, so the usage error has to come from the arguments alone.
    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("one file") << QStringList{"write", "a.json"};
        QTest::newRow("three files") << QStringList{"write", "a.json", "b.cry", "c"};
        QTest::newRow("two characters as separator")
            << QStringList{"write", "--decimal-separator=ab", "a.json", "b.cry"};
        QTest::newRow("a report option") << QStringList{"write", "--detailed", "a.json", "b.cry"};
    }
    void usage()
    {
        QFETCH(QStringList, arguments);
        const test::CliResult result = test::RunCli(arguments);
        test::VerifyUsageError(result, "write");
    }

    void outputOverItsInput()
    {
        // OUT may not replace JUDGEMENTS.json, by its name or another one (as --output).
        const QString input = Path(QStringLiteral("self.json"));
        const QByteArray json =
            R"({"goal": "G", "names": ["A", "B"], "matrix": [[1, 3], [0.3333333333333333, 1]]})";
        test::WriteBytes(input, json);
        // QFile::link does not replace an existing name. Removing a link deletes the link itself
        // and not the file it points to.
        QFile::remove(Path(QStringLiteral("self-link.json")));
        QVERIFY(QFile::link(input, Path(QStringLiteral("self-link.json"))));
        // The same path, another spelling of it and a symbolic link: comparing the paths as text
        // would catch only the first.
        for (const QString& out :
             {input, Path(QStringLiteral("./self.json")), Path(QStringLiteral("self-link.json"))}) {
            const test::CliResult result = test::RunCli({QStringLiteral("write"), input, out});
            test::VerifyUsageError(result, "write");
            QVERIFY2(result.Err.contains("is the input file"), result.Err.constData());
            // Checked in each round, since the next one reads the same input again.
            QCOMPARE(ReadAll(input), json);
        }
        // encode refuses to overwrite its own input in the same way.
        const test::CliResult encode = test::RunCli({QStringLiteral("encode"), input, input});
        test::VerifyUsageError(encode, "encode");
        QCOMPARE(ReadAll(input), json);
    }
};

QTEST_GUILESS_MAIN(TestWriteCommand)
#include "tst_writecommand.moc"
