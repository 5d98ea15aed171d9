// SPDX-License-Identifier: MIT
// kelm-cli what-if and head-to-head on a two-criteria, two-object folder worked by hand
// (W = (1/2, 1/2); a = (3/4, 1/4) and (1/5, 4/5); the objects change places at W_1 = 6/11),
// on a tree, and their usage errors.
#include "TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using kelm::test::CliResult;
using kelm::test::RunCli;

namespace
{

QJsonObject JsonOf(const CliResult& result)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.Out, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON: %s", result.Out.constData());
    return document.object();
}

// The split keeps empty parts: blank lines hold their place, and output that ends with a newline
// gives an empty last entry. Row numbers taken from the result are therefore true line numbers,
// counted from 0.
QStringList LinesOf(const QByteArray& out)
{
    return QString::fromUtf8(out).split(QLatin1Char('\n'));
}

bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-12;
}

} // namespace

// Both folders are written once in initTestCase and afterwards only read, so the tests do not
// depend on their order. Text output is compared by whole lines, JSON by parsed values, CSV by
// rows. Figures for a weight of 0.7 follow from P(O.1) = 0.7 * 3/4 + 0.3 * 1/5 = 0.585 and P(O.2)
// = 0.7 * 1/4 + 0.3 * 4/5 = 0.415.
class WhatIfCliTest : public QObject
{
    Q_OBJECT

private:
    // Created with the test object and removed with everything in it when that object is
    // destroyed; folder_ and commaFolder_ point inside it.
    QTemporaryDir dir_;
    QString folder_;
    /// The same folder read with a decimal comma.
    QString commaFolder_;

    /// The folder of the worked figures; quarter is how its cells write the judgement 1/4.
    QString WriteChoice(const QString& name, const QString& quarter)
    {
        const QString folder = dir_.filePath(name);
        using kelm::test::Lines;
        using kelm::test::WriteMatrixFile;
        // A matrix file holds the order, the rows in cells of five characters, the goal and then
        // the item names. File 0 compares the criteria; a judgement of 1 gives them 1/2 each.
        WriteMatrixFile(folder + QStringLiteral("/0.cry"),
                        Lines({"2", "    1    1", "    0    1", "Выбор", "Цена", "Качество"}));
        // File 1 belongs to criterion 1 and repeats its name as the goal. The judgement 3 gives
        // the objects 3/4 and 1/4.
        WriteMatrixFile(folder + QStringLiteral("/1.cry"),
                        Lines({"2", "    1    3", "    0    1", "Цена", "Альфа", "Бета"}));
        // The seven characters before quarter are the first cell and two blanks of the second, so
        // quarter must be three characters long to fill it. A cell v below 1 stands for 1/(10v):
        // 0.4 means 1/4 and gives the objects 1/5 and 4/5.
        WriteMatrixFile(folder + QStringLiteral("/2.cry"),
                        Lines({"2", QStringLiteral("    1  ") + quarter, "    0    1", "Качество",
                               "Альфа", "Бета"}));
        return folder;
    }

