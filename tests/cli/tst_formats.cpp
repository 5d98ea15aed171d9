// SPDX-License-Identifier: MIT
// kelm-cli matrix|hierarchy --format=json|csv: the figures of the text reports, as numbers
// that read back exactly, in the report's ranking order.
#include "kelm/model/NumberFormat.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace kelm;
using test::ReadAll;
using test::RunCli;

namespace
{

// Passed to the text runs as well as the JSON ones: Fixed writes a point, so a report with another
// separator would not match it as text.
const QString Dot = QStringLiteral("--decimal-separator=.");

QString Fixed(const QJsonValue& value)
{
    return FormatFixed(value.toDouble(), 0, 3, QLatin1Char('.'));
}

// Column padding is dropped, so "  0.750   0.250" gives two fields. Text containing spaces comes
// apart, which is why this is used on rows of numbers and labels, not on names.
QStringList Fields(const QString& line)
{
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList FixedAll(const QJsonArray& values)
{
    QStringList texts;
    for (const QJsonValue& value : values)
        texts.append(Fixed(value));
    return texts;
}

/// The lines of a report and the line after a heading.
struct Report {
    QStringList Lines;

    // The heading must be a whole line, exactly. skip counts from it: 1 is the next line, 2 the
    // one after that. A missing heading returns a text that names it, so the caller's QCOMPARE
    // fails with a readable reason; a position past the end gives an empty string.
    QString After(const QString& heading, int skip = 1) const
    {
        const qsizetype at = Lines.indexOf(heading);
        return at < 0 ? QStringLiteral("<no %1>").arg(heading) : Lines.value(at + skip);
    }
    // The first match wins. An empty result means that no line starts so, which the CR check for
    // large orders relies on.
    QString Starting(const QString& prefix) const
    {
        for (const QString& line : Lines)
            if (line.startsWith(prefix))
                return line;
        return QString();
    }
};

// The exit code is not looked at here. A failed run shows up in the callers as headings that are
// not found.
Report ReportOf(const QStringList& arguments)
{
    const test::CliResult result = RunCli(arguments);
    return Report{QString::fromUtf8(result.Out).split(QLatin1Char('\n'))};
}

/// What kelm-cli printed as JSON, and what is wrong with its text: one line, the top-level
/// keys in the order given.
struct Printed {
    QJsonObject Object;
    // Empty when nothing is wrong. Callers compare it with QString() before using Object, so that
    // a failure shows the cause instead of a series of missing values.
    QString Problem;
};

Printed JsonOf(const QStringList& arguments, const QStringList& keys)
{
    const test::CliResult result = RunCli(arguments);
    Printed printed;
    QJsonParseError error;
    // Text that does not parse gives an empty object, so the key checks below can still run.
    printed.Object = QJsonDocument::fromJson(result.Out, &error).object();
    // The checks go from coarse to fine and the first to fail sets Problem. A failed run is
    // reported with its stderr and stdout in full.
    if (result.ExitCode != 0 || error.error != QJsonParseError::NoError)
        printed.Problem = QString::fromUtf8(result.Err + result.Out);
    else if (!result.Out.endsWith("}\n") || result.Out.count('\n') != 1)
        printed.Problem = QStringLiteral("not one line");
    else if (printed.Object.keys().size() != keys.size())
        printed.Problem = QStringLiteral("other keys");
    // QJsonObject keeps its keys sorted, so their printed order can only be checked on the raw
    // bytes. Each search starts where the previous key was found: a key printed too early is no
    // longer ahead of at, and indexOf gives -1. A Problem already set is kept, so the first cause
    // is the one reported.
    qsizetype at = 0;
    for (const QString& key : keys) {
        at = result.Out.indexOf(QStringLiteral("\"%1\": ").arg(key).toUtf8(), at);
        if (at < 0 && printed.Problem.isEmpty())
            printed.Problem = key + QStringLiteral(" missing or out of order");
    }
    return printed;
}

// The order here is the order of printing. JsonOf checks both the number of keys and their
// sequence, so a key added to the output must be added here at the same place.
const QStringList MatrixKeys{"kelm",       "command",    "file",       "goal",      "order",
                             "names",      "matrix",     "reciprocal", "converged", "eigenvalues",
                             "lambda_max", "priorities", "ci",         "cr",        "ranking"};
const QStringList HierarchyKeys{
    "kelm",     "command",          "folder",           "goal",    "criteria", "objects",
    "matrices", "criteria_weights", "local_priorities", "overall", "ranking"};

// Matrix and hierarchy reports share this heading. The labels stand two lines below it and the
// priorities three.
const QString Ranking = QStringLiteral("[Сортированный вектор приоритетов]");

/// The ranking lines of a report against a ranking array.
void CompareRanking(const Report& report, const QJsonArray& ranking)
{
    // The lists are filled in the array's order and compared as wholes, so a swap of two entries
    // is caught even when their priorities are equal. A QCOMPARE that fails in here returns from
    // this helper only; the calling test is still marked as failed.
    QStringList labels;
    QStringList priorities;
    for (const QJsonValue& entry : ranking) {
        labels.append(entry[QStringLiteral("label")].toString());
        priorities.append(Fixed(entry[QStringLiteral("priority")]));
        // The label must agree with the entry's own item number, which counts from 1: item 2 has
        // label "O.2".
        QCOMPARE(entry[QStringLiteral("label")].toString(),
                 QStringLiteral("O.%1").arg(entry[QStringLiteral("item")].toInt()));
    }
    QCOMPARE(Fields(report.After(Ranking, 2)), labels);
    QCOMPARE(Fields(report.After(Ranking, 3)), priorities);
}

} // namespace

class TestFormats : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;

