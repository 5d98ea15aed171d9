// SPDX-License-Identifier: MIT
// The synthesis modes, the copy test and the sensitivity at a node of a decision tree: the
// worked figures of the depth-3 Car, the flat Car and Belton & Gear's example, and the node
// crossings checked by recomputing the whole synthesis at every reported point.
#include "kelm/analysis/Arithmetic.h"
#include "kelm/data/Completion.h"
#include "kelm/insight/CopyTest.h"
#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/insight/Sensitivity.h"
#include "kelm/insight/TreeSensitivity.h"
#include "kelm/insight/TreeSynthesis.h"

#include <QTest>

#include <atomic>
#include <cmath>
#include <random>

using namespace kelm;

namespace
{

using Values = std::vector<long double>;

/// A matrix as a file holds it (upper triangle, the fractions as k/10), completed.
TReal2DArray Completed(TReal2DArray raw)
{
    // The parameter is a copy, so it can be completed in place and returned. The zeros that the
    // matrices below hold under the diagonal are placeholders for this call to fill.
    CompleteJudgementMatrix(raw, int(raw.size()));
    return raw;
}

/// The priorities of a completed matrix rounded to doubles, as the tree keeps them.
Values PrioritiesOf(const TReal2DArray& completed)
{
    // The element type stays long double, but the values carry double precision. Tests that
    // compare without a tolerance read their inputs from these vectors, so both sides start from
    // the same rounded numbers.
    Values p;
    for (const long double v : AnalyseMatrix(completed, int(completed.size())).Priorities)
        p.push_back(ToDouble(v));
    return p;
}

/// A consistent matrix a_ij = v_i / v_j.
TReal2DArray Consistent(const std::vector<double>& v)
{
    // All cells are filled here, both triangles included, so no completion is needed. For v = {1,
    // 9, 1} the second row is 9, 1, 9 and the priorities are 1/11, 9/11, 1/11.
    TReal2DArray m(v.size(), TReal1DArray(v.size()));
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = 0; j < v.size(); ++j)
            m[i][j] = v[i] / v[j];
    return m;
}

// An inner node: the matrix compares its children, so its order must equal their number, and
// Weights[k] belongs to Children[k]. The priorities stay empty, as objects are judged at the
// leaves.
TWeightTree Node(const TReal2DArray& completed, std::vector<TWeightTree> children)
{
    TWeightTree node;
    node.Weights = PrioritiesOf(completed);
    node.Children = std::move(children);
    return node;
}

// Makes the leaf and appends its matrix in one call, so the matrices stand in the order in which
// the leaves are made. Callers must build leaves in tree order, since the tests pair a matrix with
// its leaf by position.
TWeightTree Leaf(const TReal2DArray& completed, std::vector<TReal2DArray>& matrices)
{
    TWeightTree leaf;
    leaf.Priorities = PrioritiesOf(completed);
    matrices.push_back(completed);
    return leaf;
}

// The weights that come out are 0.539615, 0.296961 and 0.163424. The order of the rows is the
// order in which Car() adds the criteria.
const TReal2DArray CarCriteria = Completed({{1, 2, 3}, {0, 1, 2}, {0, 0, 1}});
const TReal2DArray CarPrice =
    Completed({{1, 3, 5, 2}, {0, 1, 2, 0.2}, {0, 0, 1, 0.3}, {0, 0, 0, 1}});
const TReal2DArray CarReliability =
    Completed({{1, 0.3, 0.4, 0.2}, {0, 1, 0.2, 2}, {0, 0, 1, 2}, {0, 0, 0, 1}});
const TReal2DArray CarComfort =
    Completed({{1, 2, 0.2, 3}, {0, 1, 0.2, 2}, {0, 0, 1, 5}, {0, 0, 0, 1}});
const TReal2DArray CarSuspension =
    Completed({{1, 0.3, 2, 0.2}, {0, 1, 3, 0.5}, {0, 0, 1, 0.4}, {0, 0, 0, 1}});

