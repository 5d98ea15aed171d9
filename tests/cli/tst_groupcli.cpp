// SPDX-License-Identifier: MIT
// kelm-cli group: a panel of matrix files and of hierarchy folders, with weights, missing
// judgements, the cut-off and the errors.
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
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

// Unparsable output gives an empty object and a warning that carries the raw text, because a
// helper that returns a value cannot use QVERIFY. The test then fails at its next check of a
// value, so the warning is what shows the cause.
QJsonObject JsonOf(const kelm::test::CliResult& result)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.Out, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON: %s", result.Out.constData());
    return document.object();
}

// Compares component by component with an absolute tolerance. The length is checked first: a key
// that is absent reads as an empty array and so fails against a non-empty expectation, and the
// loop never runs past the end of the array.
bool Near(const QJsonValue& actual, const std::vector<double>& expected, double tolerance)
{
    const QJsonArray array = actual.toArray();
    if (array.size() != qsizetype(expected.size()))
        return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (std::fabs(array[qsizetype(i)].toDouble() - expected[i]) > tolerance)
            return false;
    return true;
}

// Trimming first removes the final line break, which would otherwise leave an empty last piece.
// Blanks inside the line survive, so a message that quotes a padded field can be compared exactly.
// Empty text still splits into one empty piece, so last() has something to return.
QString LastLine(const QByteArray& text)
{
    return QString::fromUtf8(text.trimmed().split('\n').last());
}

} // namespace