    // Returns the path of the written file, ready to be passed as an argument.
    QString Matrix(const QString& name, const QStringList& lines)
    {
        return test::WriteMatrixFile(dir_.filePath(name), test::Lines(lines));
    }

    /// A matrix of order n whose upper cells are all value.
    QString Uniform(const QString& name, int n, const QString& value)
    {
        // For n = 3 and value "3" the rows are "    1    3    3", "    0    1    3" and "    0
        // 0    1". The goal and n object names follow. With n = 1 there is no upper cell, so value
        // may be empty.
        QStringList lines{QString::number(n)};
        for (int i = 0; i < n; ++i) {
            QString row;
            // Each cell is padded to five characters, the column width of the other matrices in
            // this test.
            for (int j = 0; j < n; ++j)
                row += (j < i    ? QStringLiteral("0")
                        : j == i ? QStringLiteral("1")
                                 : value)
                           .rightJustified(5);
            lines.append(row);
        }
        lines.append(QStringLiteral("Цель"));
        for (int k = 1; k <= n; ++k)
            lines.append(QStringLiteral("Объект %1").arg(k));
        return Matrix(name, lines);
    }

    // Makes a hierarchy folder from the plain text samples, changing .txt to .cry in the names. It
    // is called by more than one test and then writes the same files again. The path has no
    // trailing slash, whereas the JSON output shows one.
    QString CarFolder()
    {
        const QString folder = dir_.filePath(QStringLiteral("Car"));
        const QDir samples(test::SamplesDir() + QStringLiteral("/Car"));
        for (const QString& entry : samples.entryList(QDir::Files)) {
            QString name = entry;
            name.replace(QStringLiteral(".txt"), QStringLiteral(".cry"));
            test::WriteMatrixFile(folder + QLatin1Char('/') + name,
                                  QString::fromUtf8(ReadAll(samples.filePath(entry))));
        }
        return folder;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // A child process inherits the environment, so a value set in the calling shell could
        // otherwise reach the kelm-cli runs.
        qunsetenv("KELM_SCRAMBLE_KEY");
    }