/// The Car sample: Цена, Надёжность, Комфорт; with deep, Комфорт a node of Салон (judged as
/// Комфорт) 3 : 1 Подвеска.
TCopyTestInput Car(bool deep)
{
    TCopyTestInput input;
    // A reference into the result, so that Leaf() puts its matrices straight into
    // input.LeafMatrices: four for the deep tree, three for the flat one.
    std::vector<TReal2DArray>& m = input.LeafMatrices;
    std::vector<TWeightTree> criteria;
    criteria.push_back(Leaf(CarPrice, m));
    criteria.push_back(Leaf(CarReliability, m));
    if (deep) {
        std::vector<TWeightTree> comfort;
        comfort.push_back(Leaf(CarComfort, m));
        comfort.push_back(Leaf(CarSuspension, m));
        // The 3 : 1 judgement gives weights 0.75 and 0.25. The matrix of this node is not added to
        // LeafMatrices, which holds just those that compare objects.
        criteria.push_back(Node(Completed({{1, 3}, {0, 1}}), std::move(comfort)));
    } else {
        criteria.push_back(Leaf(CarComfort, m));
    }
    input.Tree = Node(CarCriteria, std::move(criteria));
    return input;
}

/// Belton & Gear: three criteria of equal weight; A, B, C under C1 1 : 9 : 1, under C2
/// 9 : 1 : 1, under C3 8 : 9 : 1.
TCopyTestInput BeltonGear()
{
    TCopyTestInput input;
    std::vector<TWeightTree> criteria;
    // Under equal weights the distributive score of B is (9/11 + 1/11 + 9/18) / 3 = 0.469697 and
    // that of A is (1/11 + 9/11 + 8/18) / 3 = 0.451178, so B leads until a copy of it is added.
    for (const std::vector<double>& v :
         {std::vector<double>{1, 9, 1}, std::vector<double>{9, 1, 1}, std::vector<double>{8, 9, 1}})
        criteria.push_back(Leaf(Consistent(v), input.LeafMatrices));
    input.Tree = Node(Consistent({1, 1, 1}), std::move(criteria));
    return input;
}

// A failed check here returns from this helper, not from the test that called it: the test is
// marked as failed but runs on. The size check comes first because the loop indexes both vectors.
// The negated <= makes a NaN fail as well.
void CompareValues(const Values& actual, const std::vector<double>& expected, double tolerance)
{
    QCOMPARE(actual.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
        if (!(std::fabs(double(actual[k]) - expected[k]) <= tolerance))
            QFAIL(qPrintable(QStringLiteral("value %1: %2, expected %3")
                                 .arg(k)
                                 .arg(double(actual[k]), 0, 'g', 17)
                                 .arg(expected[k], 0, 'g', 17)));
}

/// A random tree of the depth given: every node of 2 to 4 children, leaves of objects
/// objects, random reciprocal judgements from the Saaty scale.
TWeightTree RandomTree(std::mt19937& random, int depth, int objects)
{
    // Fills the upper triangle with a scale value or, on the other outcome of side, its
    // reciprocal, and mirrors it: 4 at (i, j) puts 1/4 at (j, i). The pairs are drawn
    // independently, so a matrix of three or more items is in general not consistent.
    const auto matrix = [&](int n) {
        static const double scale[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::uniform_int_distribution<int> pick(0, 8), side(0, 1);
        TReal2DArray m(size_t(n), TReal1DArray(size_t(n), 1.0));
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                const double v = scale[pick(random)];
                m[size_t(i)][size_t(j)] = side(random) ? v : 1 / v;
                m[size_t(j)][size_t(i)] = 1 / m[size_t(i)][size_t(j)];
            }
        return m;
    };
    TWeightTree node;
    // Depth counts the leaf level, so depth 2 is a goal with leaves right below it. The recursion
    // ends at exactly 1, hence the first call must pass 1 or more.
    if (depth == 1) {
        node.Priorities = PrioritiesOf(matrix(objects));
        return node;
    }
    // The draws come in a fixed order: number of children, their judgements, then the subtrees
    // from left to right. Changing that order changes the tree a seed stands for. The
    // distributions are implementation-defined, so another standard library may build other trees
    // from the same seed.
    const int children = std::uniform_int_distribution<int>(2, 4)(random);
    node.Weights = PrioritiesOf(matrix(children));
    for (int k = 0; k < children; ++k)
        node.Children.push_back(RandomTree(random, depth - 1, objects));
    return node;
}

/// Every node's path, the goal first, depth first.
void NodePaths(const TWeightTree& node, std::vector<int>& path, std::vector<std::vector<int>>& out)
{
    // A leaf has no child weights to vary, so it gets no path. For the deep Car the result is {}
    // and {3}.
    if (node.Leaf())
        return;
    out.push_back(path);
    for (size_t k = 0; k < node.Children.size(); ++k) {
        // Path elements are child numbers from 1, as AnalyseNodeSensitivity takes them. The one
        // path vector is shared by the whole walk, so the push must be undone before the next
        // child.
        path.push_back(int(k + 1));
        NodePaths(node.Children[k], path, out);
        path.pop_back();
    }
}

} // namespace

