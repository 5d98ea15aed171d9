// SPDX-License-Identifier: MIT
// kelm-cli sensitivity on the Car sample and on degenerate folders: text, JSON and CSV, the
// per-criterion view, and the errors and usage errors.
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/Sensitivity.h"
#include "kelm/insight/SensitivityReport.h"

#include "Bounded.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <random>

using kelm::test::CliResult;
using kelm::test::RunCli;

namespace
{

// Runs the sensitivity command through RunCli and checks its exit code, Out and Err against
// figures worked out for the Car sample and against small folders built on the spot. initTestCase
// writes the sample once into a temporary folder, with a decimal point and with a decimal comma,
// and the tests after it read those copies. Run adds the command name, the separator and the path
// around a test's own options, then JsonOf or LinesOf takes the output apart. JSON is checked both
// as raw bytes, where key order counts, and as parsed values.
QJsonObject JsonOf(const CliResult& result)
{
    // Output that is no JSON gives a warning with its text and then an empty object, so a caller's
    // comparisons fail with the output in the log.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.Out, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON: %s", result.Out.constData());
    return document.object();
}

// A final newline leaves an empty last element, which the line counts in the CSV test include as
// their closing + 1.
QStringList LinesOf(const QByteArray& out)
{
    return QString::fromUtf8(out).split(QLatin1Char('\n'));
}

} // namespace

// Qt Test calls the private slots in order of declaration, with initTestCase before them. The
// tests share dir_ and car_, so a test that writes files uses a folder name of its own (One,
// Single, Broken, wide) and leaves Car as it was.
class SensitivityCliTest : public QObject
{
    Q_OBJECT

private:
    // Deleted with its contents when the test object goes, so the folders written under it last
    // for the whole run.
    QTemporaryDir dir_;
    // Set at the end of initTestCase; empty until then.
    QString car_;

    // Takes a path relative to dir_, which keeps the written files inside the temporary folder.
    QString Matrix(const QString& path, const QStringList& lines)
    {
        return kelm::test::WriteMatrixFile(dir_.filePath(path), kelm::test::Lines(lines));
    }

    // The list is taken by value because it is extended here. A test's options land between the
    // command and the path, so a stray path among them comes before the real one.
    CliResult Run(QStringList arguments, const QString& path)
    {
        arguments.prepend(QStringLiteral("sensitivity"));
        arguments << QStringLiteral("--decimal-separator=.") << path;
        return RunCli(arguments);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QString source = kelm::test::SamplesDir() + QStringLiteral("/Car/");
        // The sample is stored as UTF-8 .txt files, and the commands are given .cry copies of
        // them. A failed open ends initTestCase, and Qt Test then skips the tests.
        for (const QString& entry : QDir(source).entryList(QDir::Files)) {
            QFile file(source + entry);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QString name = entry;
            name.replace(QStringLiteral(".txt"), QStringLiteral(".cry"));
            const QString text = QString::fromUtf8(file.readAll());
            Matrix(QStringLiteral("Car/") + name, {text});
            // The sample's names hold no "." : the copy reads with a decimal comma.
            Matrix(QStringLiteral("CarComma/") + name, {QString(text).replace('.', ',')});
        }
        car_ = dir_.filePath(QStringLiteral("Car"));
    }