    /// Every figure of the Detailed report, the ranking in its order (ties included), and CR
    /// null where the report prints none.
    void matrixJsonHasTheReportsFigures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("order");
        QTest::newRow("Supplier") << test::WriteMatrixFile(
                                         dir_.filePath(QStringLiteral("Supplier.cry")),
                                         QString::fromUtf8(
                                             ReadAll(test::SamplesDir() + "/Supplier.txt")))
                                  << 3;
        // All judgements are equal, so each of the five priorities is 0.2 and the ranking depends
        // on nothing but how ties are ordered.
        QTest::newRow("ties") << Uniform(QStringLiteral("ties.cry"), 5, QStringLiteral("1")) << 5;
        QTest::newRow("order 1") << Uniform(QStringLiteral("one.cry"), 1, QString()) << 1;
        // The field 0.7 stands for 1/7, so the judgement is far from even, and yet a matrix of
        // order 2 must come out perfectly consistent.
        QTest::newRow("order 2") << Uniform(QStringLiteral("two.cry"), 2, QStringLiteral("0.7"))
                                 << 2;
        // The smallest order for which the test expects no CR.
        QTest::newRow("order 16") << Uniform(QStringLiteral("sixteen.cry"), 16, QStringLiteral("3"))
                                  << 16;
    }
    void matrixJsonHasTheReportsFigures()
    {
        QFETCH(QString, file);
        QFETCH(int, order);
        // Two separate runs on one file: the text report is the reference, and the JSON must give
        // the same figures once rounded by Fixed.
        const Report report =
            ReportOf({QStringLiteral("matrix"), QStringLiteral("--detailed"), Dot, file});
        const Printed printed = JsonOf(
            {QStringLiteral("matrix"), QStringLiteral("--format=json"), Dot, file}, MatrixKeys);
        QCOMPARE(printed.Problem, QString());
        const QJsonObject& json = printed.Object;

        QCOMPARE(json[QStringLiteral("kelm")].toInt(), 1);
        QCOMPARE(json[QStringLiteral("command")].toString(), QStringLiteral("matrix"));
        QCOMPARE(json[QStringLiteral("file")].toString(), file);
        // The report's first line is rebuilt from the JSON goal, leading spaces included, because
        // Lines keeps them.
        QCOMPARE(QStringLiteral("       Цель анализа (или критерий оценки) - ") +
                     json[QStringLiteral("goal")].toString(),
                 report.Lines.first());
        QCOMPARE(json[QStringLiteral("order")].toInt(), order);
        QCOMPARE(json[QStringLiteral("names")].toArray().size(), order);
        QCOMPARE(json[QStringLiteral("matrix")].toArray().size(), order);
        QVERIFY(json[QStringLiteral("reciprocal")].toBool());
        QVERIFY(json[QStringLiteral("converged")].toBool());

        // The report line is compared with the real parts alone.
        QStringList eigenvalues;
        for (const QJsonValue& value : json[QStringLiteral("eigenvalues")].toArray())
            eigenvalues.append(Fixed(value[QStringLiteral("re")]));
        QCOMPARE(Fields(report.After(QStringLiteral("[Собственные числа матрицы]"))), eigenvalues);
        QCOMPARE(
            report.After(QStringLiteral("[Главное (максимальное) собственное значение матрицы]"))
                .trimmed(),
            Fixed(json[QStringLiteral("lambda_max")]));
        QCOMPARE(Fields(report.After(
                     QStringLiteral("[Нормализованный главный вектор матрицы - приоритеты]"), 2)),
                 FixedAll(json[QStringLiteral("priorities")].toArray()));
        QCOMPARE(report.Starting(QStringLiteral("ИС = ")),
                 QStringLiteral("ИС = ") + Fixed(json[QStringLiteral("ci")]));
        // Has to be decided before Fixed is used, which would turn the null into a zero and hide
        // the difference between no CR and a CR of 0.
        if (order > 15) {
            QVERIFY(json[QStringLiteral("cr")].isNull());
            QVERIFY(report.Starting(QStringLiteral("ОС = ")).isEmpty());
        } else {
            // Only the start is compared, so the line may go on after the number.
            QVERIFY(report.Starting(QStringLiteral("ОС = "))
                        .startsWith(QStringLiteral("ОС = ") + Fixed(json[QStringLiteral("cr")])));
        }
        // Checked on the unrounded doubles: a small rounding error would still print as zero in
        // the report. With n = 2 and lambda max = 2, CI = (2 - 2) / (2 - 1) = 0.
        if (order <= 2) {
            QCOMPARE(json[QStringLiteral("ci")].toDouble(), 0.0);
            QCOMPARE(json[QStringLiteral("cr")].toDouble(), 0.0);
        }
        CompareRanking(report, json[QStringLiteral("ranking")].toArray());
    }

    void hierarchyJsonHasTheSynthesisFigures()
    {
        const QString folder = CarFolder();
        const Report report = ReportOf({QStringLiteral("hierarchy"), Dot, folder});
        const Printed printed =
            JsonOf({QStringLiteral("hierarchy"), QStringLiteral("--format=json"), Dot, folder},
                   HierarchyKeys);
        QCOMPARE(printed.Problem, QString());
        const QJsonObject& json = printed.Object;

        // The folder was passed without a slash and is expected back with one.
        QCOMPARE(json[QStringLiteral("folder")].toString(), folder + QLatin1Char('/'));
        QCOMPARE(json[QStringLiteral("goal")].toString(), QStringLiteral("Выбор автомобиля"));
        QCOMPARE(json[QStringLiteral("criteria")].toArray().size(), 3);
        QCOMPARE(json[QStringLiteral("objects")].toArray().size(), 4);

        const QJsonArray matrices = json[QStringLiteral("matrices")].toArray();
        // One matrix compares the three criteria, and each criterion has one that compares the
        // four objects.
        QCOMPARE(matrices.size(), 4);
        QCOMPARE(matrices[0][QStringLiteral("file")].toString(), QStringLiteral("0 Критерии.cry"));
        QCOMPARE(matrices[0][QStringLiteral("role")].toString(), QStringLiteral("criteria"));
        // value() on the object tells a missing key from a null one: the criteria matrix must not
        // have the key at all.
        QVERIFY(matrices[0].toObject().value(QStringLiteral("criterion")).isUndefined());
        QCOMPARE(matrices[2][QStringLiteral("role")].toString(), QStringLiteral("criterion"));
        // Criteria count from 1 and the criteria matrix takes index 0, so the index of an objects
        // matrix equals its criterion number.
        QCOMPARE(matrices[2][QStringLiteral("criterion")].toInt(), 2);

        // Weights, lambda max and CR of the criteria matrix.
        QStringList criteria = FixedAll(json[QStringLiteral("criteria_weights")].toArray());
        // The report puts lambda max and CR at the end of the row of weights, so five fields are
        // compared: three weights and two figures.
        criteria << Fixed(matrices[0][QStringLiteral("lambda_max")])
                 << Fixed(matrices[0][QStringLiteral("cr")]);
        QCOMPARE(
            Fields(report.After(QStringLiteral("[Главный вектор матрицы (Критерии-Критерии)]"), 2)),
            criteria);
        // The objects' local priorities, then the lambda max and CR of each objects matrix.
        const QString locals = QStringLiteral("[Главные векторы матриц (Объекты-Критерий)]");
        const QJsonArray rows = json[QStringLiteral("local_priorities")].toArray();
        QCOMPARE(rows.size(), 4);
        // Row i stands 2 + i lines below the heading. Four objects take offsets 2 to 5, which puts
        // the lambda max row at 6 and the CR row at 7, as used below; another number of objects
        // would move both.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(Fields(report.After(locals, 2 + i)),
                     QStringList{QStringLiteral("O.%1").arg(i + 1)} + FixedAll(rows[i].toArray()));
        QStringList lambdas{QStringLiteral("Max")};
        QStringList ratios{QStringLiteral("OC")};
        // Starts at 1 because matrices[0] is the criteria matrix, whose figures were compared
        // above.
        for (int c = 1; c <= 3; ++c) {
            lambdas << Fixed(matrices[c][QStringLiteral("lambda_max")]);
            ratios << Fixed(matrices[c][QStringLiteral("cr")]);
        }
        QCOMPARE(Fields(report.After(locals, 6)), lambdas);
        QCOMPARE(Fields(report.After(locals, 7)), ratios);
        QCOMPARE(Fields(report.After(
                     QStringLiteral("[Общая оценка объектов - приоритеты альтернатив]"), 2)),
                 FixedAll(json[QStringLiteral("overall")].toArray()));
        CompareRanking(report, json[QStringLiteral("ranking")].toArray());
    }

    /// A folder of fewer than three entries: the empty result, and the note of the text run.
    void smallHierarchyFolder()
    {
        const QString folder = dir_.filePath(QStringLiteral("small"));
        // A single file is well short of the three entries a hierarchy needs, so the run must
        // succeed without any matrices.
        test::WriteMatrixFile(folder + QStringLiteral("/0.cry"), QStringLiteral("1"));
        const test::CliResult text = RunCli({QStringLiteral("hierarchy"), Dot, folder});
        const test::CliResult json =
            RunCli({QStringLiteral("hierarchy"), QStringLiteral("--format=json"), Dot, folder});
        QCOMPARE(json.ExitCode, 0);
        QVERIFY(json.Out.contains("\"matrices\": [], \"criteria_weights\": null"));
        // Makes sure that there is a note at all, since the comparison below would also hold for
        // two empty outputs.
        QVERIFY(text.Err.contains("note"));
        QCOMPARE(json.Err, text.Err);
    }

    void csvRowsInItemOrder()
    {
        // The first name contains both a comma and quotation marks, the characters that force a
        // CSV field to be quoted.
        const QString file = Matrix(QStringLiteral("quoted.cry"),
                                    {QStringLiteral("2"), QStringLiteral("    1    3"),
                                     QStringLiteral("    0    1"), QStringLiteral("Цель"),
                                     QStringLiteral("Цена, \"ОПТ\""), QStringLiteral("Сроки")});
        const test::CliResult result =
            RunCli({QStringLiteral("matrix"), QStringLiteral("--format=csv"), Dot, file});
        QCOMPARE(result.ExitCode, 0);
        // Judgement 3 gives weights 3 : 1, so the priorities are 3/4 = 0.75 and 1/4 = 0.25, with
        // lambda max 2 and CI and CR 0. The quoted name is wrapped in quotation marks and its own
        // are doubled. arg() fills in the path in both rows.
        QCOMPARE(QString::fromUtf8(result.Out),
                 QStringLiteral("file,order,goal,item,label,name,priority,rank,lambda_max,ci,cr\n"
                                "%1,2,Цель,1,O.1,\"Цена, \"\"ОПТ\"\"\",0.75,1,2,0,0\n"
                                "%1,2,Цель,2,O.2,Сроки,0.25,2,2,0,0\n")
                     .arg(file));

        const test::CliResult car =
            RunCli({QStringLiteral("hierarchy"), QStringLiteral("--format=csv"), Dot, CarFolder()});
        const QStringList lines = QString::fromUtf8(car.Out).split(QLatin1Char('\n'));
        // The heading, three criteria, four objects, and the empty string that split() leaves
        // after the last newline.
        QCOMPARE(lines.size(), 1 + 3 + 4 + 1);
        QCOMPARE(lines[0],
                 QStringLiteral("folder,level,item,label,name,priority,rank,lambda_max,ci,cr"));
        QVERIFY(lines[1].contains(QStringLiteral(",criterion,1,К.1,Цена,")));
        QVERIFY(lines[5].contains(QStringLiteral(",object,2,O.2,Киа Рио,")));
        // This object ranks last of the four. Lambda max, CI and CR belong to a matrix, not to an
        // object, so these fields stay empty.
        QVERIFY(lines[5].endsWith(QStringLiteral(",4,,,")));
    }

    /// The separator says how the fields read; the numbers are written with "." always.
    void separatorReadsTheFieldsOnly()
    {
        // The field 0,5 stands for 1/5. The matrix therefore holds 0.2 above the diagonal and 5
        // below it, not 0.5 and 2.
        const QString file =
            Matrix(QStringLiteral("comma.cry"),
                   {QStringLiteral("2"), QStringLiteral("    1  0,5"), QStringLiteral("    0    1"),
                    QStringLiteral("Цель"), QStringLiteral("А"), QStringLiteral("Б")});
        const test::CliResult result =
            RunCli({QStringLiteral("matrix"), QStringLiteral("--format=json"),
                    QStringLiteral("--decimal-separator=,"), file});
        QCOMPARE(result.ExitCode, 0);
        QVERIFY(result.Out.contains("\"matrix\": [[1, 0.2], [5, 1]]"));
        // The weights are 0.2 : 1, so the first priority is 0.2 / 1.2 = 0.1666... The text stops
        // after four digits, which leaves the last digits of the printed number open.
        QVERIFY(result.Out.contains("\"lambda_max\": 2, \"priorities\": [0.1666"));
    }

    /// A failure prints nothing on stdout, its message last on stderr, exit 1.
    void errorsLeaveStdoutEmpty_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("json") << QStringLiteral("--format=json");
        QTest::newRow("csv") << QStringLiteral("--format=csv");
    }
    void errorsLeaveStdoutEmpty()
    {
        QFETCH(QString, format);
        // Nothing creates this file, so opening it has to fail.
        const QString missing = dir_.filePath(QStringLiteral("missing.cry"));
        const test::CliResult result = RunCli({QStringLiteral("matrix"), format, missing});
        QCOMPARE(result.ExitCode, 1);
        QVERIFY(result.Out.isEmpty());
        // trimmed() takes off the final newline. Only the end is compared, because the reason may
        // come on a line before the message.
        QVERIFY(result.Err.trimmed().endsWith(
            QStringLiteral("Cannot open file %1.").arg(missing).toUtf8()));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown format") << QStringList{"matrix", "--format=xml", "a"};
        QTest::newRow("empty format") << QStringList{"hierarchy", "--format=", "a"};
        // The two rows with an output file cover both spellings, --output=r and --output r, and
        // both orders, before and after --format, so the conflict must be found whatever the order
        // of the options.
        QTest::newRow("json with output")
            << QStringList{"matrix", "--format=json", "--output=r", "a"};
        QTest::newRow("csv with output")
            << QStringList{"hierarchy", "--output", "r", "--format=csv", "a"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const test::CliResult result = RunCli(arguments);
        // The first argument is the command, which the helper needs as well as the result.
        test::VerifyUsageError(result, arguments.front().toUtf8());
    }
};

// Starts the tests with a QCoreApplication, so they run without a display.
QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