// The slots check the synthesis in three ways: against worked figures, against the flat
// hierarchy's own functions, and by recomputing scores at changed weights. Qt Test runs a slot
// once for each row that its _data companion adds.
class TreeSynthesisTest : public QObject
{
    Q_OBJECT

private slots:
    void modes_data()
    {
        // The example is 0 for the deep Car, 1 for the flat Car and 2 for Belton & Gear;
        // copyTest_data uses the same numbers. The mode travels as an int and is cast back in the
        // test.
        QTest::addColumn<int>("example");
        QTest::addColumn<int>("mode");
        QTest::addColumn<std::vector<double>>("overall");
        QTest::addColumn<std::vector<int>>("ranking");
        const int distributive = int(TSynthesisMode::Distributive);
        const int ideal = int(TSynthesisMode::Ideal);
        const int multiplicative = int(TSynthesisMode::Multiplicative);
        // A ranking lists object numbers from 1, best first: 0.329855, 0.235285, 0.233505,
        // 0.201354 are objects 1, 3, 4, 2.
        QTest::newRow("deep Car, distributive")
            << 0 << distributive << std::vector<double>{0.329855, 0.201354, 0.235285, 0.233505}
            << std::vector<int>{1, 3, 4, 2};
        QTest::newRow("deep Car, ideal")
            << 0 << ideal << std::vector<double>{0.322699, 0.203732, 0.243978, 0.229592}
            << std::vector<int>{1, 3, 4, 2};
        QTest::newRow("deep Car, multiplicative")
            << 0 << multiplicative << std::vector<double>{0.314343, 0.228059, 0.202908, 0.254689}
            << std::vector<int>{1, 4, 2, 3};
        QTest::newRow("flat Car, multiplicative")
            << 1 << multiplicative << std::vector<double>{0.321799, 0.22501, 0.216858, 0.236333}
            << std::vector<int>{1, 4, 2, 3};
        QTest::newRow("Belton & Gear, distributive")
            << 2 << distributive << std::vector<double>{0.451178, 0.469697, 0.079125}
            << std::vector<int>{2, 1, 3};
        // The ideal mode divides each leaf's priorities by the largest. A gets 1/9 + 1 + 8/9 = 2,
        // B gets 1 + 1/9 + 1 = 19/9 and C gets 3/9; divided by their sum 40/9, these are 0.45,
        // 0.475 and 0.075.
        QTest::newRow("Belton & Gear, ideal")
            << 2 << ideal << std::vector<double>{0.45, 0.475, 0.075} << std::vector<int>{2, 1, 3};
        // Here the scores are weighted geometric means: the cube roots of 1·9·8 = 72, 9·1·9 = 81
        // and 1 are 4.1602, 4.3267 and 1, and dividing by their sum gives the figures expected.
        QTest::newRow("Belton & Gear, multiplicative")
            << 2 << multiplicative << std::vector<double>{0.438516, 0.456075, 0.105408}
            << std::vector<int>{2, 1, 3};
    }