    void textShowsTheWorkedFigures()
    {
        const CliResult result = Run({}, car_);
        QCOMPARE(result.ExitCode, 0);
        const QStringList lines = LinesOf(result.Out);
        // Whole lines are compared, so column widths and spacing count too. The figures hang
        // together: the weight of К.1 is 0.5396, and lowering it by 0.2152 and dividing by the new
        // sum gives 0.3244 / 0.7848 = 0.4134, a change of -0.1262 or -23.39 %. The same 0.4134 is
        // the lower end of the range in which O.1 stays first.
        for (const QString& line :
             {QStringLiteral("[К.1 Цена]"),
              QStringLiteral("O.1 остаётся первым при x       0.4134 ...    1.0000"),
              QStringLiteral("O.1 остаётся первым при x       0.0000 ...    0.4382"),
              QStringLiteral("O.1 остаётся первым при x       0.0000 ...    0.4426"),
              QStringLiteral("    0.2092  O.1-O.2    O.1"),
              QStringLiteral("    0.7360  O.2-O.3    O.2"),
              QStringLiteral("  К.1  O.1-O.3      0.2152     39.88       да    0.4134   -0.1262    "
                             "-23.39"),
              QStringLiteral("  К.1 Цена: O.1-O.3, дельта 0.2152 (39.88 %), нормированный вес "
                             "0.4134 (изменение -0.1262)")})
            QVERIFY2(lines.contains(line), qPrintable(line));
        // The headline is followed by the percent-top reversal.
        const qsizetype headline = lines.indexOf(QStringLiteral(
            "Наиболее критический критерий (наименьшая |дельта| в % веса, пары с O.1):"));
        // indexOf gives -1 for an absent headline. QVERIFY leaves the test at that point, so the
        // next line is read only after a headline that was found.
        QVERIFY(headline > 0);
        QVERIFY(lines[headline + 1].startsWith(QStringLiteral("  К.1 Цена: O.1-O.3")));

        // Calls RunCli directly because Run appends a decimal point as the separator.
        const CliResult comma =
            RunCli({QStringLiteral("sensitivity"), QStringLiteral("--decimal-separator=,"),
                    dir_.filePath(QStringLiteral("CarComma"))});
        QCOMPARE(comma.ExitCode, 0);
        // The separator governs the output as well as the input: the crossing printed as 0.2092
        // above appears here as 0,2092.
        QVERIFY(LinesOf(comma.Out).contains(QStringLiteral("    0,2092  O.1-O.2    O.1")));
    }

    void criterionOptionRestrictsThePerCriterionParts()
    {
        const CliResult text =
            Run({QStringLiteral("--criterion=2"), QStringLiteral("--curves")}, car_);
        QCOMPARE(text.ExitCode, 0);
        const QString out = QString::fromUtf8(text.Out);
        // An absent К.1 alone would also hold for an empty report, so К.2 has to be there too.
        QVERIFY(!out.contains(QStringLiteral("[К.1 Цена]")) &&
                out.contains(QStringLiteral("[К.2 Надёжность]")));
        QVERIFY(!out.contains(QStringLiteral("  К.1  O.1-O.3")) &&
                out.contains(QStringLiteral("  К.2  O.1-O.3")));
        QVERIFY(out.contains(QStringLiteral("[Кривые: К.2 Надёжность]")) &&
                !out.contains(QStringLiteral("[Кривые: К.1")));
        // The critical criteria stay those of the whole hierarchy.
        QVERIFY(out.contains(QStringLiteral("  К.1 Цена: O.1-O.3, дельта 0.2152")));

        // The option takes the criterion's number from 1, while the arrays are indexed from 0:
        // criterion 3 is here the single element 0.
        const QJsonObject json =
            JsonOf(Run({QStringLiteral("--format=json"), QStringLiteral("--criterion=3")}, car_));
        QCOMPARE(json[QLatin1String("criteria_sensitivity")].toArray().size(), 1);
        QCOMPARE(json[QLatin1String("criteria_sensitivity")][0][QLatin1String("criterion")].toInt(),
                 3);
        // Four objects make 4 * 3 / 2 = 6 pairs, and one criterion is left of the three.
        QCOMPARE(json[QLatin1String("reversals")].toArray().size(), 6);
        QCOMPARE(json[QLatin1String("degrees")].toArray().size(), 1);
        // Still criterion 1 although 3 was asked for, because the critical criteria are sought
        // over the whole hierarchy.
        QCOMPARE(json[QLatin1String("critical")][QLatin1String("percent_top")]
                     [QLatin1String("criterion")]
                         .toInt(),
                 1);
    }

