// SPDX-License-Identifier: MIT
// kelm-cli tree: a flat folder gives the figures of hierarchy --format=json (the samples and
// random folders, ties included), the CarDeep sample in every format, and the usage and
// folder errors.
#include "TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <random>

using namespace kelm::test;

namespace
{

// Runs the tree command and its relatives through RunCli and compares what they print with each
// other and with known figures. Flat folders, from the Car sample or from seeded random matrices,
// must give the same numbers under tree as under hierarchy, while the CarDeep sample covers
// nesting, synthesis modes, sensitivity by node, batches and blank judgements. Each test builds
// its files in its own temporary folder, so none depends on another. Nodes are addressed by their
// index in the JSON, which rests on the file order that carDeep checks.
QJsonObject JsonOf(const CliResult& result)
{
    if (result.ExitCode != 0)
        qWarning("%s", result.Err.constData());
    return QJsonDocument::fromJson(result.Out).object();
}

/// A random flat folder: criteria and objects judged on the scale, fractions as k/10; with
/// ties, the objects 1 and 2 judged alike under every criterion.
void WriteRandomFolder(const QString& folder, unsigned seed, bool ties)
{
    // A fixed seed repeats the same folder on each run with the same standard library, so a
    // failing row can be run again by its number.
    std::mt19937 random{seed};
    // Both ends are included.
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    // QString::number writes a decimal point whatever the locale, and the values drawn here take
    // at most three characters, so a field is exactly five wide.
    const auto field = [](double v) { return QString::number(v).rightJustified(5); };
    const auto matrix = [&](int n, const QString& goal, const QString& prefix, bool alike) {
        // Cells below the diagonal stay 0, to be completed as reciprocals of those above.
        std::vector<std::vector<double>> m(size_t(n), std::vector<double>(size_t(n), 0.0));
        // A first draw chooses between a whole judgement from 1 to 9 and a fraction from 0.2 to
        // 0.9. Drawing tenths and dividing keeps the text short: 3 / 10.0 is written as 0.3.
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j)
                m[size_t(i)][size_t(j)] =
                    i == j ? 1 : (pick(0, 1) ? pick(1, 9) : pick(2, 9) / 10.0);
        // Judges items 1 and 2 equal and gives them the same judgements against the others: a
        // first row 1 1 5 0.3 makes the second 0 1 5 0.3. Their completed rows are then identical,
        // so their priorities tie. Needs at least two items.
        if (alike) {
            m[0][1] = 1;
            for (int j = 2; j < n; ++j)
                m[1][size_t(j)] = m[0][size_t(j)];
        }
        QStringList lines{QString::number(n)};
        for (const auto& row : m) {
            QString line;
            for (const double v : row)
                line += field(v);
            lines << line;
        }
        lines << goal;
        for (int k = 1; k <= n; ++k)
            lines << prefix + QString::number(k);
        return Lines(lines);
    };
    // At least two criteria, so there are weights to combine, and at least three objects, so one
    // is left beside the tied pair.
    const int criteria = pick(2, 5), objects = pick(3, 6);
    // The criteria matrix is never tied; only the objects' matrices take the flag.
    WriteMatrixFile(folder + "/0.cry", matrix(criteria, "Цель", "К", false));
    // The goal line repeats the criterion's name, and the objects are named alike in each file, so
    // the matrices agree on what they compare.
    for (int k = 1; k <= criteria; ++k)
        WriteMatrixFile(folder + QStringLiteral("/%1.cry").arg(k),
                        matrix(objects, QStringLiteral("К%1").arg(k), "О", ties));
}

} // namespace