    void modes()
    {
        QFETCH(int, example);
        QFETCH(int, mode);
        QFETCH(std::vector<double>, overall);
        QFETCH(std::vector<int>, ranking);
        const TCopyTestInput input = example == 2 ? BeltonGear() : Car(example == 0);
        const TModeSynthesis synthesis = Synthesise(input.Tree, TSynthesisMode(mode));
        // The expected figures are rounded to six decimals, which alone can put them off by 5e-7;
        // the tolerance is just above that.
        CompareValues(synthesis.Overall, overall, 6e-7);
        QCOMPARE(synthesis.Ranking, ranking);
        long double sum = 0;
        for (const long double p : synthesis.Overall)
            sum += p;
        // The sum is checked far more tightly than the single values, since normalisation does not
        // depend on the rounded figures.
        QVERIFY(std::fabs(sum - 1) < 1e-15L);
    }

    void globalWeightsOfTheDeepCar()
    {
        const TCopyTestInput input = Car(true);
        const std::vector<TLeafWeight> leaves = LeavesOf(input.Tree);
        Values weights;
        for (const TLeafWeight& leaf : leaves)
            weights.push_back(leaf.Weight);
        // A leaf's weight is the product of the weights on its path: 0.163424 · 0.75 = 0.122568
        // and 0.163424 · 0.25 = 0.040856. The last two therefore add up to the weight of their
        // node, checked next.
        CompareValues(weights, {0.539615, 0.296961, 0.122568, 0.040856}, 6e-7);
        CompareValues(Values{input.Tree.Weights[2]}, {0.163424}, 6e-7);
    }

    void flatTreeIsTheHierarchysSynthesis()
    {
        // The distributive mode of a depth-2 tree sums exactly as the hierarchy does.
        const TCopyTestInput input = Car(false);
        // Rows are objects and columns are criteria, the transpose of the tree, where each child
        // holds the priorities of all objects.
        std::vector<std::vector<long double>> local(4, Values(3));
        for (size_t k = 0; k < 3; ++k)
            for (size_t i = 0; i < 4; ++i)
                local[i][k] = input.Tree.Children[k].Priorities[i];
        const TModeSynthesis tree = Synthesise(input.Tree, TSynthesisMode::Distributive);
        // Compared without a tolerance, so the tree must add its products with the same rounding
        // as the hierarchy. Summing in another order could fail here.
        QCOMPARE(tree.Overall, Synthesise(local, input.Tree.Weights));
        QCOMPARE(tree.Scores, tree.Overall);
        QCOMPARE(tree.Ranking, (std::vector<int>{1, 3, 4, 2}));
        QCOMPARE(Synthesise(input.Tree, TSynthesisMode::Ideal).Ranking, tree.Ranking);
    }

    void modeDependence()
    {
        const auto all = [](const TWeightTree& tree) {
            std::vector<TModeSynthesis> modes;
            for (const TSynthesisMode mode : AllSynthesisModes)
                modes.push_back(Synthesise(tree, mode));
            return modes;
        };
        // Both Cars rank 1, 3, 4, 2 in the distributive and ideal modes but 1, 4, 2, 3 in the
        // multiplicative one. Belton & Gear gives 2, 1, 3 in all three.
        QVERIFY(ModeDependentRanking(all(Car(true).Tree)));
        QVERIFY(ModeDependentRanking(all(Car(false).Tree)));
        QVERIFY(!ModeDependentRanking(all(BeltonGear().Tree)));
        std::vector<TModeSynthesis> two = all(Car(false).Tree);
        // Drops the multiplicative mode, which comes last and is the one that disagrees; the two
        // left rank the flat Car alike.
        two.pop_back();
        QVERIFY(!ModeDependentRanking(two));
    }