    void jsonHoldsEveryPartInOrder()
    {
        const CliResult plain = Run({QStringLiteral("--format=json")}, car_);
        QCOMPARE(plain.ExitCode, 0);
        // Without --curves the key is left out altogether, not written as an empty array.
        QVERIFY(!plain.Out.contains("\"curves\""));
        const CliResult result = Run({QStringLiteral("--format=json"), QStringLiteral("--curves"),
                                      QStringLiteral("--steps=4")},
                                     car_);
        QCOMPARE(result.ExitCode, 0);
        QVERIFY(result.Out.startsWith("{\"kelm\": 1, \"command\": \"sensitivity\", \"folder\": "));
        qsizetype at = 0;
        // QJsonObject sorts its keys, so the order can be checked only in the raw bytes. The
        // quotes and the opening bracket belong to the search text: "criteria" with its closing
        // quote doesn't match inside "criteria_weights".
        for (const char* key :
             {"\"criteria\": [", "\"objects\": [", "\"criteria_weights\": [",
              "\"local_priorities\": [", "\"overall\": [", "\"ranking\": [",
              "\"criteria_sensitivity\": [", "\"reversals\": [", "\"critical\": {",
              "\"percent_top\": {", "\"percent_any\": {", "\"absolute_top\": {",
              "\"absolute_any\": {", "\"normalised_top\": {", "\"normalised_any\": {",
              "\"degrees\": [", "\"performance\": {", "\"curves\": ["}) {
            // Searching on from the previous key makes a key that comes too early count as absent;
            // indexOf then gives -1, which fails next > at as well.
            const qsizetype next = result.Out.indexOf(key, at);
            QVERIFY2(next > at, key);
            at = next;
        }

        const QJsonObject json = JsonOf(result);
        const QJsonObject price = json[QLatin1String("criteria_sensitivity")][0].toObject();
        // Half a unit of the fourth decimal, the precision of the figure in the text report.
        QVERIFY(qAbs(price[QLatin1String("top_stays")][0].toDouble() - 0.4134) < 5e-5);
        QCOMPARE(price[QLatin1String("top_stays")][1].toDouble(), 1.0);
        QCOMPARE(price[QLatin1String("crossings")].toArray().size(), 5);
        QCOMPARE(price[QLatin1String("crossings")][1][QLatin1String("ahead_above")].toInt(), 1);
        // 3 criteria times the 6 pairs of four objects.
        QCOMPARE(json[QLatin1String("reversals")].toArray().size(), 18);
        const QJsonObject top =
            json[QLatin1String("critical")][QLatin1String("percent_top")].toObject();
        QCOMPARE(top[QLatin1String("i")].toInt(), 1);
        QCOMPARE(top[QLatin1String("j")].toInt(), 3);
        QVERIFY(qAbs(top[QLatin1String("delta_percent")].toDouble() - 39.88) < 5e-3);
        const QJsonObject degree = json[QLatin1String("degrees")][0].toObject();
        QCOMPARE(degree[QLatin1String("tie")].toBool(), false);
        // The two figures are reciprocals of each other, so their product is 1 up to rounding.
        QVERIFY(qAbs(degree[QLatin1String("sensitivity")].toDouble() *
                         degree[QLatin1String("criticality")].toDouble() -
                     1) < 1e-12);
        // Five grid points and the weight 0.5396 between 0.5 and 0.75.
        const QJsonArray points =
            json[QLatin1String("curves")][0][QLatin1String("points")].toArray();
        // With 4 steps the points are 0, 0.25, 0.5, 0.5396, 0.75 and 1, which puts the criterion's
        // own weight at index 3.
        QCOMPARE(points.size(), 6);
        QCOMPARE(points[3][QLatin1String("x")].toDouble(),
                 json[QLatin1String("criteria_weights")][0].toDouble());
        // At its own weight a criterion changes nothing, so the curve has to pass through the
        // overall priorities exactly, without a tolerance.
        QCOMPARE(points[3][QLatin1String("overall")], json[QLatin1String("overall")]);

        // The window's export writes the same bytes through the same functions.
        const kelm::THierarchy car = kelm::LoadHierarchy(car_, QLatin1Char('.'));
        // {true, 4} matches --curves --steps=4 of the run above; another step count would give
        // other points and so other bytes.
        const std::string library =
            kelm::SensitivityJson(car, kelm::AnalyseSensitivity(car, {true, 4}));
        QCOMPARE(result.Out, QByteArray::fromStdString(library));
    }

    void csvIsTheReversalTableOrTheCurves()
    {
        const CliResult table = Run({QStringLiteral("--format=csv")}, car_);
        QCOMPARE(table.ExitCode, 0);
        QStringList lines = LinesOf(table.Out);
        // The heading, 18 reversals and the empty element after the final newline.
        QCOMPARE(lines.size(), 1 + 18 + 1);
        QCOMPARE(lines[0], QStringLiteral("criterion,i,j,delta,delta_percent,feasible,new_weight,"
                                          "weight_change,weight_change_percent,top_pair"));
        // Criterion 1 with the pair O.1-O.3, the same reversal that the text report shows as
        // 0.2152 with the new weight 0.4134.
        QVERIFY(lines[1].startsWith(QStringLiteral("1,1,3,0.215")));
        QVERIFY(lines[1].contains(QStringLiteral(",true,0.413")));
        QVERIFY(lines[1].endsWith(QStringLiteral(",true")));

        const CliResult curves =
            Run({QStringLiteral("--format=csv"), QStringLiteral("--curves")}, car_);
        QCOMPARE(curves.ExitCode, 0);
        lines = LinesOf(curves.Out);
        QCOMPARE(lines[0], QStringLiteral("criterion,x,O.1,O.2,O.3,O.4"));
        QCOMPARE(lines.size(), 1 + 3 * 22 + 1); // 21 grid points and the weight, per criterion
        QVERIFY(lines[1].startsWith(QStringLiteral("1,0,")));
        // Rows 1 to 22 belong to criterion 1, 23 to 44 to criterion 2 and 45 to 66 to criterion 3,
        // so row 66 is the last point, x = 1.
        QVERIFY(lines[66].startsWith(QStringLiteral("3,1,")));
    }

