// SPDX-License-Identifier: MIT
// Decision trees from folders whose children may be folders: the CarDeep sample, a flat
// folder read as the hierarchy reads it (the samples and random folders), and the folder
// errors and warnings.
#include "TestFiles.h"
#include "kelm/model/Loading.h"
#include "kelm/model/TreeLoading.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <random>

using namespace kelm;

namespace
{

/// A matrix file's plain text: order, the rows' five-character fields, goal and names.
QString MatrixText(const std::vector<std::vector<double>>& rows, const QString& goal,
                   const QStringList& names)
{
    // The order line is the number of rows, so callers must pass square rows; nothing here checks
    // the row lengths.
    QStringList lines{QString::number(rows.size())};
    for (const std::vector<double>& row : rows) {
        // A value shorter than five characters is padded on the left and a longer one would widen
        // the row, so test values must stay short: 0.5 becomes "  0.5" and 9 becomes "    9".
        QString line;
        for (const double v : row)
            line += QString::number(v).rightJustified(5);
        lines << line;
    }
    // The goal takes one line and each name a line of its own, directly after the rows and in the
    // order given.
    return test::Lines(QStringList{lines} << goal << names);
}

/// An order n matrix of judgements 1 on the diagonal and the upper ones given.
QString Judged(int n, const QString& goal, const QStringList& names, double upper = 2)
{
    // Everything starts at 0 and only the diagonal and the cells above it are set, so the lower
    // triangle reaches the file as zeros. Order 3 with upper 2 gives the rows 1 2 2, 0 1 2 and 0 0
    // 1.
    std::vector<std::vector<double>> rows(size_t(n), std::vector<double>(size_t(n), 0));
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            rows[size_t(i)][size_t(j)] = i == j ? 1 : upper;
    return MatrixText(rows, goal, names);
}

// The object names shared by the leaves that WriteNode writes. The leaves of one tree must agree
// in number, and a leaf naming them otherwise draws a warning.
const QStringList Objects{"A", "B", "C"};

/// root/0.cry judging the criteria given, each a leaf "k.cry" of the objects.
void WriteNode(const QString& folder, const QString& goal, const QStringList& criteria)
{
    // The name 0.cry sorts before the children, which makes it the node's own matrix. Its order is
    // the number of criteria, so the node is complete only with as many children as it has names.
    test::WriteMatrixFile(folder + "/0.cry", Judged(int(criteria.size()), goal, criteria));
    // Child k + 1 carries criterion k as its goal, so the numbering of the files and the names in
    // the parent's matrix agree and the load gives no warning. Tests that want an error or a
    // warning spoil one of these files afterwards.
    for (int k = 0; k < criteria.size(); ++k)
        test::WriteMatrixFile(folder + QStringLiteral("/%1.cry").arg(k + 1),
                              Judged(3, criteria[k], Objects, 3));
}

/// Saaty's order-5 example (fractions as the files hold them: 0.5 is 1/5) with a13 and a25
/// missing, under the goal given.
QString Saaty5Missing(const QString& goal)
{
    // The question marks stand only in the upper triangle: the third field of row 1 is a13 and the
    // fifth field of row 2 is a25. Their mirror cells hold 0 like the rest of the lower triangle.
    return test::Lines({"5", "    1  0.5    ?  0.2    5", "    0    1    7    1    ?",
                        "    0    0    1  0.4    3", "    0    0    0    1    7",
                        "    0    0    0    0    1", goal, "A", "B", "C", "D", "E"});
}

/// The goal over К1 and К2 in root, К2 judging A, B, C with the first row given (a23 = 3),
/// loaded with missing judgements completed by LLSM.
TLoaded<TDecisionTree> LoadWithK2FirstRow(const QString& root, const char* firstRow)
{
    // WriteNode has already written a complete 2.cry; the next call replaces it by the matrix
    // under test, with К2 kept as the goal so that it still matches the parent.
    WriteNode(root, "Цель", {"К1", "К2"});
    test::WriteMatrixFile(root + "/2.cry", test::Lines({"3", firstRow, "    0    1    3",
                                                        "    0    0    1", "К2", "A", "B", "C"}));
    // The method has to be passed explicitly: with the default arguments a question mark is
    // refused as an invalid number.
    return LoadTree(root, TNumberStyle(), AlglibEigenSolver, TMissingMethod::Llsm);
}

// An empty string stands for success. A test that expects a message therefore fails when the load
// unexpectedly succeeds, without asking Ok() first.
QString ErrorOf(const TLoaded<TDecisionTree>& loaded)
{
    return loaded.Error ? loaded.Error->Message : QString();
}

} // namespace