    // The list is taken by value, so putting the subcommand in front changes a copy and leaves the
    // caller's arguments as they were.
    CliResult Run(const QString& subcommand, QStringList arguments)
    {
        arguments.prepend(subcommand);
        return RunCli(arguments);
    }

private slots:
    // Qt Test calls this before the first test; if the check fails, the tests are not run, as they
    // would have no folder to read.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        folder_ = WriteChoice(QStringLiteral("Choice"), QStringLiteral("0.4"));
        commaFolder_ = WriteChoice(QStringLiteral("ChoiceComma"), QStringLiteral("0,4"));
    }

    void whatIfTextGivesTheHandFigures()
    {
        // The weight is typed with a comma as well, in step with the separator named in the same
        // command.
        const CliResult result = Run(QStringLiteral("what-if"),
                                     {"--weight=1=0,7", "--decimal-separator=,", commaFolder_});
        QCOMPARE(result.ExitCode, 0);
        const QStringList lines = LinesOf(result.Out);
        // contains() compares whole lines, so the column widths and blanks are part of what is
        // expected. The crossing solves 0.5 x = 0.6 (1 - x), which gives x = 6/11, printed as
        // 0,5455.
        for (const char* line : {"[Что если: вес К.1 Цена = 0,7000]",
                                 "К.1 Цена                        0,5000    0,7000",
                                 "К.2 Качество                    0,5000    0,3000",
                                 "O.1 Альфа                       0,4750      2    0,5850      1",
                                 "O.2 Бета                        0,5250      1    0,4150      2",
                                 "Ранжировка была: O.2 O.1", "Ранжировка стала: O.1 O.2",
                                 "при весе К.1 = 0,5455 O.1 и O.2 меняются местами"})
            QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
    }

    void whatIfJsonAndCsv()
    {
        // Here the criterion is given by name; the answer must still report its number, 1.
        const CliResult result =
            Run(QStringLiteral("what-if"), {"--weight=Цена=0.7", "--format=json", folder_});
        QCOMPARE(result.ExitCode, 0);
        // Checked on the raw text, because the parsed number would no longer show how it was
        // written.
        QVERIFY(result.Out.contains("\"x\": 0.7,"));
        const QJsonObject json = JsonOf(result);
        QCOMPARE(json[QLatin1String("command")].toString(), QStringLiteral("what-if"));
        QCOMPARE(json[QLatin1String("criterion")].toInt(), 1);
        const QJsonArray overall = json[QLatin1String("overall")].toArray();
        // Reading a const array past its end gives an undefined value, so an answer that is too
        // short fails here as 0.
        QVERIFY(Near(overall[0].toDouble(), 0.585) && Near(overall[1].toDouble(), 0.415));
        // Rankings list object numbers from the best down: 0.525 beats 0.475 before the change,
        // and 0.585 beats 0.415 after it.
        QCOMPARE(json[QLatin1String("ranking_before")].toArray(), QJsonArray({2, 1}));
        QCOMPARE(json[QLatin1String("ranking")].toArray(), QJsonArray({1, 2}));
        const QJsonArray crossings = json[QLatin1String("crossings")].toArray();
        QCOMPARE(crossings.size(), 1);
        QVERIFY(Near(crossings[0][QLatin1String("x")].toDouble(), 6.0 / 11));
        // Above 6/11 the first criterion weighs enough for object 1 to lead, as it does at 0.7.
        QCOMPARE(crossings[0][QLatin1String("ahead_above")].toInt(), 1);

        // Giving criterion 2 the weight 0.3 leaves 0.7 for criterion 1, the same case as above
        // from the other side.
        const CliResult csv =
            Run(QStringLiteral("what-if"), {"--weight=2=0.3", "--format=csv", folder_});
        QCOMPARE(csv.ExitCode, 0);
        const QStringList rows = LinesOf(csv.Out);
        QCOMPARE(rows.value(0),
                 QStringLiteral("object,label,name,overall_before,rank_before,overall,rank"));
        // The new overall value, between the two checked parts of the row, is not compared here.
        QVERIFY(rows.value(1).startsWith(QStringLiteral("1,O.1,Альфа,0.475,2,")));
        QVERIFY(rows.value(1).endsWith(QStringLiteral(",1")));
    }

    void headToHeadSumsToTheDifference()
    {
        // One object is named by number and the other by name. Each row's contribution is the
        // weight times the difference of the priorities: 0.5 * (0.75 - 0.25) = 0.25 and 0.5 * (0.2
        // - 0.8) = -0.3, which add up to the total of -0.05.
        const CliResult text = Run(QStringLiteral("head-to-head"),
                                   {"--decimal-separator=,", commaFolder_, "1", "Бета"});
        QCOMPARE(text.ExitCode, 0);
        const QStringList lines = LinesOf(text.Out);
        for (const char* line :
             {"[Сравнение: O.1 Альфа и O.2 Бета]",
              "К.1 Цена                        0,5000    0,7500    0,2500    0,2500  O.1",
              "К.2 Качество                    0,5000    0,2000    0,8000   -0,3000  O.2",
              "Итого P(O.1) - P(O.2)                     0,4750    0,5250   -0,0500  O.2"})
            QVERIFY2(lines.contains(QString::fromUtf8(line)), line);

        // Under W_1 = 0.7 the gap is 0.7 * 0.5 - 0.3 * 0.6 = 0.17, for O.1.
        const CliResult json = Run(QStringLiteral("head-to-head"),
                                   {"--weight=1=0.7", "--format=json", folder_, "1", "2"});
        QCOMPARE(json.ExitCode, 0);
        const QJsonObject object = JsonOf(json);
        QVERIFY(Near(object[QLatin1String("difference")].toDouble(), 0.17));
        QCOMPARE(object[QLatin1String("ahead")].toInt(), 1);
        QCOMPARE(object[QLatin1String("moved")][QLatin1String("criterion")].toInt(), 1);
        const QJsonArray rows = object[QLatin1String("rows")].toArray();
        // Rows follow the criteria, counted from 0, so this is criterion 2: 0.3 * (0.2 - 0.8) =
        // -0.18, in favour of object 2.
        QVERIFY(Near(rows[1][QLatin1String("contribution")].toDouble(), -0.18));
        QCOMPARE(rows[1][QLatin1String("favours")].toInt(), 2);

        // The objects are asked for in reverse. The priorities and the sign follow the order of
        // the arguments, 0.5 * (0.25 - 0.75) = -0.25, while the last column still names the
        // favoured object by its number in the folder, 1.
        const CliResult csv =
            Run(QStringLiteral("head-to-head"), {"--format=csv", folder_, "2", "1"});
        QCOMPARE(csv.ExitCode, 0);
        QCOMPARE(LinesOf(csv.Out).value(1), QStringLiteral("1,К.1,Цена,0.5,0.25,0.75,-0.25,1"));
    }

    /// On a tree the criteria are the goal's children.
    void treeGoal()
    {
        const QString deep =
            kelm::test::EncodeSampleFolder(dir_.filePath(QStringLiteral("Deep")), "CarDeep");
        QVERIFY(!deep.isEmpty());
        const CliResult result =
            Run(QStringLiteral("what-if"), {"--weight=Комфорт=0.5", "--format=json", deep});
        QCOMPARE(result.ExitCode, 0);
        const QJsonObject json = JsonOf(result);
        // The weight was set by name, and the criterion reported is the last of the goal's three
        // children.
        QCOMPARE(json[QLatin1String("criteria")].toArray().size(), 3);
        QCOMPARE(json[QLatin1String("criterion")].toInt(), 3);
        const CliResult tree =
            RunCli({QStringLiteral("tree"), QStringLiteral("--format=json"), deep});
        QCOMPARE(tree.ExitCode, 0);
        // The priorities before the change must be those that the tree command prints. The array
        // is written out compactly and given a blank after each comma to match that command's
        // layout, so the digits are compared as text.
        QVERIFY2(tree.Out.contains(QJsonDocument(json[QLatin1String("overall_before")].toArray())
                                       .toJson(QJsonDocument::Compact)
                                       .replace(",", ", ")),
                 tree.Out.constData());
    }

    /// "?" judgements are completed as sensitivity completes them, and the crossings are its.
    void missingJudgementsAsSensitivityTakesThem()
    {
        using kelm::test::Lines;
        using kelm::test::WriteMatrixFile;
        // The "?" stands between A and C. With A:B = 2 and B:C = 2, the value that agrees with
        // both is 4.
        const QString folder = dir_.filePath(QStringLiteral("Missing"));
        WriteMatrixFile(folder + "/0.cry", Lines({"3", "    1    2    ?", "    0    1    2",
                                                  "    0    0    1", "Цель", "A", "B", "C"}));
        WriteMatrixFile(folder + "/1.cry",
                        Lines({"2", "    1    3", "    0    1", "A", "Альфа", "Бета"}));
        WriteMatrixFile(folder + "/2.cry",
                        Lines({"2", "    1  0.4", "    0    1", "B", "Альфа", "Бета"}));
        WriteMatrixFile(folder + "/3.cry",
                        Lines({"2", "    1    2", "    0    1", "C", "Альфа", "Бета"}));
        for (const char* missing : {"llsm", "harker"}) {
            const QString option = QStringLiteral("--missing=") + missing;
            const CliResult whatIf =
                Run(QStringLiteral("what-if"), {"--weight=2=0.5", "--format=json", option, folder});
            // Both commands get the same completion method and the same criterion, so a difference
            // in their answers can only come from how each of them works it out.
            const CliResult sensitivity = Run(QStringLiteral("sensitivity"),
                                              {"--criterion=2", "--format=json", option, folder});
            QCOMPARE(whatIf.ExitCode, 0);
            QCOMPARE(sensitivity.ExitCode, 0);
            const QJsonObject expected = JsonOf(sensitivity);
            const QJsonObject got = JsonOf(whatIf);
            QCOMPARE(got[QLatin1String("weights_before")],
                     expected[QLatin1String("criteria_weights")]);
            const QJsonArray crossings = got[QLatin1String("crossings")].toArray();
            // Sensitivity is asked about one criterion only, hence entry 0.
            const QJsonArray oneWay =
                expected[QLatin1String("criteria_sensitivity")][0][QLatin1String("crossings")]
                    .toArray();
            QCOMPARE(crossings.size(), oneWay.size());
            // Two empty lists would agree without showing anything. A crossing must exist here:
            // Альфа leads under A (3/4) and C (2/3) but trails under B (1/5), so the lead changes
            // as the weight of B goes from 0 to 1.
            QVERIFY(!crossings.isEmpty());
            for (qsizetype c = 0; c < crossings.size(); ++c)
                QVERIFY(Near(crossings[c][QLatin1String("x")].toDouble(),
                             oneWay[c][QLatin1String("x")].toDouble()));
        }
    }

    void usageErrors_data()
    {
        // The folder is left out of the rows and added by usageErrors, which knows on which side
        // of the arguments it goes.
        QTest::addColumn<QString>("subcommand");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no weight") << "what-if" << QStringList{};
        QTest::newRow("weight without =") << "what-if" << QStringList{"--weight=1"};
        QTest::newRow("weight above 1") << "what-if" << QStringList{"--weight=1=1.5"};
        QTest::newRow("weight not a number") << "what-if" << QStringList{"--weight=1=half"};
        // The folder has two criteria, so 3 is the first number out of range; the objects in the
        // last row work the same way.
        QTest::newRow("no such criterion") << "what-if" << QStringList{"--weight=3=0.5"};
        QTest::newRow("unknown criterion name") << "what-if" << QStringList{"--weight=Вес=0.5"};
        QTest::newRow("format") << "what-if" << QStringList{"--weight=1=0.5", "--format=xml"};
        QTest::newRow("missing method")
            << "what-if" << QStringList{"--weight=1=0.5", "--missing=mean"};
        QTest::newRow("one object") << "head-to-head" << QStringList{"1"};
        QTest::newRow("no such object") << "head-to-head" << QStringList{"1", "3"};
    }
    void usageErrors()
    {
        QFETCH(QString, subcommand);
        QFETCH(QStringList, arguments);
        // head-to-head takes the folder before its objects, while what-if takes it after the
        // options. A folder in the wrong place would cause an error other than the one the row is
        // about.
        const bool objectsAfter = subcommand == QLatin1String("head-to-head");
        if (objectsAfter)
            arguments.prepend(folder_);
        else
            arguments << folder_;
        kelm::test::VerifyUsageError(Run(subcommand, arguments), subcommand.toUtf8());
    }

    // The command itself is well formed, so this is a failure of the run: exit code 1, a message,
    // and no partial report on the output.
    void missingFolderIsAnError()
    {
        const CliResult result = Run(QStringLiteral("what-if"),
                                     {"--weight=1=0.5", dir_.filePath(QStringLiteral("None"))});
        QCOMPARE(result.ExitCode, 1);
        QVERIFY(result.Out.isEmpty());
        QVERIFY(!result.Err.isEmpty());
    }
};

// Supplies a main() with no GUI application, so the tests need no display. The .moc file included
// below carries the meta-object code of a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(WhatIfCliTest)
#include "tst_whatifcli.moc"