    void curvesOfManyStepsInLittleMemory()
    {
        // 8 criteria over 20 objects: 10,000 steps write tens of megabytes of curves, as they
        // are computed; the peak stays that of a run of one step.
        const QString folder = dir_.filePath(QStringLiteral("wide"));
        // The engine's sequence is fixed by the C++ standard, the distribution's mapping is not.
        // No expected figure depends on the judgements, since both runs read the same folder.
        std::mt19937 random(8);
        std::uniform_int_distribution<int> step(1, 9);
        const auto matrix = [&](const QString& name, int n) {
            QStringList lines{QString::number(n)};
            for (int i = 0; i < n; ++i) {
                // Fields are five characters wide. The lower triangle is written as 0 and left to
                // be completed from the judgements above the diagonal.
                QString line;
                for (int j = 0; j < n; ++j)
                    line += (j < i    ? QStringLiteral("0")
                             : j == i ? QStringLiteral("1")
                                      : QString::number(step(random)))
                                .rightJustified(5);
                lines << line;
            }
            lines << QStringLiteral("Цель");
            for (int i = 0; i < n; ++i)
                lines << QStringLiteral("Имя %1").arg(i + 1);
            kelm::test::WriteMatrixFile(folder + QLatin1Char('/') + name, kelm::test::Lines(lines));
        };
        matrix(QStringLiteral("00 Критерии.cry"), 8);
        // Files 01 to 08 hold the objects' matrices, one for each criterion of file 00; the
        // padding to two digits keeps names and numbers in the same order.
        for (int k = 1; k <= 8; ++k)
            matrix(QStringLiteral("%1 Объекты.cry").arg(k, 2, 10, QLatin1Char('0')), 20);
        for (const char* format : {"--format=json", "--format=csv"}) {
            const kelm::test::BoundedResult one =
                kelm::test::RunBounded({"sensitivity", format, "--curves", "--steps=1", folder});
            const kelm::test::BoundedResult many = kelm::test::RunBounded(
                {"sensitivity", format, "--curves", "--steps=10000", folder});
            QCOMPARE(one.ExitCode, 0);
            QCOMPARE(many.ExitCode, 0);
            // 8 criteria with about 10,000 points of 20 priorities are some 1.6 million numbers,
            // so this asks for little more than 12 bytes a number. It shows that the curves were
            // really written before the peaks are compared.
            QVERIFY(many.Out.size() > 20'000'000);
            // A sanitizer adds memory of its own that grows with the work done, so the peaks are
            // compared only in a plain build.
            if (!kelm::test::Sanitized)
                QVERIFY2(many.PeakMegabytes <= one.PeakMegabytes + 8,
                         qPrintable(QStringLiteral("%1 MB against %2 MB")
                                        .arg(many.PeakMegabytes)
                                        .arg(one.PeakMegabytes)));
        }
    }