// The slots share no members: each test makes its own QTemporaryDir, which deletes its files when
// the test ends, even early on a failed check.
class TestTreeCli : public QObject
{
    Q_OBJECT

private slots:
    void flatFolderAsHierarchyJson_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<bool>("ties");
        // Seed 0 stands for the sample and is not passed to the generator; the random rows start
        // at 1.
        QTest::newRow("Car sample") << 0 << false;
        for (int seed = 1; seed <= 4; ++seed)
            QTest::addRow("random folder %d", seed) << seed << false;
        for (int seed = 5; seed <= 7; ++seed)
            QTest::addRow("random folder %d with tied objects", seed) << seed << true;
    }

    // Compares the two commands' JSON values without a tolerance, so both have to arrive at the
    // same doubles and write them alike. A change to the arithmetic of one command alone can break
    // this even if the results agree to many digits.
    void flatFolderAsHierarchyJson()
    {
        QFETCH(int, seed);
        QFETCH(bool, ties);
        QTemporaryDir dir;
        QString folder = dir.path();
        if (seed == 0) {
            // An empty list is the expected result; the sample folders then lie under the given
            // path, Car among them.
            QCOMPARE(EncodeSamples(folder), QStringList());
            folder += "/Car";
        } else {
            WriteRandomFolder(folder, unsigned(seed), ties);
        }
        const QJsonObject flat = JsonOf(RunCli({"hierarchy", "--format=json", folder}));
        const QJsonObject tree = JsonOf(RunCli({"tree", "--format=json", folder}));
        // The goal's matrix is one level and the criteria's matrices are the second.
        QCOMPARE(tree.value("depth").toInt(), 2);
        QCOMPARE(tree.value("goal"), flat.value("goal"));
        QCOMPARE(tree.value("objects"), flat.value("objects"));
        const QJsonArray nodes = tree.value("nodes").toArray();
        const QJsonArray weights = flat.value("criteria_weights").toArray();
        const QJsonArray local = flat.value("local_priorities").toArray();
        // Node 0 is the goal, so criterion k, counted from 0, is node k + 1.
        QCOMPARE(nodes.size(), weights.size() + 1);
        QCOMPARE(nodes[0].toObject().value("children"), flat.value("criteria"));
        for (qsizetype k = 0; k < weights.size(); ++k) {
            const QJsonObject leaf = nodes[k + 1].toObject();
            QCOMPARE(leaf.value("kind").toString(), QStringLiteral("leaf"));
            // Directly below the goal the local and global weights are the same number, since the
            // goal's own weight is 1.
            QCOMPARE(leaf.value("local_weight"), weights[k]);
            QCOMPARE(leaf.value("global_weight"), weights[k]);
            // local_priorities has a row for each object and a column for each criterion, while a
            // leaf holds its one column, hence [i][k] against [i].
            for (qsizetype i = 0; i < local.size(); ++i)
                QCOMPARE(leaf.value("priorities").toArray()[i], local[i].toArray()[k]);
        }
        const QJsonObject distributive =
            tree.value("modes").toObject().value("distributive").toObject();
        QCOMPARE(distributive.value("overall"), flat.value("overall"));
        QCOMPARE(distributive.value("ranking"), flat.value("ranking"));
        if (ties) {
            // Objects judged alike tie but for the decomposition's last bits.
            const QJsonArray overall = flat.value("overall").toArray();
            // A tolerance rather than equality, because the decomposition can leave the two tied
            // priorities apart in the last bits.
            QVERIFY(std::fabs(overall[0].toDouble() - overall[1].toDouble()) < 1e-12);
        }
    }

    // Pins the figures of a three-level sample across JSON, text and CSV. The node order checked
    // near the start is what the indexes 3, 4 and 5 here and in the later tests rest on.
    void carDeep()
    {
        QTemporaryDir dir;
        const QString folder = EncodeSampleFolder(dir.path(), "CarDeep");
        QVERIFY(!folder.isEmpty());
        const QJsonObject json =
            JsonOf(RunCli({"tree", "--mode=all", "--copy-test", "--format=json", folder}));
        // QJsonObject returns its keys sorted, so this is an alphabetical list and says nothing
        // about their order in the output. It fails on a new key as well as on a lost one.
        QCOMPARE(json.keys(),
                 (QStringList{"command", "copy_test", "depth", "folder", "goal", "kelm",
                              "mode_dependent_ranking", "modes", "nodes", "objects", "warnings"}));
        QCOMPARE(json.value("depth").toInt(), 3);
        QVERIFY(json.value("mode_dependent_ranking").toBool());
        const QJsonArray nodes = json.value("nodes").toArray();
        // The order is depth first: a subfolder's own matrix, 0 Комфорт.cry, comes before its
        // leaves, in the place of the third criterion.
        QStringList order;
        for (const QJsonValue& node : nodes)
            order << node.toObject().value("file").toString();
        QCOMPARE(order, (QStringList{"0 Критерии.cry", "1 Цена.cry", "2 Надёжность.cry",
                                     "3 Комфорт/0 Комфорт.cry", "3 Комфорт/1 Салон.cry",
                                     "3 Комфорт/2 Подвеска.cry"}));
        const QJsonObject suspension = nodes[5].toObject();
        QCOMPARE(suspension.value("path").toArray(), (QJsonArray{"Комфорт", "Подвеска"}));
        QCOMPARE(suspension.keys(), (QStringList{"ci", "converged", "cr", "file", "global_weight",
                                                 "kind", "lambda_max", "local_weight", "name",
                                                 "order", "path", "priorities", "reciprocal"}));
        // A global weight is the product along the path: 0.163424 for Комфорт times 0.25 for
        // Подвеска gives 0.040856.
        QVERIFY(std::fabs(suspension.value("global_weight").toDouble() - 0.040856) < 6e-7);
        QCOMPARE(nodes[3].toObject().value("children").toArray(),
                 (QJsonArray{"Салон", "Подвеска"}));
        const QJsonObject modes = json.value("modes").toObject();
        QCOMPARE(modes.keys(), (QStringList{"distributive", "ideal", "multiplicative"}));
        // The element at index 1 is second place: O.4 holds it in the multiplicative mode, as the
        // text report shows further down.
        QCOMPARE(modes.value("multiplicative")
                     .toObject()
                     .value("ranking")
                     .toArray()[1]
                     .toObject()
                     .value("label")
                     .toString(),
                 QStringLiteral("O.4"));
        const QJsonObject copy = json.value("copy_test").toArray()[3].toObject();
        QCOMPARE(copy.value("mode").toString(), QStringLiteral("distributive"));
        QCOMPARE(copy.value("copy_of").toInt(), 2);
        QCOMPARE(copy.value("order_after").toArray(), (QJsonArray{1, 4, 3, 2}));
        // After a copy of object 2 is added, 4 stands before 3 in order_after, and that pair is
        // the only one listed as reversed.
        QCOMPARE(copy.value("reversed").toArray(), (QJsonArray{QJsonArray{3, 4}}));

        const CliResult text = RunCli({"tree", "--mode=all", folder});
        QCOMPARE(text.ExitCode, 0);
        const QString report = QString::fromUtf8(text.Out);
        // The row is indented by its depth and shows the local weight, the global weight 0.040856
        // rounded to 0.041, lambda max and CR. The spaces and the closing star are part of the
        // check.
        QVERIFY(report.contains("    Подвеска        0.250    0.041    4.418    0.155 *\n"));
        QVERIFY(report.contains("мультипликативный  O.1 O.4 O.2 O.3\n"));
        QVERIFY(report.contains("Ранжировка зависит от режима синтеза.\n"));

        const CliResult csv = RunCli({"tree", "--format=csv", "--mode=ideal", folder});
        const QStringList rows = QString::fromUtf8(csv.Out).split('\n', Qt::SkipEmptyParts);
        // Two tables follow each other: a heading with six nodes, then a heading with four objects
        // for the one mode asked for. Empty lines are dropped, so the second heading is at index
        // 7.
        QCOMPARE(rows.size(), 1 + 6 + 1 + 4);
        QCOMPARE(rows[0], QStringLiteral("path,kind,local_weight,global_weight,lambda_max,ci,cr"));
        QVERIFY(rows[5].startsWith("Комфорт/Салон,leaf,0.75,"));
        QCOMPARE(rows[7], QStringLiteral("mode,item,label,name,priority,score,rank"));
        QVERIFY(rows[8].startsWith("ideal,1,O.1,Лада Веста,0.3226988"));
    }

    // Checks which nodes the analysis covers and what it holds at the goal and below it, in JSON,
    // text and CSV, and which values of --node, --mode and --criterion are refused.
    void sensitivityOnTrees()
    {
        QTemporaryDir dir;
        QCOMPARE(EncodeSamples(dir.path()), QStringList());
        const QString car = dir.path() + "/Car";
        const QString deep = EncodeSampleFolder(dir.path(), "CarDeep");
        // At the goal of a flat folder the tree's form is today's report.
        const CliResult flat = RunCli({"sensitivity", car});
        QCOMPARE(flat.ExitCode, 0);
        // An empty --node names the goal and must give the same bytes as leaving the option out.
        QCOMPARE(RunCli({"sensitivity", "--node=", car}).Out, flat.Out);

        const QJsonObject json = JsonOf(RunCli({"sensitivity", "--format=json", deep}));
        QCOMPARE(json.value("mode").toString(), QStringLiteral("distributive"));
        const QJsonArray nodes = json.value("nodes").toArray();
        // The goal and Комфорт are the nodes with children whose weights can be varied; the leaves
        // are left out.
        QCOMPARE(nodes.size(), 2);
        const QJsonObject goal = nodes[0].toObject().value("analysis").toObject();
        const QJsonObject comfort = nodes[1].toObject();
        QCOMPARE(comfort.value("path").toArray(), (QJsonArray{"Комфорт"}));
        QVERIFY(std::fabs(comfort.value("global_weight").toDouble() - 0.163424) < 6e-7);
        // The reversal rows at the goal only, over the subtree scores: Комфорт's column is
        // 0.75 Салон + 0.25 Подвеска.
        QVERIFY(goal.contains("reversals") && goal.contains("performance"));
        QVERIFY(!comfort.value("analysis").toObject().contains("reversals"));
        const QJsonArray local = goal.value("local_priorities").toArray();
        const QJsonObject ranked = JsonOf(RunCli({"tree", "--format=json", deep}));
        const QJsonArray treeNodes = ranked.value("nodes").toArray();
        const double salon = treeNodes[4].toObject().value("priorities").toArray()[0].toDouble();
        const double suspension =
            treeNodes[5].toObject().value("priorities").toArray()[0].toDouble();
        // Row 0, column 2 is the first object under the third criterion, Комфорт. That column
        // isn't read from a file but put together from the two leaves, so the last bits may differ
        // from the sum formed here.
        QVERIFY(std::fabs(local[0].toArray()[2].toDouble() - (0.75 * salon + 0.25 * suspension)) <
                1e-15);

        // --node picks one node, and nodes stays an array, here with a single element.
        const QJsonObject one = JsonOf(
            RunCli({"sensitivity", "--format=json", "--node=Комфорт", "--mode=ideal", deep}));
        QCOMPARE(one.value("nodes").toArray().size(), 1);
        QCOMPARE(one.value("mode").toString(), QStringLiteral("ideal"));
        const QString text = QString::fromUtf8(RunCli({"sensitivity", "--node=Комфорт", deep}).Out);
        QVERIFY(text.startsWith("       Цель анализа - Выбор автомобиля\n\n[Узел Комфорт: "));
        QVERIFY(text.contains("[К.2 Подвеска]"));
        QVERIFY(!text.contains("Триантафиллу"));
        const QStringList rows =
            QString::fromUtf8(RunCli({"sensitivity", "--format=csv", "--node=Комфорт", deep}).Out)
                .split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows[0], QStringLiteral("path,child,name,weight,x,i,j,ahead_above"));
        QVERIFY(rows[1].startsWith("Комфорт,1,Салон,0.75,"));

        const QByteArray usage = "kelm-cli sensitivity";
        // Цена exists but is a leaf, so it has no children to vary; Комфорт/Кузов names no node of
        // the sample.
        VerifyUsageError(RunCli({"sensitivity", "--node=Цена", deep}), usage);
        VerifyUsageError(RunCli({"sensitivity", "--node=Комфорт/Кузов", deep}), usage);
        // The tree command takes this mode, but sensitivity refuses it.
        VerifyUsageError(RunCli({"sensitivity", "--mode=multiplicative", deep}), usage);
        // With --node the criterion number counts the children of that node, and Комфорт has two.
        VerifyUsageError(RunCli({"sensitivity", "--node=Комфорт", "--criterion=3", deep}), usage);
    }

    // One folder that can't be read neither stops the batch nor drops its line: the results keep
    // the order of the arguments, and the exit code 1 tells of the failure.
    void batchOfTrees()
    {
        QTemporaryDir dir;
        QCOMPARE(EncodeSamples(dir.path()), QStringList());
        const QString deep = EncodeSampleFolder(dir.path(), "CarDeep");
        const QString missing = dir.path() + "/none";
        const CliResult json =
            RunCli({"batch", "--tree", "--mode=all", deep, dir.path() + "/Car", missing});
        QCOMPARE(json.ExitCode, 1);
        const QList<QByteArray> lines = json.Out.split('\n');
        // Three folders give three lines, and the final newline an empty fourth element.
        QCOMPARE(lines.size(), 4);
        // split removed the newline, so it is put back before comparing with the tree command's
        // own output, which has to match byte for byte.
        QCOMPARE(lines[0] + '\n', RunCli({"tree", "--mode=all", "--format=json", deep}).Out);
        QCOMPARE(QJsonDocument::fromJson(lines[1]).object().value("depth").toInt(), 2);
        const QJsonObject failed = QJsonDocument::fromJson(lines[2]).object();
        QCOMPARE(failed.value("command").toString(), QStringLiteral("tree"));
        QVERIFY(failed.value("error").toString().startsWith("Cannot open file"));

        const QStringList rows =
            QString::fromUtf8(RunCli({"batch", "--tree", "--format=csv", deep, missing}).Out)
                .split('\n', Qt::SkipEmptyParts);
        // The heading, four objects of the first folder in the default mode and one row for the
        // folder that failed.
        QCOMPARE(rows.size(), 1 + 4 + 1);
        QCOMPARE(rows[0], QStringLiteral("folder,error,mode,item,label,name,priority,score,rank"));
        // A folder that was read is written with a closing slash and an empty error field; the
        // failed one in rows[5] keeps the path as it was given.
        QVERIFY(rows[1].startsWith(deep + "/,,distributive,1,O.1,"));
        QVERIFY(rows[5].startsWith(missing + ",Cannot open file"));
        VerifyUsageError(RunCli({"batch", "--tree", "--hierarchy", deep}), "kelm-cli batch");
    }

    // Replaces sample matrices with one that has a blank judgement and follows it through tree,
    // sensitivity, matrix, hierarchy and batch. The files are overwritten as the test goes on, so
    // the order of its steps matters.
    void missingJudgements()
    {
        QTemporaryDir dir;
        QCOMPARE(EncodeSamples(dir.path()), QStringList());
        const QString deep = EncodeSampleFolder(dir.path(), "CarDeep");
        // Подвеска, the inconsistent leaf, without a12: the methods complete it differently.
        const QStringList suspension{"4",
                                     "    1    ?    2  0.2",
                                     "    0    1    3  0.5",
                                     "    0    0    1  0.4",
                                     "    0    0    0    1",
                                     "Подвеска",
                                     "Лада Веста",
                                     "Киа Рио",
                                     "Шкода Рапид",
                                     "Рено Логан"};
        // The returned path is kept because the error messages at the end begin with it.
        const QString leaf = WriteMatrixFile(deep + "/3 Комфорт/2 Подвеска.cry", Lines(suspension));
        const auto node = [](const QJsonObject& tree) {
            return tree.value("nodes").toArray()[5].toObject();
        };
        // No --missing is given, so this run also shows that llsm is the default method.
        const QJsonObject llsm = JsonOf(RunCli({"tree", "--format=json", deep}));
        QCOMPARE(node(llsm).value("name").toString(), QStringLiteral("Подвеска"));
        QCOMPARE(node(llsm).value("cr_approximate"), QJsonValue(true));
        QVERIFY(node(llsm).value("gci").isDouble());
        const QJsonObject missing = node(llsm).value("missing").toObject();
        QCOMPARE(missing.value("method").toString(), QStringLiteral("llsm"));
        // Row and column are counted from 1, so the ? in the second field of the first row is
        // reported as 1, 2.
        QCOMPARE(missing.value("cells"), (QJsonArray{QJsonArray{1, 2}}));
        // A complete matrix, here Салон, doesn't get the extra keys.
        QVERIFY(!llsm.value("nodes").toArray()[4].toObject().contains("cr_approximate"));
        // The optimal completion has the least lambda max of all.
        const QJsonObject optimal =
            JsonOf(RunCli({"tree", "--missing=optimal", "--format=json", deep}));
        QCOMPARE(node(optimal).value("missing")["method"].toString(), QStringLiteral("optimal"));
        QVERIFY(node(optimal).value("missing")["values"][0] != missing.value("values")[0]);
        QVERIFY(node(optimal).value("lambda_max").toDouble() <
                node(llsm).value("lambda_max").toDouble());

        // The ratio of a completed matrix is marked with ≈, and a line below the table gives the
        // value that was filled in.
        const QString text = QString::fromUtf8(RunCli({"tree", deep}).Out);
        QVERIFY2(
            text.contains(QRegularExpression("\n    Подвеска +[0-9.]+ +[0-9.]+ +[0-9.]+ +≈0.")),
            qPrintable(text));
        QVERIFY(text.contains("\nКомфорт/Подвеска: a1,2 = "));
        const QStringList csv =
            QString::fromUtf8(RunCli({"tree", "--format=csv", deep}).Out).split('\n');
        // The two extra columns come after cr, where the heading in carDeep ends for a folder
        // without blanks.
        QVERIFY(csv[0].endsWith(",cr,cr_approximate,gci"));
        // Row 0 is the heading, so node 5 is row 6.
        QVERIFY(csv[6].startsWith("Комфорт/Подвеска,leaf,") && csv[6].contains(",true,"));

        // Sensitivity, on the tree and on a flat folder, tells the completed matrices too.
        const QJsonObject varied = JsonOf(RunCli({"sensitivity", "--format=json", deep}));
        QCOMPARE(varied.value("missing")["matrices"][0]["path"],
                 (QJsonArray{"Комфорт", "Подвеска"}));
        const QString car = dir.path() + "/Car";
        // The same matrix now stands in for a criterion of the flat Car folder, which the
        // hierarchy and batch checks below read too.
        WriteMatrixFile(car + "/1 Цена.cry", Lines(suspension));
        const QJsonObject curves =
            JsonOf(RunCli({"sensitivity", "--curves", "--steps=3", "--format=json", car}));
        QCOMPARE(curves.value("missing")["matrices"][0]["file"].toString(),
                 QStringLiteral("1 Цена.cry"));
        QCOMPARE(curves.value("curves").toArray().size(), 3);
        // The completed cell is listed under Цена, although the goal line of the matrix written
        // there reads Подвеска.
        QVERIFY(RunCli({"sensitivity", car}).Out.contains("\nЦена: a1,2 = "));

        // The specified commands refuse the field as today, as any other that is no number.
        const QByteArray refused = "'    ?' is not a valid floating point value.\n";
        QVERIFY(RunCli({"matrix", leaf}).Err.endsWith(refused));
        QVERIFY(RunCli({"hierarchy", car}).Err.endsWith(refused));
        // In the batch output the message sits inside a JSON string that closes the object, so its
        // newline is cut off and the quote and brace follow.
        QVERIFY(RunCli({"batch", "--hierarchy", car}).Out.contains(refused.chopped(1) + "\"}"));

        // A graph that falls apart: the file and the groups, in English for JSON.
        QStringList apart = suspension;
        // Element 0 is the order, so this is the first matrix row. Item 1 now has no judgement
        // with the others, while 2, 3 and 4 stay linked by 3, 0.5 and 0.4, which gives the groups
        // 1 and 2, 3, 4 of the message.
        apart[1] = "    1    ?    ?    ?";
        WriteMatrixFile(leaf, Lines(apart));
        const CliResult broken = RunCli({"tree", deep});
        QCOMPARE(broken.ExitCode, 1);
        QVERIFY(broken.Out.isEmpty());
        QCOMPARE(QString::fromUtf8(broken.Err),
                 leaf + ": Элементы 1 и 2, 3, 4 не сравниваются между собой: добавьте суждение "
                        "между группами.\n");
        // The language follows the output format: the same fault is told in Russian for the text
        // report and in English for JSON.
        QCOMPARE(QString::fromUtf8(RunCli({"sensitivity", "--format=json", deep}).Err),
                 leaf + ": Items 1 and 2, 3, 4 are not compared with each other: add a judgement "
                        "between the groups.\n");
        VerifyUsageError(RunCli({"tree", "--missing=mean", deep}), "tree");
    }

    void errors()
    {
        QTemporaryDir dir;
        // The folder is empty, which is an error of its own, yet the bad mode is what gets
        // reported: options are checked before the folder is.
        const CliResult mode = RunCli({"tree", "--mode=best", dir.path()});
        VerifyUsageError(mode, "tree");
        QVERIFY(mode.Err.contains("--mode takes distributive, ideal, multiplicative or all"));
        VerifyUsageError(RunCli({"tree"}), "tree");
        const CliResult empty = RunCli({"tree", dir.path()});
        // An empty folder is a failure of the input, so the code is 1 and nothing is written to
        // Out.
        QCOMPARE(empty.ExitCode, 1);
        QVERIFY(empty.Out.isEmpty());
        QVERIFY(empty.Err.contains(" holds no matrix file"));
    }
};

// Needs no display, as the commands run without one. The .moc include has to follow because
// TestTreeCli is declared in this source file.
QTEST_GUILESS_MAIN(TestTreeCli)
#include "tst_treecli.moc"