    void copyTest_data()
    {
        QTest::addColumn<int>("example");
        QTest::addColumn<int>("copyOf");
        // The reversals of the distributive, ideal and multiplicative modes, as "i>j" pairs.
        QTest::addColumn<QStringList>("reversed");
        // "3>4" means that 3 was ahead of 4 before the copy was added and is behind it afterwards.
        // An empty string stands for no reversal in that mode.
        QTest::newRow("deep Car, copy of O.2") << 0 << 2 << QStringList{"3>4", "", ""};
        for (int j = 1; j <= 4; ++j)
            QTest::addRow("flat Car, copy of O.%d", j) << 1 << j << QStringList{"", "", ""};
        QTest::newRow("Belton & Gear, copy of B") << 2 << 2 << QStringList{"2>1", "", ""};
    }

    void copyTest()
    {
        QFETCH(int, example);
        QFETCH(int, copyOf);
        QFETCH(QStringList, reversed);
        const TCopyTestInput input = example == 2 ? BeltonGear() : Car(example == 0);
        const std::vector<TSynthesisMode> modes(std::begin(AllSynthesisModes),
                                                std::end(AllSynthesisModes));
        const std::vector<TCopyTestResult> results = RunCopyTest(input, modes);
        const int objects = ObjectCountOf(input.Tree);
        QCOMPARE(results.size(), size_t(objects) * 3);
        for (size_t m = 0; m < 3; ++m) {
            // Results are grouped by copied object, then by mode in the order passed in. The copy
            // of object 2 in the first mode is at (2 - 1) · 3 + 0 = 3, the index used at the end
            // of this test.
            const TCopyTestResult& result = results[size_t(copyOf - 1) * 3 + m];
            QCOMPARE(result.CopyOf, copyOf);
            QCOMPARE(result.Mode, modes[m]);
            QCOMPARE(result.OrderBefore, Synthesise(input.Tree, modes[m]).Ranking);
            // The order after the copy lists the original objects without the copy, so it can be
            // compared with the order before.
            QCOMPARE(int(result.OrderAfter.size()), objects);
            QStringList pairs;
            for (const auto& [i, j] : result.Reversed)
                pairs << QStringLiteral("%1>%2").arg(i).arg(j);
            QCOMPARE(pairs.join(QLatin1Char(',')), reversed[qsizetype(m)]);
        }
        if (example == 0 && copyOf == 2) {
            QCOMPARE(results[3].OrderBefore, (std::vector<int>{1, 3, 4, 2}));
            QCOMPARE(results[3].OrderAfter, (std::vector<int>{1, 4, 3, 2}));
        }
    }

    void copyTestStopsWhenCancelled()
    {
        const std::atomic<bool> cancel{true};
        // The flag is set before the call, so an empty result is expected instead of a partial
        // one. The solver is named just to reach the parameter after it.
        QVERIFY(RunCopyTest(Car(true), {TSynthesisMode::Distributive}, AlglibEigenSolver, &cancel)
                    .empty());
    }