// Each test writes its own temporary folder, loads it and inspects the tree or the error message.
// QTemporaryDir deletes the folder when the test function ends, so no test sees the files of
// another.
class TestTreeLoading : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. Code that builds a QLocale without arguments then gets the C
    // locale, whatever the settings of the machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Checks a tree with one folder among its children against known figures: names, relative file
    // paths, weights and ranking.
    void carDeep()
    {
        QTemporaryDir dir;
        // Each encoded sample must come back non-empty; a missing one stops the test here instead
        // of showing up later as a wrong child count.
        QVERIFY(test::EncodeSample(dir.path(), "CarDeep/3 Комфорт/0 Комфорт.txt").size());
        for (const char* entry :
             {"CarDeep/0 Критерии.txt", "CarDeep/1 Цена.txt", "CarDeep/2 Надёжность.txt",
              "CarDeep/3 Комфорт/1 Салон.txt", "CarDeep/3 Комфорт/2 Подвеска.txt"})
            QVERIFY(test::EncodeSample(dir.path(), QString::fromUtf8(entry)).size());
        const auto loaded = LoadTree(dir.filePath("CarDeep"), TNumberStyle());
        QVERIFY2(loaded.Ok(), qPrintable(ErrorOf(loaded)));
        const TDecisionTree& tree = loaded.Value;
        // The levels are the goal, its three criteria, and the two leaves below the third
        // criterion.
        QCOMPARE(tree.Depth(), 3);
        QCOMPARE(tree.Goal, QStringLiteral("Выбор автомобиля"));
        QCOMPARE(tree.Objects.size(), 4);
        QCOMPARE(tree.Warnings, QStringList());
        // The third child is the sub-folder. Its name comes from the goal in its 0 file, and its
        // File is that matrix, given relative to the loaded folder.
        const TTreeNode& comfort = tree.Root.Children.at(2);
        QVERIFY(!comfort.Leaf);
        QCOMPARE(comfort.Name, QStringLiteral("Комфорт"));
        QCOMPARE(comfort.File, QStringLiteral("3 Комфорт/0 Комфорт.cry"));
        QCOMPARE(comfort.Children.at(1).File, QStringLiteral("3 Комфорт/2 Подвеска.cry"));
        QCOMPARE(comfort.Children.at(1).Name, QStringLiteral("Подвеска"));
        // One weight per leaf in tree order. The last two belong to the leaves of the sub-folder
        // and add up to its global weight: 0.122568 + 0.040856 = 0.163424, which is checked below.
        const double expected[] = {0.539615, 0.296961, 0.122568, 0.040856};
        QCOMPARE(tree.LeafWeights.size(), size_t(4));
        // The expected figures have six decimals, so the tolerance is just over half a unit of the
        // last one.
        for (size_t l = 0; l < 4; ++l)
            QVERIFY(std::fabs(double(tree.LeafWeights[l]) - expected[l]) < 6e-7);
        QVERIFY(std::fabs(double(comfort.GlobalWeight) - 0.163424) < 6e-7);
        const double overall[] = {0.329855, 0.201354, 0.235285, 0.233505};
        for (size_t i = 0; i < 4; ++i)
            QVERIFY(std::fabs(double(tree.Overall[i]) - overall[i]) < 6e-7);
        // The ranking lists object numbers from 1, best first, not the rank of each object:
        // 0.329855 is object 1, then 0.235285 object 3, 0.233505 object 4 and 0.201354 object 2.
        QCOMPARE(tree.Ranking, (std::vector<int>{1, 3, 4, 2}));
    }

    // Seed 0 is the marker for the sample folder; the other seeds start the random generator, so a
    // failing folder can be made again from its row name.
    void flatFolderAsTheHierarchy_data()
    {
        QTest::addColumn<int>("seed");
        QTest::newRow("Car sample") << 0;
        for (int seed = 1; seed <= 8; ++seed)
            QTest::addRow("random folder %d", seed) << seed;
    }

    // Loads one flat folder through both loaders and demands the same result. No expected figures
    // are needed, since each loader is the measure of the other.
    void flatFolderAsTheHierarchy()
    {
        QFETCH(int, seed);
        QTemporaryDir dir;
        QString folder = dir.path();
        if (seed == 0) {
            // An empty list is the success value here; the samples then lie below the temporary
            // folder, the flat one in Car.
            QCOMPARE(test::EncodeSamples(folder), QStringList());
            folder += "/Car";
        } else {
            // Random judgements from the scale, fractions as k/10, lower triangle empty.
            std::mt19937 random{unsigned(seed)};
            // Both bounds are included. The standard fixes the numbers of mt19937 but not those of
            // the distribution, so another standard library may build other matrices from the same
            // seed; the comparison holds for them as well.
            const auto pick = [&](int lo, int hi) {
                return std::uniform_int_distribution<int>(lo, hi)(random);
            };
            const auto matrix = [&](int n, const QString& goal, const QStringList& names) {
                std::vector<std::vector<double>> rows(size_t(n),
                                                      std::vector<double>(size_t(n), 0.0));
                // Half of the judgements above the diagonal are whole numbers from 1 to 9, the
                // others 0.2 to 0.9, which the files use for 1/2 to 1/9. The diagonal draws no
                // number.
                for (int i = 0; i < n; ++i)
                    for (int j = i; j < n; ++j)
                        rows[size_t(i)][size_t(j)] =
                            i == j ? 1 : (pick(0, 1) ? pick(1, 9) : pick(2, 9) / 10.0);
                return MatrixText(rows, goal, names);
            };
            // The criteria stay below ten, so b1 to b6 sort by name in the order of their numbers.
            const int criteria = pick(2, 6), objects = pick(2, 7);
            QStringList criterionNames, objectNames;
            for (int k = 1; k <= criteria; ++k)
                criterionNames << QStringLiteral("К%1").arg(k);
            for (int k = 1; k <= objects; ++k)
                objectNames << QStringLiteral("О%1").arg(k);
            // The name a.cry puts the criteria matrix first. The leaves end in .CRY, so the test
            // also covers the suffix in capitals: both loaders must take these files, and the tree
            // without a warning.
            test::WriteMatrixFile(folder + "/a.cry", matrix(criteria, "Цель", criterionNames));
            for (int k = 1; k <= criteria; ++k)
                test::WriteMatrixFile(folder + QStringLiteral("/b%1.CRY").arg(k),
                                      matrix(objects, criterionNames[k - 1], objectNames));
        }
        // Both calls read the same files with the default solver and no method for missing
        // judgements, so a difference can come only from the loaders.
        const auto flat = LoadHierarchy(folder, TNumberStyle());
        const auto tree = LoadTree(folder, TNumberStyle());
        QVERIFY2(flat.Ok(), qPrintable(ErrorOf(flat)));
        QVERIFY2(tree.Ok(), qPrintable(ErrorOf(tree)));
        QCOMPARE(tree.Value.Depth(), 2);
        QCOMPARE(tree.Value.Objects, flat.Value.Objects);
        // These containers are compared element by element with ==, without tolerance, so both
        // ways have to do the same arithmetic and not merely come close.
        QCOMPARE(tree.Value.LeafWeights, flat.Value.LeafWeights);
        QCOMPARE(tree.Value.LocalPriorities, flat.Value.LocalPriorities);
        QCOMPARE(tree.Value.Overall, flat.Value.Overall);
        QCOMPARE(tree.Value.Ranking, flat.Value.Ranking);
        QCOMPARE(tree.Value.Warnings, QStringList());
    }

    // The layout is a key for the branches of folderErrors, and %1 in the message stands for the
    // temporary root, whose name is new on every run. A new row needs a branch there under the
    // same text.
    void folderErrors_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty folder") << "empty"
                                      << "Folder %1/ holds no matrix file";
        QTest::newRow("empty sub-folder") << "empty sub"
                                          << "Folder %1/2/ holds no matrix file";
        QTest::newRow("first entry a folder")
            << "first folder"
            << "Folder %1/: its first entry 0 is a folder, not the node's matrix";
        QTest::newRow("more children than the order")
            << "extra child"
            << "Folder %1/ has 3 children, its matrix has order 2";
        QTest::newRow("fewer children than the order")
            << "missing child"
            << "Folder %1/2/ has 1 children, its matrix has order 2";
        QTest::newRow("leaf of another order") << "leaf order"
                                               << "Matrix file %1/2/2.cry has order 2, expected 3";
        // The message names the path through the link, not its target: /2/2 is the link and leads
        // to the root.
        QTest::newRow("symbolic-link loop")
            << "loop"
            << "Folder %1/2/2/ leads back to one of its own parents";
        QTest::newRow("deeper than 16 levels")
            << "deep"
            << "Folder %1/2/2/2/2/2/2/2/2/2/2/2/2/2/2/2/ is nested deeper than a tree of 16 levels";
        QTest::newRow("a sub-folder's reader error") << "bad file"
                                                     << "Cannot open file %1/2/1.cry";
    }

    // Starts from a valid tree of two criteria where the layout allows it, spoils one thing, and
    // compares the whole message.
    void folderErrors()
    {
        QFETCH(QString, layout);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString root = dir.path();
        const QString sub = root + "/2";
        // These two layouts need a root without the usual files: one stays empty, the other must
        // have a folder as its first entry.
        if (layout != "empty" && layout != "first folder")
            WriteNode(root, "Цель", {"К1", "К2"});
        if (layout == "empty sub") {
            // The leaf goes and an empty folder of the same name takes its place. With both
            // present the root would have three children, and the count would be reported instead.
            QFile::remove(root + "/2.cry");
            QVERIFY(QDir(root).mkdir("2"));
        } else if (layout == "first folder") {
            // The folder 0 sorts before 1.cry and so stands where the node's own matrix is
            // expected.
            QVERIFY(QDir(root).mkpath("0"));
            test::WriteMatrixFile(root + "/1.cry", Judged(3, "К1", Objects));
        } else if (layout == "extra child") {
            // Two leaves and this one make three children for a root matrix of order 2.
            test::WriteMatrixFile(root + "/3.cry", Judged(3, "К3", Objects));
        } else if (layout == "missing child" || layout == "leaf order" || layout == "loop" ||
                   layout == "bad file") {
            // The second criterion becomes a folder with two leaves of its own; each branch below
            // then breaks one entry of it.
            QFile::remove(root + "/2.cry");
            WriteNode(sub, "К2", {"П1", "П2"});
            if (layout == "missing child")
                QFile::remove(sub + "/2.cry");
            // The leaf before it has three objects, and that sets the order expected of this one.
            if (layout == "leaf order")
                test::WriteMatrixFile(sub + "/2.cry", Judged(2, "П2", {"A", "B"}));
            if (layout == "loop") {
                QFile::remove(sub + "/2.cry");
                // The link has no .cry suffix and leads to a directory, so it counts as a
                // sub-folder; following it would come back to the root again and again.
                QVERIFY(QFile::link(root, sub + "/2"));
            }
            // A link without a target keeps the entry in the folder, so the child count is still
            // right and the failure comes from opening the file. Merely removing the file would
            // give the message about missing children.
            if (layout == "bad file") {
                QFile::remove(sub + "/1.cry");
                QVERIFY(QFile::link(root + "/nowhere", sub + "/1.cry"));
            }
        } else if (layout == "deep") {
            // Each round replaces the second leaf of the current folder by a folder holding a node
            // of its own, so the chain grows by one level per round and passes the limit.
            QString folder = root;
            for (int level = 1; level <= 16; ++level) {
                QFile::remove(folder + "/2.cry");
                folder += "/2";
                WriteNode(folder, "К2", {"К1", "К2"});
            }
        }
        const auto loaded = LoadTree(root, TNumberStyle());
        QCOMPARE(ErrorOf(loaded), error.arg(root));
    }

    // The counterpart of the "deep" layout: a tree of exactly the permitted depth has to load.
    void deepestTreeLoads()
    {
        QTemporaryDir dir;
        QString folder = dir.path();
        WriteNode(folder, "Цель", {"К1", "К2"});
        // The loop adds MaxTreeDepth - 2 folders below the root, and the leaves of the last one
        // are the final level. With a limit of 16 that is 14 rounds, 15 folders in a chain and
        // leaves on level 16.
        for (int level = 2; level < MaxTreeDepth; ++level) {
            QFile::remove(folder + "/2.cry");
            folder += "/2";
            WriteNode(folder, "К2", {"К1", "К2"});
        }
        const auto loaded = LoadTree(dir.path(), TNumberStyle());
        QVERIFY2(loaded.Ok(), qPrintable(ErrorOf(loaded)));
        QCOMPARE(loaded.Value.Depth(), MaxTreeDepth);
    }

    // Each row checks only what it gives: an empty list of priorities skips their comparison, and
    // 0 for a25 skips that of the completed judgement.
    void missingJudgements_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<std::vector<double>>("priorities");
        QTest::addColumn<double>("a25");
        QTest::newRow("llsm") << int(TMissingMethod::Llsm)
                              << std::vector<double>{0.128173, 0.467629, 0.0767, 0.297195, 0.030303}
                              << 0.0;
        QTest::newRow("harker") << int(TMissingMethod::Harker)
                                << std::vector<double>{0.12672, 0.468871, 0.074656, 0.299785,
                                                       0.029967}
                                << 0.0;
        QTest::newRow("optimal") << int(TMissingMethod::Optimal) << std::vector<double>{}
                                 << 15.272512;
    }
    // Loads the incomplete matrix first inside a tree, then rearranges the same folder into a flat
    // one for the other loader.
    void missingJudgements()
    {
        // The incomplete matrix two levels down: the leaf's analysis is that of its completion.
        QFETCH(int, method);
        QFETCH(std::vector<double>, priorities);
        QFETCH(double, a25);
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(QDir(root).mkdir("2"));
        test::WriteMatrixFile(root + "/0.cry", Judged(2, "Цель", {"К1", "К2"}));
        // The complete leaves have order 5 as well, since all leaves must judge the same number of
        // objects.
        test::WriteMatrixFile(root + "/1.cry", Judged(5, "К1", {"A", "B", "C", "D", "E"}));
        test::WriteMatrixFile(root + "/2/0.cry", Judged(2, "К2", {"П1", "П2"}));
        test::WriteMatrixFile(root + "/2/1.cry", Saaty5Missing("П1"));
        test::WriteMatrixFile(root + "/2/2.cry", Judged(5, "П2", {"A", "B", "C", "D", "E"}));
        const auto loaded =
            LoadTree(root, TNumberStyle(), AlglibEigenSolver, TMissingMethod(method));
        QVERIFY2(loaded.Ok(), qPrintable(ErrorOf(loaded)));
        const TDecisionTree& tree = loaded.Value;
        // The first leaf of the second child, which is 2/1.cry.
        const TMatrixModel& leaf = tree.Root.Children[1].Children[0].Matrix;
        QVERIFY(leaf.Incomplete() && !tree.Root.Matrix.Incomplete());
        QCOMPARE(int(leaf.Completion->Method), method);
        // A missing judgement leaves both of its cells unknown: the field read as a question mark,
        // here a13, and the mirror cell, here a52.
        QVERIFY(!leaf.Known[0][2] && !leaf.Known[4][1] && leaf.Known[0][1]);
        // The field as read stays 0 and the completion is kept apart in Completed. There the given
        // 0.5 stands as 1/5 = 0.2.
        QCOMPARE(leaf.Fields[0][2], 0.0);
        // The completed cells are reciprocal; the known ones stay as read.
        QCOMPARE(leaf.Completed[0][1], 0.2);
        QVERIFY(std::fabs(leaf.Completed[0][2] * leaf.Completed[2][0] - 1) < 1e-12);
        // The completion method delivers weights of its own, which are compared here; the leaf's
        // priorities are checked separately below.
        for (size_t i = 0; i < priorities.size(); ++i)
            QVERIFY2(std::fabs(double(leaf.Completion->Weights[i]) - priorities[i]) < 6e-7,
                     qPrintable(QString::number(double(leaf.Completion->Weights[i]))));
        // The node's priorities are those of the completed matrix, as for any other.
        const TMatrixAnalysis completed = AnalyseMatrix(leaf.Completed, 5);
        QCOMPARE(leaf.Analysis.Priorities, completed.Priorities);
        if (a25 > 0)
            QVERIFY(std::fabs(leaf.Completed[1][4] - a25) < 6e-7);
        // The row is the object and the column the leaf: П1 is the second leaf after К1. The cast
        // to double and back is needed for an exact match, because the tree holds the priority
        // rounded to double.
        QCOMPARE(tree.LocalPriorities[0][1], (long double)(double(leaf.Analysis.Priorities[0])));

        // Without a method the field is refused as any other that is no number, by the tree
        // and by the Hierarchy command's loading alike.
        const QString refused = QStringLiteral("'    ?' is not a valid floating point value");
        QCOMPARE(ErrorOf(LoadTree(root, TNumberStyle())), refused);
        // Turns the tree into a flat folder of three criteria: the incomplete matrix moves up as
        // 3.cry, the sub-folder goes, and new matrices take the places 0 and 2. The moved file
        // keeps its goal П1 although the criterion is now К3; that does not stop the load.
        QFile::remove(root + "/2/0.cry");
        QVERIFY(QFile::rename(root + "/2/1.cry", root + "/3.cry"));
        QVERIFY(QDir(root + "/2").removeRecursively());
        test::WriteMatrixFile(root + "/2.cry", Judged(5, "К2", {"A", "B", "C", "D", "E"}));
        test::WriteMatrixFile(root + "/0.cry", Judged(3, "Цель", {"К1", "К2", "К3"}));
        QCOMPARE(ErrorOf(LoadHierarchy(root, TNumberStyle())), refused);
        const auto flat =
            LoadHierarchy(root, TNumberStyle(), AlglibEigenSolver, TMissingMethod(method));
        QVERIFY2(flat.Ok(), qPrintable(ErrorOf(flat)));
        QVERIFY(flat.Value.Root.Children[2].Matrix.Incomplete());
    }

    // With a23 = 3 as the only judgement, items 2 and 3 form one group and item 1 another, so no
    // completion can relate them.
    void disconnectedJudgementsNameTheFile()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        // Item 1 judged against nobody.
        const auto loaded = LoadWithK2FirstRow(root, "    1    ?    ?");
        QCOMPARE(ErrorOf(loaded), root + "/2.cry: Элементы 1 и 2, 3 не сравниваются между собой: "
                                         "добавьте суждение между группами");
        // The stored error must raise its own exception type again, not just carry the text, so
        // callers can catch this case separately.
        QVERIFY_THROWS_EXCEPTION(TDisconnectedJudgements, loaded.Error->Raise());
    }

    void consistentCompletionHasLambdaMaxN()
    {
        // a12 = 3, a23 = 3, a13 missing: the completion (a13 = 9) is consistent, and the
        // decomposition hands back lambda max 2.9999999999999996 for it.
        QTemporaryDir dir;
        const QString root = dir.path();
        const auto loaded = LoadWithK2FirstRow(root, "    1    3    ?");
        QVERIFY2(loaded.Ok(), qPrintable(ErrorOf(loaded)));
        // The second child is К2, whose matrix was completed.
        const TMatrixAnalysis& analysis = loaded.Value.Root.Children[1].Matrix.Analysis;
        // Exactly: QCOMPARE's fuzzy comparison would let the ulps below 3 pass.
        QVERIFY(analysis.LambdaMax == 3);
        // The index is (lambda max - n) / (n - 1), so with the raw value it would be a tiny
        // negative number. Both zeros depend on lambda max being exactly 3.
        QVERIFY(analysis.ConsistencyIndex == 0);
        QVERIFY(analysis.ConsistencyRatio.value() == 0);
    }

    // An order 1 matrix at the root is valid for a tree; the depth must count its single child and
    // the leaves below that.
    void singleCriterionTreeHasItsDepth()
    {
        // The goal with one criterion, a node of two leaves: three levels, as computed.
        QTemporaryDir dir;
        const QString root = dir.path();
        test::WriteMatrixFile(root + "/0.cry", Judged(1, "Цель", {"К1"}));
        WriteNode(root + "/1", "К1", {"П1", "П2"});
        const auto loaded = LoadTree(root, TNumberStyle());
        QVERIFY2(loaded.Ok(), qPrintable(ErrorOf(loaded)));
        QCOMPARE(loaded.Value.Depth(), 3);
        QCOMPARE(loaded.Value.Leaves().size(), size_t(2));
        // The same folder flat (one criterion, one leaf) is a tree of two levels; the
        // Hierarchy command leaves it unanalysed.
        QVERIFY(QDir(root + "/1").removeRecursively());
        // The folder 1 is replaced by a leaf of the same name, while the order 1 matrix of the
        // root stays.
        test::WriteMatrixFile(root + "/1.cry", Judged(3, "К1", Objects, 3));
        QCOMPARE(LoadTree(root, TNumberStyle()).Value.Depth(), 2);
        QCOMPARE(LoadHierarchy(root, TNumberStyle()).Value.Depth(), 0);
    }

    // Collects the three kinds of warning in one folder; none of them stops the load.
    void warnings()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        WriteNode(root, "Цель", {"К1", "К2", "К3"});
        test::WriteBytes(root + "/notes.txt", "x");
        // Misnumbered: the leaf of К3 stands second and that of К2 third.
        test::WriteMatrixFile(root + "/2.cry", Judged(3, "К3", Objects, 3));
        // This file keeps the goal К3, which is also the third name in the parent, so it is
        // reported only for naming D where the first leaf names C.
        test::WriteMatrixFile(root + "/3.cry", Judged(3, "К3", {"A", "B", "D"}, 3));
        const auto loaded = LoadTree(root, TNumberStyle());
        QVERIFY2(loaded.Ok(), qPrintable(ErrorOf(loaded)));
        // The order of the list is part of the check: the skipped entry comes first although
        // notes.txt sorts after the matrices, then the differing goal, then the differing objects.
        QCOMPARE(
            loaded.Value.Warnings,
            (QStringList{root + "/notes.txt skipped: neither a .cry file nor a folder",
                         root + "/2.cry has the goal \"К3\", its parent names it \"К2\"",
                         root + "/3.cry names the objects otherwise than " + root + "/1.cry"}));
        // The names of the first leaf stand for the whole tree; those of the differing leaf are
        // not taken.
        QCOMPARE(loaded.Value.Objects, Objects);
        // Files alone, even one that is no matrix, do not count. After a folder is made, the path
        // of a file beside it is enough to find it.
        QVERIFY(!HoldsSubfolder(root));
        QVERIFY(QDir(root).mkdir("sub"));
        QVERIFY(HoldsSubfolder(root + "/1.cry"));
    }
};

// The tests need no window, so the main function creates only a core application and runs without
// a display.
QTEST_GUILESS_MAIN(TestTreeLoading)
#include "tst_treeloading.moc"