// Each test writes its fixtures, runs kelm-cli through RunCli and checks the exit code before it
// reads the output. Figures are read from the JSON, and a few checks cover the Russian text
// report. The three-member panel is built once and must stay unchanged, since most tests pass it
// on or compare against its known results; a test that needs a variant writes another file under
// its own name.
class GroupCliTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all the tests and deleted with the test object. A fixture that reuses a name
    // replaces the earlier file, so names must differ between tests unless replacing is intended,
    // as with bad.csv.
    QTemporaryDir dir_;
    // Paths of A, B and C in that order. The order matters: --weights=5,3,2 is given by position,
    // and the "individual" array is read by the same indexes.
    QStringList panel_;

    /// A member on the Supplier items: upper rows as the file holds them.
    QString Member(const QString& name, const char* row1, const char* row2,
                   const char* third = "Сроки")
    {
        // The order comes first, then one line per row, then the goal and the item names. A row is
        // made of five-character fields, so "    1    3  0.5" holds 1, 3 and 0.5, and a row passed
        // in must keep that width. The lower triangle is written as zeros. Only the third name can
        // vary, which is how errors_data() gets a member of another structure.
        return kelm::test::WriteMatrixFile(
            dir_.filePath(name),
            kelm::test::Lines({"3", row1, row2, "    0    0    1", "Выбор поставщика", "Цена",
                               "Качество", QString::fromUtf8(third)}));
    }

    /// The sample folder source (sub-folders included) encoded as the member name.
    QString SampleCopy(const QString& source, const QString& name)
    {
        const QDir samples(QDir(kelm::test::SamplesDir()).filePath(source));
        const QString folder = dir_.filePath(name);
        // Sub-folders are walked too, so that a tree deeper than one level is copied whole.
        QDirIterator it(samples.path(), {QStringLiteral("*.txt")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // An empty path marks the failure, since QVERIFY cannot be used here;
            // hierarchyFolders() checks for it.
            if (!file.open(QIODevice::ReadOnly))
                return {};
            // The path below the sample folder is kept and only its four-character ".txt" is
            // exchanged: "3 Комфорт/1 Салон.txt" becomes "3 Комфорт/1 Салон.cry" in the copy.
            // trees() relies on these names.
            const QString relative = samples.relativeFilePath(path);
            kelm::test::WriteMatrixFile(folder + QLatin1Char('/') + relative.chopped(4) +
                                            QStringLiteral(".cry"),
                                        QString::fromUtf8(file.readAll()));
        }
        return folder;
    }

private slots:
    void initTestCase()
    {
        // When initTestCase() fails, Qt Test runs none of the tests, so nothing goes on without a
        // folder. It also runs before the _data functions, which is why errors_data() can already
        // use panel_. In the files below a field 0.k stands for 1/k: 0.5 is 1/5 and 0.9 is 1/9.
        QVERIFY(dir_.isValid());
        // Judgements (a12, a13, a23): (3, 1/5, 1/9), (2, 1/3, 1/7), (5, 1/2, 1/4).
        panel_ = {Member("A.cry", "    1    3  0.5", "    0    1  0.9"),
                  Member("B.cry", "    1    2  0.3", "    0    1  0.7"),
                  Member("C.cry", "    1    5  0.2", "    0    1  0.4")};
    }

    void supplierPanel()
    {
        const auto result =
            RunCli(QStringList{QStringLiteral("group"), QStringLiteral("--format=json"),
                               QStringLiteral("--aggregate=all")} +
                   panel_);
        QCOMPARE(result.ExitCode, 0);
        const QJsonObject json = JsonOf(result);
        QCOMPARE(json.value("command").toString(), QStringLiteral("group"));
        const QJsonObject schemes = json.value("schemes").toObject();
        // "aij" takes the geometric mean of each judgement and then the priorities. Here a12 =
        // 30^(1/3) = 3.107, a13 = (1/30)^(1/3) = 0.322 and a23 = (1/252)^(1/3) = 0.158. The row
        // geometric means 1, 0.371 and 2.697 divided by their sum 4.068 give 0.2458, 0.0911 and
        // 0.6630. The tolerance 6e-7 is just over the rounding error of six printed decimals.
        QVERIFY(Near(schemes.value("aij").toObject().value("overall"),
                     {0.245813, 0.091129, 0.663058}, 6e-7));
        // Here the members' own priorities are averaged instead. For the first item they are
        // 0.1782, 0.2158 and 0.3643, with the mean 0.2528.
        QVERIFY(Near(schemes.value("aip-arithmetic").toObject().value("overall"),
                     {0.252769, 0.090605, 0.656627}, 6e-7));
        const QJsonObject consensus = json.value("consensus").toObject();
        QVERIFY(std::fabs(consensus.value("s_star").toDouble() - 0.9504) < 6e-5);
        QCOMPARE(consensus.value("words").toString(), QStringLiteral("very high"));
        // A panel of single matrices has one node, the root, and its path is empty.
        const QJsonObject node = json.value("nodes").toArray().at(0).toObject();
        QCOMPARE(node.value("path").toArray().size(), 0);
        QVERIFY(std::fabs(node.value("consensus").toObject().value("h_alpha").toDouble() -
                          0.821742) < 6e-7);
        const QJsonArray individual = json.value("individual").toArray();
        QCOMPARE(individual.size(), 3);
        QVERIFY(std::fabs(individual[2].toObject().value("gcompi").toDouble() - 0.828307) < 6e-7);
        // The member is named by its path as given on the command line. C is the one: it gives the
        // first item 0.364 where the group has 0.246, while A gives 0.178 and B 0.216.
        QCOMPARE(json.value("furthest").toString(), panel_[2]);

        // The text report: the group's ranking and the consensus in words.
        const auto text = RunCli(QStringList{QStringLiteral("group")} + panel_);
        QCOMPARE(text.ExitCode, 0);
        // The JSON says "very high" for the same consensus, so this also pins the Russian wording
        // of the text report.
        QVERIFY(
            QString::fromUtf8(text.Out).contains(QStringLiteral("S* = 0.9504 (очень высокое)")));
    }

    void weightsFromTheLineAndFromAFile()
    {
        const auto line =
            RunCli(QStringList{QStringLiteral("group"), QStringLiteral("--format=json"),
                               QStringLiteral("--weights=5,3,2")} +
                   panel_);
        QCOMPARE(line.ExitCode, 0);
        const QJsonValue overall =
            JsonOf(line).value("schemes").toObject().value("aij").toObject().value("overall");
        // The weights become exponents 0.5, 0.3 and 0.2: a12 = 3^0.5 · 2^0.3 · 5^0.2 = 2.942, and
        // likewise a13 = 0.280 and a23 = 0.141. The row means 0.937, 0.363 and 2.938 then give
        // 0.2212 for the first item. The figures are expected to fewer decimals than in
        // supplierPanel(), hence the wider tolerance.
        QVERIFY(Near(overall, {0.2212, 0.08569, 0.69311}, 6e-5));

        const QString weights = dir_.filePath(QStringLiteral("weights.csv"));
        // Members are listed by file name without the extension. The weights are in the same
        // proportion as 5,3,2 but already add up to 1, so the exact comparison below holds only if
        // the weights are normalised before use.
        kelm::test::WriteBytes(weights, "member,weight\nA,0.5\nB,0.3\nC,0.2\n");
        const auto file =
            RunCli(QStringList{QStringLiteral("group"), QStringLiteral("--format=json"),
                               QStringLiteral("--weights-file=") + weights} +
                   panel_);
        QCOMPARE(file.ExitCode, 0);
        QCOMPARE(JsonOf(file).value("schemes"), JsonOf(line).value("schemes"));
    }

    void missingJudgements()
    {
        // B leaves a13 out; its CR is that of its completion, marked approximate.
        const QString partial = Member("B-partial.cry", "    1    2    ?", "    0    1  0.7");
        // The partial file takes B's place in the middle, so its results are at index 1 and the
        // complete A stays at index 0 for contrast.
        const auto result = RunCli({QStringLiteral("group"), QStringLiteral("--format=json"),
                                    panel_[0], partial, panel_[2]});
        QCOMPARE(result.ExitCode, 0);
        const QJsonArray individual = JsonOf(result).value("individual").toArray();
        QCOMPARE(individual[1].toObject().value("cr_approximate").toBool(), true);
        QCOMPARE(individual[0].toObject().value("cr_approximate").toBool(), false);
        QVERIFY(individual[1].toObject().value("gci").isDouble());
        // In the text the mark stands against the CR, apart from the lambda max before it.
        const auto text = RunCli({QStringLiteral("group"), panel_[0], partial, panel_[2]});
        const QString out = QString::fromUtf8(text.Out);
        // The pattern wants a digit, at least two blanks, and then the mark directly before a
        // figure with four decimals. A mark set beside the lambda max, or parted from the CR by a
        // blank, would not match.
        QVERIFY2(QRegularExpression(QStringLiteral("\\d  +≈\\d\\.\\d{4} ")).match(out).hasMatch(),
                 qPrintable(out));

        // The specified command keeps refusing the field as any other non-number.
        const auto matrix = RunCli({QStringLiteral("matrix"), partial});
        QCOMPARE(matrix.ExitCode, 1);
        QCOMPARE(LastLine(matrix.Err),
                 QStringLiteral("'    ?' is not a valid floating point value."));
    }

    void methodsAndDiagnoseOfAnIncompleteMatrix()
    {
        // Saaty's order-5 example with a13 and a25 missing.
        const QString file = kelm::test::WriteMatrixFile(
            dir_.filePath(QStringLiteral("saaty5.cry")),
            kelm::test::Lines({"5", "    1  0.5    ?  0.2    5", "    0    1    7    1    ?",
                               "    0    0    1  0.4    3", "    0    0    0    1    7",
                               "    0    0    0    0    1", "Пример", "A", "B", "C", "D", "E"}));
        const auto methods =
            RunCli({QStringLiteral("methods"), QStringLiteral("--format=json"), file});
        QCOMPARE(methods.ExitCode, 0);
        const QJsonObject json = JsonOf(methods);
        QCOMPARE(json.value("cr_approximate").toBool(), true);
        const QJsonObject completions =
            json.value("missing").toObject().value("completions").toObject();
        QVERIFY(Near(completions.value("llsm").toObject().value("priorities"),
                     {0.128173, 0.467629, 0.0767, 0.297195, 0.030303}, 6e-7));
        QVERIFY(Near(completions.value("harker").toObject().value("priorities"),
                     {0.12672, 0.468871, 0.074656, 0.299785, 0.029967}, 6e-7));
        const QJsonObject optimal = completions.value("optimal").toObject();
        // The values follow the gaps row by row, a13 = 1.668806 and then a25 = 15.272512. The
        // lambda max below stays a little above 5, the least that a positive reciprocal matrix of
        // order 5 can have.
        QVERIFY(Near(optimal.value("values"), {1.668806, 15.272512}, 6e-7));
        QVERIFY(std::fabs(optimal.value("lambda_max").toDouble() - 5.105178) < 6e-7);
        // a25 = 15.27 lies beyond the scale: the text says so.
        QVERIFY(optimal.value("off_scale").toBool());
        const auto text = RunCli({QStringLiteral("methods"), file});
        QVERIFY(QString::fromUtf8(text.Out).contains(QStringLiteral("вне шкалы 1/9…9")));
        // --missing picks the completion the figures are of: Harker's has his vector.
        const QJsonObject harker =
            JsonOf(RunCli({QStringLiteral("methods"), QStringLiteral("--missing=harker"),
                           QStringLiteral("--format=json"), file}));
        QCOMPARE(harker.value("missing").toObject().value("method").toString(),
                 QStringLiteral("harker"));
        // The main figures must repeat the priorities listed under "harker" in the first run. The
        // check after this one shows that the default run uses another completion, so the option
        // really changes the result.
        QVERIFY(Near(harker.value("methods")["eigenvector"]["priorities"],
                     {0.12672, 0.468871, 0.074656, 0.299785, 0.029967}, 6e-7));
        QVERIFY(!Near(json.value("methods")["eigenvector"]["priorities"],
                      {0.12672, 0.468871, 0.074656, 0.299785, 0.029967}, 6e-7));

        // diagnose: the 8 known judgements only, the missing ones with their values.
        const auto diagnose =
            RunCli({QStringLiteral("diagnose"), QStringLiteral("--format=json"), file});
        QCOMPARE(diagnose.ExitCode, 0);
        const QJsonObject diagnosis = JsonOf(diagnose);
        // Order 5 has 10 pairs above the diagonal; less the two gaps, 8 remain.
        QCOMPARE(diagnosis.value("judgements").toArray().size(), 8);
        for (const QJsonValue row : diagnosis.value("judgements").toArray()) {
            const QJsonObject cell = row.toObject();
            // i and j count from 1, so a13 is the pair (1, 3).
            const QPair<int, int> pair(cell.value("i").toInt(), cell.value("j").toInt());
            QVERIFY(pair != qMakePair(1, 3) && pair != qMakePair(2, 5));
        }
        QCOMPARE(diagnosis.value("missing").toObject().value("cells").toArray().size(), 2);
    }

    void writeTakesNullForAMissingJudgement()
    {
        const QString json = dir_.filePath(QStringLiteral("missing.json"));
        // The gap is null in both mirrored cells, a13 and a31. The file keeps only the upper
        // triangle, so the decoded text below shows zeros under the diagonal and no trace of
        // 0.3333333333333333 or 0.5.
        kelm::test::WriteBytes(json, R"({"goal": "Цель", "names": ["А", "Б", "В"],
            "matrix": [[1, 3, null], [0.3333333333333333, 1, 2], [null, 0.5, 1]]})");
        const QString out = dir_.filePath(QStringLiteral("missing.cry"));
        const auto written = RunCli({QStringLiteral("write"), json, out});
        QCOMPARE(written.ExitCode, 0);
        const QByteArray plain = RunCli({QStringLiteral("decode"), out}).Out;
        QVERIFY2(plain.startsWith("3\r\n    1    3    ?\r\n    0    1    2\r\n"),
                 plain.constData());
        // Read back with the gap completed: a13 = a12 a23 for two known judgements.
        const auto methods =
            RunCli({QStringLiteral("methods"), QStringLiteral("--format=json"), out});
        const QJsonArray values = JsonOf(methods)
                                      .value("missing")
                                      .toObject()
                                      .value("completions")
                                      .toObject()
                                      .value("llsm")
                                      .toObject()
                                      .value("values")
                                      .toArray();
        // a12 = 3 and a23 = 2 give 6. Both survive the five-character fields exactly, so the
        // tolerance covers only floating-point rounding.
        QVERIFY(std::fabs(values[0].toDouble() - 6) < 1e-12);
    }

    void hierarchyFolders()
    {
        const QString first = SampleCopy(QStringLiteral("Car"), QStringLiteral("car1"));
        const QString second = SampleCopy(QStringLiteral("Car"), QStringLiteral("car2"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        const auto result = RunCli({QStringLiteral("group"), QStringLiteral("--format=json"),
                                    QStringLiteral("--aggregate=all"), first, second});
        QCOMPARE(result.ExitCode, 0);
        const QJsonObject json = JsonOf(result);
        QVERIFY(json.contains("objects"));
        QCOMPARE(json.value("nodes").toArray().size(), 4);
        // The list has five entries here and also in trees(), whose hierarchy has six nodes, so
        // its length does not follow the number of matrices.
        QCOMPARE(json.value("aggregate").toArray().size(), 5);
        // Two identical members: full consensus, every scheme equal to a member's own.
        const QJsonObject consensus = json.value("consensus").toObject();
        QVERIFY(std::fabs(consensus.value("s_star").toDouble() - 1) < 1e-9);
        QVERIFY(std::fabs(consensus.value("objects_s_star").toDouble() - 1) < 1e-9);
        // Averaging two equal members must give back either one, whichever scheme is used, so the
        // first member's own result serves as the expected vector instead of fixed figures.
        const QJsonArray own =
            json.value("individual").toArray()[0].toObject().value("overall").toArray();
        std::vector<double> expected;
        for (const QJsonValue& v : own)
            expected.push_back(v.toDouble());
        for (const QJsonValue scheme : json.value("schemes").toObject())
            QVERIFY(Near(scheme.toObject().value("overall"), expected, 1e-12));
    }

    void trees()
    {
        // A depth-3 tree; the second member leaves a judgement of a sub-criterion out.
        const QString first = SampleCopy(QStringLiteral("CarDeep"), QStringLiteral("deep1"));
        const QString second = SampleCopy(QStringLiteral("CarDeep"), QStringLiteral("deep2"));
        const QString leaf = second + QStringLiteral("/3 Комфорт/1 Салон.cry");
        const QByteArray plain = RunCli({QStringLiteral("decode"), leaf}).Out;
        QStringList lines = QString::fromUtf8(plain).split(QStringLiteral("\r\n"));
        lines[1].replace(5, 5, QStringLiteral("    ?"));
        kelm::test::WriteMatrixFile(leaf, lines.join(QLatin1Char('\n')));
        const auto result = RunCli({QStringLiteral("group"), QStringLiteral("--format=json"),
                                    QStringLiteral("--aggregate=all"), first, second});
        QCOMPARE(result.ExitCode, 0);
        const QJsonObject json = JsonOf(result);
        const QJsonArray nodes = json.value("nodes").toArray();
        QCOMPARE(nodes.size(), 6);
        // The path is made of item names without the numbers that order the files: "3 Комфорт/1
        // Салон.cry" is reported as Комфорт, Салон.
        QCOMPARE(nodes[4].toObject().value("path").toArray(),
                 QJsonArray({QStringLiteral("Комфорт"), QStringLiteral("Салон")}));
        QCOMPARE(json.value("aggregate").toArray().size(), 5);
        const QJsonObject consensus = json.value("consensus").toObject();
        // The lost judgement lies in a sub-criterion's matrix, so this consensus stays full and
        // only the one on the objects drops slightly below 1.
        QVERIFY(std::fabs(consensus.value("s_star").toDouble() - 1) < 1e-9);
        const double objects = consensus.value("objects_s_star").toDouble();
        QVERIFY(objects < 1 && objects > 0.9);
        const QJsonObject member = json.value("individual").toArray()[1].toObject();
        QVERIFY(member.contains("overall"));
        // Index 4 is the changed matrix: a member's nodes come in the same order as the group's.
        QCOMPARE(member.value("nodes").toArray()[4].toObject().value("cr_approximate").toBool(),
                 true);
        // The tree command's synthesis of one member is the group of that member alone.
        const auto alone =
            RunCli({QStringLiteral("group"), QStringLiteral("--format=json"), first});
        const auto tree = RunCli({QStringLiteral("tree"), QStringLiteral("--format=json"), first});
        // The comparison is exact, with no tolerance, so both commands have to reach the same
        // doubles.
        QCOMPARE(JsonOf(alone).value("schemes").toObject().value("aij").toObject().value("overall"),
                 JsonOf(tree)
                     .value("modes")
                     .toObject()
                     .value("distributive")
                     .toObject()
                     .value("overall"));
    }

    void importedSurveyIsThePanel()
    {
        // The panel as a survey: weights, a reversed column, signed cells, a missing one.
        const QString header = QStringLiteral(
            "respondent,weight,Выбор поставщика: Цена vs Качество,Выбор поставщика: Цена vs "
            "Сроки,Выбор поставщика: Сроки vs Качество\r\n");
        const QString csv = dir_.filePath(QStringLiteral("survey.csv"));
        kelm::test::WriteBytes(csv, (header + QStringLiteral("A,0.5,3,1/5,9\r\nB,0.3,2,1/3,7\r\n"
                                                             "\"C\",0.2,5,0.5,4\r\n"))
                                        .toUtf8());
        const QString out = dir_.filePath(QStringLiteral("survey"));
        // The matrix argument is the panel's first file, whose goal and item names are those in
        // the column headings.
        const auto imported = RunCli({QStringLiteral("import-survey"), panel_[0], csv, out});
        QCOMPARE(imported.ExitCode, 0);
        QCOMPARE(kelm::test::ReadAll(out + QStringLiteral("/weights.csv")),
                 QByteArray("member,weight\nA,0.5\nB,0.3\nC,0.2\n"));
        const QStringList members{out + QStringLiteral("/A.cry"), out + QStringLiteral("/B.cry"),
                                  out + QStringLiteral("/C.cry")};
        const auto group = RunCli(
            QStringList{QStringLiteral("group"), QStringLiteral("--format=json"),
                        QStringLiteral("--weights-file=") + out + QStringLiteral("/weights.csv")} +
            members);
        QCOMPARE(group.ExitCode, 0);
        // The same figures as in weightsFromTheLineAndFromAFile(), which shows that the judgements
        // and weights came through the import intact.
        QVERIFY(
            Near(JsonOf(group).value("schemes").toObject().value("aij").toObject().value("overall"),
                 {0.2212, 0.08569, 0.69311}, 6e-5));

        const QString signedCsv = dir_.filePath(QStringLiteral("signed.csv"));
        // With --signed a negative answer means the reciprocal: -5 is 1/5, stored as 0.5. The
        // empty last cell becomes a missing judgement, "?".
        kelm::test::WriteBytes(signedCsv, (header + QStringLiteral("A,1,3,-5,\n")).toUtf8());
        const QString signedOut = dir_.filePath(QStringLiteral("signed"));
        QCOMPARE(RunCli({QStringLiteral("import-survey"), QStringLiteral("--signed"), panel_[0],
                         signedCsv, signedOut})
                     .ExitCode,
                 0);
        const QByteArray plain =
            RunCli({QStringLiteral("decode"), signedOut + QStringLiteral("/A.cry")}).Out;
        QVERIFY2(plain.startsWith("3\r\n    1    3  0.5\r\n    0    1    ?\r\n"),
                 plain.constData());
    }

    void badSurveyCells_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("signedCells");
        QTest::newRow("not a number") << QStringLiteral("abc") << false;
        QTest::newRow("zero") << QStringLiteral("0") << false;
        QTest::newRow("negative") << QStringLiteral("-3") << false;
        QTest::newRow("division by zero") << QStringLiteral("1/0") << false;
        QTest::newRow("more than five characters hold") << QStringLiteral("123456") << false;
        // The same 0.5 is accepted as one half in importedSurveyIsThePanel(), where the cells are
        // not signed.
        QTest::newRow("signed between -1 and 1") << QStringLiteral("0.5") << true;
    }
    void badSurveyCells()
    {
        QFETCH(QString, cell);
        QFETCH(bool, signedCells);
        const QString csv = dir_.filePath(QStringLiteral("bad.csv"));
        kelm::test::WriteBytes(csv,
                               QStringLiteral("respondent,Выбор поставщика: Цена vs Качество,"
                                              "Выбор поставщика: Цена vs Сроки\nok,3,2\nbad,2,%1\n")
                                   .arg(cell)
                                   .toUtf8());
        // All the rows share this folder name, so a row that wrote it would also make the later
        // rows fail.
        const QString out = dir_.filePath(QStringLiteral("bad-out"));
        QStringList arguments{QStringLiteral("import-survey")};
        if (signedCells)
            arguments << QStringLiteral("--signed");
        const auto result = RunCli(arguments + QStringList{panel_[0], csv, out});
        QCOMPARE(result.ExitCode, 1);
        QCOMPARE(LastLine(result.Err),
                 QStringLiteral("Строка 3, столбец 3 «Выбор поставщика: Цена vs Сроки»: «%1» не "
                                "является суждением.")
                     .arg(cell));
        // Nothing written, not even the good respondent.
        QVERIFY(!QFileInfo::exists(out));
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The judgements are those of A, so only the name of the third item can cause the refusal.
        const QString renamed = Member("D.cry", "    1    3  0.5", "    0    1  0.9", "Сервис");
        QTest::newRow("different structures")
            << QStringList{panel_[0], renamed} << 1
            << QStringLiteral(
                   "Участники %1 и %2 различаются: элемент 3 в матрице: «Сроки» и «Сервис».")
                   .arg(panel_[0], renamed);
        // With no judgement at all each item is a group of its own, and the message lists all
        // three.
        const QString apart = Member("E.cry", "    1    ?    ?", "    0    1    ?");
        QTest::newRow("disconnected graph")
            << QStringList{panel_[0], apart} << 1
            << QStringLiteral("%1: Элементы 1 и 2 и 3 не сравниваются между собой: добавьте "
                              "суждение между группами.")
                   .arg(apart);
        // The JSON format also turns the message into English. One member is enough, as its own
        // matrix is at fault.
        QTest::newRow("disconnected graph in JSON")
            << QStringList{QStringLiteral("--format=json"), apart} << 1
            << QStringLiteral("%1: Items 1 and 2 and 3 are not compared with each other: add a "
                              "judgement between the groups.")
                   .arg(apart);
        // Even B, the most consistent member, is above this limit: a12 · a23 = 2/7 against a13 =
        // 1/3 gives a lambda max of about 3.0026 and a CR over 0.002.
        QTest::newRow("all excluded")
            << (QStringList{QStringLiteral("--max-cr=0.001")} + panel_) << 1
            << QStringLiteral("Все участники исключены: CR выше 0.001.");
        // A faulty command line ends with status 2, unlike the rows above, where the members' data
        // is refused with status 1.
        QTest::newRow("weights for another count")
            << (QStringList{QStringLiteral("--weights=1,2")} + panel_) << 2
            << QStringLiteral("kelm-cli: --weights gives 2 weights for 3 members");
    }
    void errors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        const auto result = RunCli(QStringList{QStringLiteral("group")} + arguments);
        QCOMPARE(result.ExitCode, status);
        QVERIFY(result.Out.isEmpty());
        // The message must be a whole line of stderr but may stand anywhere in it, so other lines
        // around it do not matter.
        const QStringList lines = QString::fromUtf8(result.Err).split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(message), result.Err.constData());
    }
};

// Starts a QCoreApplication without any GUI, so the tests need no display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(GroupCliTest)
#include "tst_groupcli.moc"