    void copyOfBInBeltonGear()
    {
        // The copy splits B's share: 0.365432 0.288889 0.056790 0.288889 (A above B now).
        TCopyTestInput input = BeltonGear();
        // Criterion weights stay as they are; just the leaf priorities are recomputed from the
        // enlarged matrices. Under C1, 1 : 9 : 1 becomes 1 : 9 : 1 : 9, so A's score is (1/20 +
        // 9/12 + 8/27) / 3 = 0.365432. Indexing children by l works because this tree is flat.
        for (size_t l = 0; l < input.LeafMatrices.size(); ++l)
            input.Tree.Children[l].Priorities = PrioritiesOf(WithCopy(input.LeafMatrices[l], 2));
        CompareValues(Synthesise(input.Tree, TSynthesisMode::Distributive).Overall,
                      {0.365432, 0.288889, 0.056790, 0.288889}, 6e-7);
        const TReal2DArray copied = WithCopy(CarPrice, 3);
        QCOMPARE(copied.size(), size_t(5));
        // Index 4 is the copy and maps back to index 2, the third object. Its row and column must
        // repeat that object's, with 1 where the two meet.
        for (size_t r = 0; r < 5; ++r)
            for (size_t c = 0; c < 5; ++c)
                QCOMPARE(copied[r][c], CarPrice[r == 4 ? 2 : r][c == 4 ? 2 : c]);
    }

    void flatNodeSensitivityIsTodays()
    {
        const TCopyTestInput input = Car(false);
        // The empty path is the goal. In a flat tree its children are the criteria themselves, so
        // the result must equal that of AnalyseSensitivity, again without a tolerance.
        const TNodeSensitivity node =
            AnalyseNodeSensitivity(input.Tree, {}, TSynthesisMode::Distributive);
        std::vector<std::vector<long double>> local(4, Values(3));
        for (size_t k = 0; k < 3; ++k)
            for (size_t i = 0; i < 4; ++i)
                local[i][k] = input.Tree.Children[k].Priorities[i];
        const Values overall = Synthesise(local, input.Tree.Weights);
        const TSensitivity flat =
            AnalyseSensitivity(input.Tree.Weights, local, overall, RankOrder(overall));
        QCOMPARE(node.Local, local);
        QCOMPARE(node.Scores, overall);
        QCOMPARE(node.Analysis.Criteria.size(), flat.Criteria.size());
        for (size_t k = 0; k < flat.Criteria.size(); ++k) {
            const TCriterionSensitivity& a = node.Analysis.Criteria[k];
            const TCriterionSensitivity& b = flat.Criteria[k];
            QCOMPARE(a.Crossings.size(), b.Crossings.size());
            for (size_t c = 0; c < a.Crossings.size(); ++c)
                QCOMPARE(a.Crossings[c].X, b.Crossings[c].X);
            QCOMPARE(a.RankingStays->Lo, b.RankingStays->Lo);
            QCOMPARE(a.TopStays->Hi, b.TopStays->Hi);
            QCOMPARE(a.Reversals.size(), b.Reversals.size());
        }
        QCOMPARE(node.Analysis.Critical.PercentTop->Criterion, flat.Critical.PercentTop->Criterion);
    }

