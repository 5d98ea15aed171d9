// SPDX-License-Identifier: MIT
// kelm-cli methods and diagnose: text and JSON for a matrix and a hierarchy, and the
// applicability rules as exit statuses and messages; lambda max and its estimates at least the
// order for a positive reciprocal matrix, with matrix JSON as well.
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using kelm::test::RunCli;

namespace
{

// Trimming first drops the final newline, so the last element is real text and not an empty tail.
// Empty input still splits into one empty element, so last() has something to return and the
// result is an empty string.
QString LastLine(const QByteArray& text)
{
    return QString::fromUtf8(text.trimmed().split('\n').last());
}

// Parses standard output alone. Output that is not JSON gives a warning with the raw text and an
// empty object, so the run goes on and the caller's comparisons with expected values fail instead.
QJsonObject JsonOf(const kelm::test::CliResult& result)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.Out, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON: %s", result.Out.constData());
    return document.object();
}

// Turns a JSON array of numbers into a vector that QCOMPARE can print and compare. A missing key
// or a non-array gives an empty vector, and an element that is not an integer becomes 0, so a
// wrong shape shows up as a mismatch with the expected ranking or triad.
QVector<int> Ints(const QJsonValue& value)
{
    QVector<int> ints;
    for (const QJsonValue& v : value.toArray())
        ints.append(v.toInt());
    return ints;
}

} // namespace

// Qt Test runs initTestCase before the other slots and skips them if it fails, so they can rely on
// supplier_ and car_ being written. A slot with a matching _data slot runs once per data row. Most
// slots write a small matrix or take a sample, run the command line through RunCli, and check exit
// code, Out and Err.
class InsightCliTest : public QObject
{
    Q_OBJECT

private:
    // Holds the encoded samples and the matrices written by Matrix(). QTemporaryDir deletes the
    // folder with the test object, so paths into it hold for the whole run.
    QTemporaryDir dir_;
    QString supplier_;
    QString car_;

    // The lines are the matrix order, then one line per row, then the goal and the object names.
    // The result is used as the path to pass to the command line. The name must suit the other
    // files in dir_, which the slots share.
    QString Matrix(const QString& name, const QStringList& lines)
    {
        return kelm::test::WriteMatrixFile(dir_.filePath(name), kelm::test::Lines(lines));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QDir samples(kelm::test::SamplesDir());
        // QVERIFY inside a lambda returns from the lambda alone. After a failed open the remaining
        // samples are still tried, but the failure is recorded against initTestCase and the other
        // slots do not run.
        const auto encode = [&](const QString& source, const QString& target) {
            QFile file(samples.filePath(source));
            QVERIFY(file.open(QIODevice::ReadOnly));
            kelm::test::WriteMatrixFile(target, QString::fromUtf8(file.readAll()));
        };
        supplier_ = dir_.filePath(QStringLiteral("Supplier.cry"));
        encode(QStringLiteral("Supplier.txt"), supplier_);
        car_ = dir_.filePath(QStringLiteral("Car"));
        // Each file keeps its base name and changes its suffix to .cry. The base name matters,
        // because the hierarchy slot expects names such as "2 Надёжность.cry" in the reports, with
        // the leading number equal to the criterion number.
        for (const QString& name :
             QDir(samples.filePath(QStringLiteral("Car"))).entryList(QDir::Files))
            encode(QStringLiteral("Car/") + name, car_ + QLatin1Char('/') +
                                                      QFileInfo(name).completeBaseName() +
                                                      QStringLiteral(".cry"));
    }