    void degenerateFolders()
    {
        // Two entries: one criterion.
        Matrix(QStringLiteral("One/0.cry"), {"1", "    1", "Цель", "Критерий"});
        // Order 2 under a criteria matrix of order 1: there are objects to rank, but the one
        // weight is 1 and has nothing to be traded against.
        Matrix(QStringLiteral("One/1.cry"), {"2", "    1    3", "    0    1", "-", "A", "B"});
        CliResult result = Run({}, dir_.filePath(QStringLiteral("One")));
        QCOMPARE(result.ExitCode, 0);
        QCOMPARE(result.Out, QByteArray("one criterion: nothing to vary\n"));
        result = Run({QStringLiteral("--format=json")}, dir_.filePath(QStringLiteral("One")));
        QCOMPARE(result.ExitCode, 0);
        QVERIFY(JsonOf(result)[QLatin1String("reversals")].isNull());
        // In JSON mode the notice goes to Err, so that Out holds nothing but the document; in text
        // mode it is the report itself.
        QCOMPARE(result.Err, QByteArray("one criterion: nothing to vary\n"));

        // Two criteria over one object (orders 2 and 1): nothing to reverse.
        Matrix(QStringLiteral("Single/0.cry"),
               {"2", "    1    2", "    0    1", "Цель", "К1", "К2"});
        Matrix(QStringLiteral("Single/1.cry"), {"1", "    1", "-", "A"});
        Matrix(QStringLiteral("Single/2.cry"), {"1", "    1", "-"});
        result = Run({QStringLiteral("--format=json")}, dir_.filePath(QStringLiteral("Single")));
        QCOMPARE(result.ExitCode, 0);
        const QJsonObject json = JsonOf(result);
        QCOMPARE(json[QLatin1String("reversals")].toArray().size(), 0);
        // The keys are present with an explicit null: on a const object an absent key would give
        // an undefined value, for which isNull is false.
        QVERIFY(json[QLatin1String("critical")][QLatin1String("percent_top")].isNull());
        QVERIFY(json[QLatin1String("performance")].isNull());
        // A sole object stays first whatever the weight, hence the full range from 0 to 1.
        QCOMPARE(
            json[QLatin1String("criteria_sensitivity")][0][QLatin1String("top_stays")].toArray(),
            QJsonArray({0, 1}));
        result = Run({}, dir_.filePath(QStringLiteral("Single")));
        QCOMPARE(result.ExitCode, 0);
        QVERIFY(LinesOf(result.Out).contains(QStringLiteral("Один объект: обращать нечего")));

        // A folder that breaks the hierarchy rules gets the hierarchy command's error.
        Matrix(QStringLiteral("Broken/0.cry"),
               {"2", "    1    2", "    0    1", "Цель", "К1", "К2"});
        Matrix(QStringLiteral("Broken/1.cry"), {"2", "    1    3", "    0    1", "-", "A", "B"});
        // Order 1 here against order 2 in 1.cry: the criteria's matrices disagree on the number of
        // objects.
        Matrix(QStringLiteral("Broken/2.cry"), {"1", "    1", "-"});
        result = Run({}, dir_.filePath(QStringLiteral("Broken")));
        const CliResult hierarchy =
            RunCli({QStringLiteral("hierarchy"), QStringLiteral("--decimal-separator=."),
                    dir_.filePath(QStringLiteral("Broken"))});
        QCOMPARE(result.ExitCode, 1);
        QCOMPARE(hierarchy.ExitCode, 1);
        QVERIFY(result.Out.isEmpty());
        // Takes the last line of the hierarchy command's Err. The search starts at size - 2 to
        // pass over the final newline: in "a\nb\n" it finds index 1 and leaves "b\n". With a
        // single line it gives -1, and mid(0) keeps the whole text.
        QCOMPARE(result.Err,
                 hierarchy.Err.mid(hierarchy.Err.lastIndexOf('\n', hierarchy.Err.size() - 2) + 1));
    }

    void usageErrors_data()
    {
        // Each row holds the options that usageErrors passes through Run with the Car folder, so
        // the row's own fault is the one thing wrong.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("steps 0") << QStringList{"--steps=0"};
        QTest::newRow("steps text") << QStringList{"--steps=many"};
        // One past the 10000 steps that the memory test runs with success.
        QTest::newRow("steps beyond") << QStringList{"--steps=10001"};
        QTest::newRow("criterion 0") << QStringList{"--criterion=0"};
        // Car has three criteria, so 4 is the first number beyond them.
        QTest::newRow("criterion beyond") << QStringList{"--criterion=4"};
        QTest::newRow("format") << QStringList{"--format=xml"};
        QTest::newRow("unknown option") << QStringList{"--detailed"};
        // Run appends the Car folder after this one, which makes two paths.
        QTest::newRow("second path") << QStringList{"."};
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const CliResult result = Run(arguments, car_);
        // 2 marks a wrong command line; a folder that can't be used gives 1, as in
        // degenerateFolders.
        QCOMPARE(result.ExitCode, 2);
        QVERIFY(result.Out.isEmpty());
        QVERIFY(result.Err.startsWith("kelm-cli: "));
    }
};

// Makes a main with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(SensitivityCliTest)
#include "tst_sensitivitycli.moc"