    void nodeCrossingsByBruteForce_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("mode");
        // Seeds 1 to 6 give depths 3, 4, 2, 3, 4, 2, so each depth comes up twice per mode. The
        // multiplicative mode is left out because the analysis at a node rejects it, as
        // nodeErrors() checks.
        for (int seed = 1; seed <= 6; ++seed)
            for (const TSynthesisMode mode : {TSynthesisMode::Distributive, TSynthesisMode::Ideal})
                QTest::addRow("seed %d, depth %d, %s", seed, 2 + seed % 3, SynthesisModeName(mode))
                    << seed << 2 + seed % 3 << int(mode);
    }

    void nodeCrossingsByBruteForce()
    {
        // At every reported x the pair's scores, recomputed from the changed weights, are
        // equal, and their order swaps just beyond; a pair whose order differs at 0 and 1
        // always has its crossing reported.
        QFETCH(int, seed);
        QFETCH(int, depth);
        QFETCH(int, mode);
        std::mt19937 random{unsigned(seed)};
        const int objects = 5;
        const TWeightTree tree = RandomTree(random, depth, objects);
        std::vector<std::vector<int>> paths;
        std::vector<int> path;
        NodePaths(tree, path, paths);
        int checked = 0;
        for (const std::vector<int>& at : paths) {
            const TNodeSensitivity node = AnalyseNodeSensitivity(tree, at, TSynthesisMode(mode));
            QCOMPARE(node.Path, at);
            for (const TCriterionSensitivity& child : node.Analysis.Criteria) {
                // Recomputes the scores of the whole tree with this child's weight set to x, a
                // route to the numbers that does not use the reported crossings.
                const auto scores = [&](long double x) {
                    return ScoresWithChildWeight(tree, at, child.Criterion, x,
                                                 TSynthesisMode(mode));
                };
                for (const TCrossing& crossing : child.Crossings) {
                    const Values there = scores(crossing.X);
                    const size_t i = size_t(crossing.I - 1), j = size_t(crossing.J - 1);
                    QVERIFY2(std::fabs(there[i] - there[j]) <= 1e-12L,
                             qPrintable(QString::number(double(there[i] - there[j]))));
                    // The step must be large enough for the swap to show beyond rounding and small
                    // enough not to run past another crossing of the pair. A side outside 0 to 1
                    // is skipped, as no weight lies there.
                    const long double step = 1e-7L;
                    const size_t ahead = size_t(crossing.AheadAbove - 1);
                    const size_t behind = ahead == i ? j : i;
                    if (crossing.X + step <= 1) {
                        const Values above = scores(crossing.X + step);
                        QVERIFY(above[ahead] > above[behind]);
                    }
                    if (crossing.X - step >= 0) {
                        const Values below = scores(crossing.X - step);
                        QVERIFY(below[ahead] < below[behind]);
                    }
                    ++checked;
                }
                const Values at0 = scores(0), at1 = scores(1);
                for (size_t i = 0; i < size_t(objects); ++i)
                    for (size_t j = i + 1; j < size_t(objects); ++j) {
                        // A negative product means that the pair's order differs at the two ends.
                        // A tie at either end gives zero and is skipped, since it demands no
                        // crossing in between. Crossings are matched with the lower object number
                        // as I.
                        if ((at0[i] - at0[j]) * (at1[i] - at1[j]) >= 0)
                            continue;
                        bool reported = false;
                        for (const TCrossing& crossing : child.Crossings)
                            reported =
                                reported || (crossing.I == int(i + 1) && crossing.J == int(j + 1));
                        QVERIFY(reported);
                    }
                // The current weight lies in both intervals, and the ranking's lies in the
                // top object's.
                QVERIFY(child.RankingStays->Lo <= child.Weight &&
                        child.Weight <= child.RankingStays->Hi);
                // While the whole ranking holds, its first object holds too, so the interval for
                // the top object can't be the narrower one.
                QVERIFY(child.TopStays->Lo <= child.RankingStays->Lo &&
                        child.RankingStays->Hi <= child.TopStays->Hi);
            }
        }
        // Without this the test would pass on a tree for which no crossing is reported at all.
        QVERIFY(checked > 0);
    }

    void nodeErrors()
    {
        const TWeightTree tree = Car(true).Tree;
        // Turns a thrown std::exception into true, so that several calls can be checked in one
        // test; an exception of another type would leave the lambda.
        const auto fails = [&](const std::vector<int>& path, TSynthesisMode mode) {
            try {
                AnalyseNodeSensitivity(tree, path, mode);
            } catch (const std::exception&) {
                return true;
            }
            return false;
        };
        // In the deep Car {1} is a leaf, {4} goes past the three criteria, and {} is a valid node
        // in a mode that is not supported. The last call, on the node {3}, shows that a valid
        // request gets through.
        QVERIFY(fails({1}, TSynthesisMode::Distributive));
        QVERIFY(fails({4}, TSynthesisMode::Distributive));
        QVERIFY(fails({}, TSynthesisMode::Multiplicative));
        QVERIFY(!fails({3}, TSynthesisMode::Ideal));
    }
};

// Supplies a main() without a GUI application. The moc output is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TreeSynthesisTest)
#include "tst_treesynthesis.moc"