    // The expected figures show how cells are read: 0,5 stands for 1/5 and 0,9 for 1/9, and zeros
    // below the diagonal are filled with reciprocals. With a12 = 3, a13 = 1/5 and a23 = 1/9, the
    // ratio a13 / (a12 * a23) is 0.6. Its cube root is 0.843433, and 1 + 0.843433 + 1 / 0.843433
    // gives the 3.029064 looked for below.
    void methodsText()
    {
        // Fields and report numbers both with the separator given.
        const QString comma = Matrix(QStringLiteral("comma.cry"),
                                     {"3", "    1    3  0,5", "    0    1  0,9", "    0    0    1",
                                      "Выбор поставщика", "Цена", "Качество", "Сроки"});
        const auto result =
            RunCli({QStringLiteral("methods"), QStringLiteral("--decimal-separator=,"), comma});
        QCOMPARE(result.ExitCode, 0);
        const QString text = QString::fromUtf8(result.Out);
        QVERIFY(text.startsWith(QStringLiteral("Методы расчёта приоритетов - ") + comma));
        QVERIFY(text.contains(QStringLiteral("3,029064")));
        // The spaces before each number are column padding, so the patterns accept one or more of
        // them. The ratio follows from (3.029064 - 3) / 2 = 0.014532, divided by 0.58, which
        // rounds to 0.0251.
        QVERIFY(text.contains(
            QRegularExpression(QStringLiteral("ОС \\(таблица программы\\) +0,0251"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("GCI +0,0870  предел 0,31"))));
        // With the ratio 0.6 from the single triad of an order 3 matrix, the distance from
        // consistency is 1 - 0.6 = 0.4. The triad is reported with indices counted from 1.
        QVERIFY(text.contains(
            QRegularExpression(QStringLiteral("Кочкодая +0,4000  тройка \\(1, 2, 3\\)"))));
    }

    void methodsJson()
    {
        const QJsonObject json =
            JsonOf(RunCli({QStringLiteral("methods"), QStringLiteral("--format=json"), supplier_}));
        QCOMPARE(json[QStringLiteral("command")].toString(), QStringLiteral("methods"));
        QCOMPARE(json[QStringLiteral("order")].toInt(), 3);
        QCOMPARE(json[QStringLiteral("reciprocal")].toBool(), true);
        const QJsonObject methods = json[QStringLiteral("methods")].toObject();
        // Rankings list object numbers from best to worst. The three methods may differ in their
        // weights but must agree on the order here: object 3 first, then 1, then 2.
        for (const char* key : {"eigenvector", "geometric_mean", "column_sums"})
            QCOMPARE(Ints(methods[QLatin1String(key)].toObject()[QStringLiteral("ranking")]),
                     (QVector<int>{3, 1, 2}));
        const QJsonObject c = json[QStringLiteral("consistency")].toObject();
        // JSON carries the unrounded value, so it is scaled and rounded to four decimals before
        // comparing: 0.025055 becomes 251.
        QCOMPARE(qRound(c[QStringLiteral("cr")].toDouble() * 1e4), 251);
        QCOMPARE(qRound(c[QStringLiteral("alonso_lamata_threshold")].toDouble() * 1e4), 30958);
        QCOMPARE(c[QStringLiteral("gci_acceptable")].toBool(), true);
        QCOMPARE(Ints(c[QStringLiteral("koczkodaj_triad")]), (QVector<int>{1, 2, 3}));
    }

    // Both spellings of the format option are used here, "--format json" as two arguments and
    // "--format=json" as one.
    void diagnoseJson()
    {
        const QJsonObject json =
            JsonOf(RunCli({QStringLiteral("diagnose"), QStringLiteral("--top=2"),
                           QStringLiteral("--format"), QStringLiteral("json"), supplier_}));
        QCOMPARE(json[QStringLiteral("command")].toString(), QStringLiteral("diagnose"));
        const QJsonArray rows = json[QStringLiteral("judgements")].toArray();
        // An order 3 matrix has three judgements above the diagonal, so two rows show that --top
        // cuts the list.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].toObject()[QStringLiteral("j")].toInt(), 2);
        QCOMPARE(rows[1].toObject()[QStringLiteral("cell")].toString(), QStringLiteral("0.3"));
        // The exact values are left out unless --all-values is given; the second run below checks
        // that they then appear.
        QVERIFY(!rows[0].toObject().contains(QStringLiteral("optimal_value")));
        // The best revision is a(1, 3) although the first row has j = 2, so it has to be read from
        // its own object and not taken from row 0.
        const QJsonObject best = json[QStringLiteral("best_revision")].toObject();
        QCOMPARE(best[QStringLiteral("i")].toInt(), 1);
        QCOMPARE(best[QStringLiteral("j")].toInt(), 3);
        QCOMPARE(best[QStringLiteral("cell")].toString(), QStringLiteral("0.3"));
        QCOMPARE(Ints(best[QStringLiteral("ranking_after")]), (QVector<int>{3, 1, 2}));
        QCOMPARE(best[QStringLiteral("ranking_changes")].toBool(), false);

        const QJsonObject all =
            JsonOf(RunCli({QStringLiteral("diagnose"), QStringLiteral("--all-values"),
                           QStringLiteral("--format=json"), supplier_}));
        const QJsonObject row = all[QStringLiteral("judgements")].toArray()[1].toObject();
        // The consistent value of a(1, 3) is a12 * a23 = 3 * 1/9 = 1/3, which the cell notation
        // writes as 0.3. Scaling by 1e9 checks nine decimals and still fits the int that qRound
        // returns; a value above about 2.14 would not fit.
        QCOMPARE(qRound(row[QStringLiteral("optimal_value")].toDouble() * 1e9), 333333333);
        QCOMPARE(qRound(row[QStringLiteral("harker_value")].toDouble() * 1e9), 333333333);
    }

    void diagnoseText()
    {
        const auto result = RunCli({QStringLiteral("diagnose"), supplier_});
        QCOMPARE(result.ExitCode, 0);
        // The whole last line is compared, so wording, number of decimals and labels are all fixed
        // by this test. Replacing 1/5 by 1/3 makes the matrix consistent, hence 3.000000 and a
        // ratio of 0.0000.
        QCOMPARE(LastLine(result.Out),
                 QStringLiteral("Лучшая правка: a(1, 3) 0.2000 -> 0.3333 (ячейка 0.3); лямбда max "
                                "3.029064 -> 3.000000; ОС 0.0251 -> 0.0000; ранжирование не "
                                "меняется: O.3 O.1 O.2"));
    }

    // The best revision of one matrix can leave that matrix's own ranking alone and still change
    // the overall one. Criterion 2 is such a case: overall, objects 2 and 4 swap, from 1 3 4 2 to
    // 1 3 2 4.
    void hierarchy()
    {
        const QJsonObject json =
            JsonOf(RunCli({QStringLiteral("diagnose"), QStringLiteral("--format=json"), car_}));
        QCOMPARE(Ints(json[QStringLiteral("ranking")]), (QVector<int>{1, 3, 4, 2}));
        const QJsonArray matrices = json[QStringLiteral("matrices")].toArray();
        // One criteria matrix comes first, followed by one matrix per criterion, so the array
        // index equals the criterion number and matrices[2] belongs to criterion 2. The criteria
        // matrix has no "criterion" key.
        QCOMPARE(matrices.size(), 4);
        QCOMPARE(matrices[0].toObject()[QStringLiteral("role")].toString(),
                 QStringLiteral("criteria"));
        QVERIFY(!matrices[0].toObject().contains(QStringLiteral("criterion")));
        const QJsonObject reliability = matrices[2].toObject();
        QCOMPARE(reliability[QStringLiteral("criterion")].toInt(), 2);
        QCOMPARE(reliability[QStringLiteral("file")].toString(),
                 QStringLiteral("2 Надёжность.cry"));
        const QJsonObject best = reliability[QStringLiteral("best_revision")].toObject();
        QCOMPARE(best[QStringLiteral("cell")].toString(), QStringLiteral("1"));
        QCOMPARE(best[QStringLiteral("ranking_changes")].toBool(), false);
        QCOMPARE(Ints(reliability[QStringLiteral("overall_ranking_after")]),
                 (QVector<int>{1, 3, 2, 4}));
        QCOMPARE(reliability[QStringLiteral("overall_ranking_changes")].toBool(), true);

        // One file of the folder together with --hierarchy stands for the whole hierarchy: all
        // four matrices come back, with the same overall ranking as for the folder.
        const QJsonObject methods =
            JsonOf(RunCli({QStringLiteral("methods"), QStringLiteral("--format=json"),
                           car_ + QStringLiteral("/1 Цена.cry"), QStringLiteral("--hierarchy")}));
        QCOMPARE(methods[QStringLiteral("matrices")].toArray().size(), 4);
        const QJsonObject overall = methods[QStringLiteral("overall_ranking")].toObject();
        QCOMPARE(Ints(overall[QStringLiteral("eigenvector")]), (QVector<int>{1, 3, 4, 2}));
        QCOMPARE(methods[QStringLiteral("overall")].toObject().size(), 3);

        const auto text = RunCli({QStringLiteral("diagnose"), car_});
        QVERIFY(QString::fromUtf8(text.Out).contains(
            QStringLiteral("Общее ранжирование после правки: O.1 O.3 O.2 O.4 (меняется)")));
        // The criteria matrix ranks criteria, labelled with a Cyrillic К as the synthesis
        // report labels them; the objects keep their Latin O.
        const QStringList lines = QString::fromUtf8(text.Out).split('\n');
        const qsizetype criteria = lines.indexOf(QRegularExpression("^Матрица критериев - .*"));
        // indexOf gives -1 when the heading is absent, so this check must precede the offset
        // below.
        QVERIFY(criteria > 0);
        // The ranking is the third line under the heading, so adding a line to that block of the
        // report moves it. value() returns an empty string past the end, which fails the match
        // instead of stopping the program.
        const QString ranking = lines.value(criteria + 3);
        QVERIFY2(ranking.contains(
                     QRegularExpression(QStringLiteral("^Ранжирование: К\\.\\d К\\.\\d К\\.\\d$"))),
                 qPrintable(ranking));
        // This K is Latin and the one in the pattern above is Cyrillic. They look alike on screen,
        // so take care not to retype either of them.
        QVERIFY(!QString::fromUtf8(text.Out).contains(QLatin1String("K.")));
        QCOMPARE(
            LastLine(text.Out),
            QStringLiteral("Общее ранжирование меняют лучшие правки: 2 Надёжность.cry a(2, 3)"));
    }

    void ordersOneAndTwo()
    {
        const QString two =
            Matrix(QStringLiteral("two.cry"), {"2", "    1    3", "    0    1", "Цель", "A", "B"});
        const auto text = RunCli({QStringLiteral("diagnose"), two});
        QCOMPARE(text.ExitCode, 0);
        QVERIFY(QString::fromUtf8(text.Out).contains(QStringLiteral("диагностировать нечего")));
        const QJsonObject json =
            JsonOf(RunCli({QStringLiteral("diagnose"), QStringLiteral("--format=json"), two}));
        // With two objects there is no triad to contradict the single judgement. That is a valid
        // input with nothing to revise, so the exit status is 0, the list is empty and the best
        // revision is null.
        QVERIFY(json[QStringLiteral("judgements")].toArray().isEmpty());
        QVERIFY(json[QStringLiteral("best_revision")].isNull());
        const QJsonObject c =
            JsonOf(RunCli({QStringLiteral("methods"), QStringLiteral("--format=json"),
                           two}))[QStringLiteral("consistency")]
                .toObject();
        // Measures that do not apply at order 2 must be present as JSON null. A missing key reads
        // as undefined, for which isNull() is false, so dropping a key fails here too.
        for (const char* key : {"gci", "koczkodaj", "koczkodaj_triad", "alonso_lamata_cr",
                                "alonso_lamata_threshold", "alonso_lamata_acceptable"})
            QVERIFY2(c[QLatin1String(key)].isNull(), key);
        QCOMPARE(c[QStringLiteral("cr")].toDouble(), 0.0);
    }

    // A zero below the diagonal is accepted as a cell to fill in, but a negative number there is
    // an error like one above it. Messages name the cell by row and column counted from 1, so -1
    // at the start of the third row is (3, 1).
    void applicability_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative") << QStringList{"3",
                                                 "    1   -2    3",
                                                 "    0    1    2",
                                                 "    0    0    1",
                                                 "Цель",
                                                 "A",
                                                 "B",
                                                 "C"}
                                  << "Judgement (1, 2) is not positive.";
        QTest::newRow("negative below") << QStringList{"3",
                                                       "    1    2    3",
                                                       "    0    1    2",
                                                       "   -1    0    1",
                                                       "Цель",
                                                       "A",
                                                       "B",
                                                       "C"}
                                        << "Judgement (3, 1) is not positive.";
        QTest::newRow("order 0") << QStringList{"0"} << "Matrix order must be at least 1.";
    }
    // Both commands must refuse the matrix in the same way: status 1, the message as the last line
    // of standard error, and nothing on standard output even though JSON was asked for, so a
    // reader never gets a partial document.
    void applicability()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        const QString file = Matrix(QStringLiteral("bad.cry"), lines);
        for (const char* command : {"methods", "diagnose"}) {
            const auto result =
                RunCli({QLatin1String(command), QStringLiteral("--format=json"), file});
            QCOMPARE(result.ExitCode, 1);
            QVERIFY(result.Out.isEmpty());
            QCOMPARE(LastLine(result.Err), message);
        }
    }

    void negativeInHierarchy()
    {
        // A folder of its own keeps the hierarchy to exactly these three files, since dir_ also
        // holds matrices from other slots.
        QTemporaryDir folder;
        const QStringList criteria{"2", "    1    2", "    0    1", "Цель", "K1", "K2"};
        const QStringList objects{
            "3", "    1    2    3", "    0    1    2", "    0    0    1", "K", "A", "B", "C"};
        QStringList negative = objects;
        // Index 0 is the order, so index 2 is the second matrix row, and its third cell is
        // judgement (2, 3). Only the last matrix is bad, which shows that one such matrix fails
        // the whole hierarchy.
        negative[2] = QStringLiteral("    0    1   -2");
        kelm::test::WriteMatrixFile(folder.filePath(QStringLiteral("0.cry")),
                                    kelm::test::Lines(criteria));
        kelm::test::WriteMatrixFile(folder.filePath(QStringLiteral("1.cry")),
                                    kelm::test::Lines(objects));
        kelm::test::WriteMatrixFile(folder.filePath(QStringLiteral("2.cry")),
                                    kelm::test::Lines(negative));
        for (const char* command : {"methods", "diagnose"}) {
            const auto result = RunCli({QLatin1String(command), folder.path()});
            QCOMPARE(result.ExitCode, 1);
            QCOMPARE(LastLine(result.Err), QStringLiteral("Judgement (2, 3) is not positive."));
        }
    }

    // The 0.7 in cell (2, 1) is not the reciprocal of the 2 in cell (1, 2). This is reported and
    // does not stop either command, unlike a negative judgement.
    void notReciprocal()
    {
        const QString file =
            Matrix(QStringLiteral("lopsided.cry"), {"3", "    1    2    4", "  0.7    1    2",
                                                    "    0    0    1", "Цель", "A", "B", "C"});
        const auto text = RunCli({QStringLiteral("diagnose"), file});
        QCOMPARE(text.ExitCode, 0);
        QVERIFY(QString::fromUtf8(text.Out).contains(QStringLiteral("не обратно симметрична")));
        const QJsonObject json =
            JsonOf(RunCli({QStringLiteral("methods"), QStringLiteral("--format=json"), file}));
        // The default of true makes a missing key fail the comparison instead of passing as false.
        QCOMPARE(json[QStringLiteral("reciprocal")].toBool(true), false);
        // The upper cells are consistent: 2 * 2 = 4.
        QCOMPARE(
            json[QStringLiteral("consistency")].toObject()[QStringLiteral("koczkodaj")].toDouble(),
            0.0);
    }

    void consistentFiguresReachTheOrder()
    {
        // Consistent (weights 18 18 9 9 6 3 2 2 1): the decomposition gives 9 less 2 ulps.
        const QString file = Matrix(QStringLiteral("consistent.cry"),
                                    {"9",
                                     "    1    1    2    2    3    6    9    9   18",
                                     "    0    1    2    2    3    6    9    9   18",
                                     "    0    0    1    1  1.5    3  4.5  4.5    9",
                                     "    0    0    0    1  1.5    3  4.5  4.5    9",
                                     "    0    0    0    0    1    2    3    3    6",
                                     "    0    0    0    0    0    1  1.5  1.5    3",
                                     "    0    0    0    0    0    0    1    1    2",
                                     "    0    0    0    0    0    0    0    1    2",
                                     "    0    0    0    0    0    0    0    0    1",
                                     "Цель",
                                     "A",
                                     "B",
                                     "C",
                                     "D",
                                     "E",
                                     "F",
                                     "G",
                                     "H",
                                     "I"});
        // The "--" ends the options, so what follows is taken as a file name. The three commands
        // are run on the same matrix because each reports lambda max or figures derived from it.
        const auto json = [&file](const char* command) {
            const auto result = RunCli({QLatin1String(command), QStringLiteral("--format=json"),
                                        QStringLiteral("--"), file});
            return JsonOf(result);
        };
        const QJsonObject matrix = json("matrix");
        QCOMPARE(matrix[QStringLiteral("lambda_max")].toDouble(), 9.0);
        // This zero is the strict check. QCOMPARE on doubles allows a small relative difference,
        // so 9 less 2 ulps would still pass as 9.0 above, but against 0.0 no tolerance is left,
        // and an index of (lambda - 9) / 8 from that value would be slightly negative and fail.
        QCOMPARE(matrix[QStringLiteral("ci")].toDouble(), 0.0);
        QCOMPARE(matrix[QStringLiteral("cr")].toDouble(), 0.0);

        const QJsonObject methods = json("methods");
        for (const QJsonValue& m : methods[QStringLiteral("methods")].toObject()) {
            // A plain >= has no tolerance, so a lambda even one ulp under the order fails for any
            // of the methods.
            QVERIFY(m[QStringLiteral("lambda")].toDouble() >= 9);
            QVERIFY(m[QStringLiteral("ci")].toDouble() >= 0);
        }
        const QJsonObject c = methods[QStringLiteral("consistency")].toObject();
        QCOMPARE(c[QStringLiteral("lambda_max")].toDouble(), 9.0);
        for (const char* key :
             {"cr", "cr_saaty_2005", "cr_donegan_dodd", "cr_alonso_lamata", "alonso_lamata_cr"})
            QVERIFY2(c[QLatin1String(key)].toDouble() == 0, key);

        const QJsonObject diagnose = json("diagnose");
        QCOMPARE(diagnose[QStringLiteral("cr")].toDouble(), 0.0);
        // Revising a judgement of a consistent matrix cannot bring lambda below the order either,
        // so the estimates after a revision are held to the same bound.
        for (const QJsonValue& row : diagnose[QStringLiteral("judgements")].toArray()) {
            QVERIFY(row[QStringLiteral("lambda_after")].toDouble() >= 9);
            QVERIFY(row[QStringLiteral("cr_after")].toDouble() >= 0);
        }

        // Positive but not reciprocal (a_ij a_ji = 1/4): lambda max 2.03 stands.
        const auto quarter = RunCli(
            {QStringLiteral("matrix"), QStringLiteral("--format=json"),
             Matrix(QStringLiteral("quarter.cry"), {"3", "    1    1    1", " 0.25    1    1",
                                                    " 0.25 0.25    1", "Цель", "A", "B", "C"})});
        const QJsonObject q = JsonOf(quarter);
        QVERIFY(!q[QStringLiteral("reciprocal")].toBool(true));
        QVERIFY(std::fabs(q[QStringLiteral("lambda_max")].toDouble() - 2.0268107879394863) < 1e-12);
        // The bound holds for reciprocal matrices, so a value under the order must not be raised
        // here. With lambda 2.0268 and order 3 the index is (2.0268 - 3) / 2 = -0.4866, and the
        // ratio keeps that sign.
        QVERIFY(q[QStringLiteral("cr")].toDouble() < 0);
    }

    // Each row starts with the command name, because usage() hands the first argument to
    // VerifyUsageError. The names x and y are placeholders that this test does not create; the
    // rows are about the arguments themselves: an unknown format, a negative count, an option of
    // the other command and a second file.
    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("format") << QStringList{"methods", "--format=xml", "x"};
        QTest::newRow("top") << QStringList{"diagnose", "--top=-1", "x"};
        QTest::newRow("all-values on methods") << QStringList{"methods", "--all-values", "x"};
        QTest::newRow("two files") << QStringList{"diagnose", "x", "y"};
    }
    void usage()
    {
        QFETCH(QStringList, arguments);
        const auto result = RunCli(arguments);
        kelm::test::VerifyUsageError(result, arguments.front().toUtf8());
    }
};

// Runs the slots under QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(InsightCliTest)
#include "tst_insightcli.moc"
