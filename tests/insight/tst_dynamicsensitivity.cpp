// SPDX-License-Identifier: MIT
// Dynamic sensitivity and head to head: a two-criteria, two-object problem worked by hand,
// the moved weights' rule and its errors, the crossings against the one-way analysis and the
// synthesis recomputed at them, and a tree's goal against the tree's own synthesis.
#include "kelm/analysis/Arithmetic.h"
#include "kelm/insight/DynamicSensitivity.h"
#include "kelm/insight/DynamicSensitivityReport.h"
#include "kelm/insight/HeadToHead.h"
#include "kelm/insight/Sensitivity.h"
#include "kelm/model/TreeLoading.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>

using namespace kelm;

namespace
{

using Matrix = std::vector<std::vector<long double>>;
using Weights = std::vector<long double>;

/// W = (1/2, 1/2); under criterion 1 the objects have 3/4 and 1/4, under criterion 2 1/5 and
/// 4/5. P = (0.475, 0.525); with W_1 = x, P_1 = 0.2 + 0.55 x and P_2 = 0.8 - 0.55 x, which
/// cross at x = 6/11.
TWeightProblem Worked()
{
    TWeightProblem problem;
    problem.Goal = QStringLiteral("Выбор");
    problem.Criteria = {QStringLiteral("Цена"), QStringLiteral("Качество")};
    problem.Objects = {QStringLiteral("Альфа"), QStringLiteral("Бета")};
    problem.Weights = {0.5L, 0.5L};
    // Local is indexed by object first and criterion second, so each inner list is one object's
    // row. It is the columns that sum to 1: 0.75 + 0.25 and 0.2 + 0.8.
    problem.Local = {{0.75L, 0.2L}, {0.25L, 0.8L}};
    return problem;
}

/// A random problem of criteria x objects with normalised weights and columns.
TWeightProblem Random(unsigned seed, int criteria, int objects)
{
    // The seed fixes the problem for a given standard library, but uniform_real_distribution may
    // produce other values on another one. Tests using this must check relations between results,
    // not literal numbers.
    std::mt19937 random(seed);
    // The lower bound of 0.05 keeps every drawn value positive, so the sum divided by below can't
    // be zero and no weight or local priority comes out as 0.
    std::uniform_real_distribution<double> value(0.05, 1.0);
    const auto normalised = [&](int size) {
        Weights values(static_cast<size_t>(size));
        long double sum = 0;
        for (long double& v : values)
            sum += v = value(random);
        for (long double& v : values)
            v /= sum;
        return values;
    };
    TWeightProblem problem;
    problem.Weights = normalised(criteria);
    problem.Local.assign(size_t(objects), Weights(size_t(criteria)));
    for (int c = 0; c < criteria; ++c) {
        // Each column is normalised over the objects and then written down the rows, because Local
        // stores a row per object. Normalising the rows instead would leave the overall priorities
        // not summing to 1.
        const Weights column = normalised(objects);
        for (int i = 0; i < objects; ++i)
            problem.Local[size_t(i)][size_t(c)] = column[size_t(i)];
    }
    return problem;
}

// The tolerance is absolute, which suits priorities and weights between 0 and 1. A NaN on either
// side makes the comparison false, so it fails the check.
bool Near(long double a, long double b, long double tolerance = 1e-15L)
{
    return std::fabs(a - b) <= tolerance;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class DynamicSensitivityTest : public QObject
{
    Q_OBJECT

private slots:
    void workedProblemByHand()
    {
        // Criteria and objects are numbered from 1 in arguments and results, while the vectors are
        // indexed from 0. Here W_1 goes from 0.5 to 0.7, so P_1 = 0.2 + 0.55 * 0.7 = 0.585 and P_2
        // = 0.415.
        const TWhatIf moved = WhatIf(Worked(), 1, 0.7L);
        QVERIFY(Near(moved.After.Weights[0], 0.7L) && Near(moved.After.Weights[1], 0.3L));
        QVERIFY(Near(moved.Before.Overall[0], 0.475L) && Near(moved.Before.Overall[1], 0.525L));
        QVERIFY(Near(moved.After.Overall[0], 0.585L) && Near(moved.After.Overall[1], 0.415L));
        // Ranking holds object numbers with the leader first: 0.525 beats 0.475, so object 2 leads
        // before the move. The move passes 6/11, which is why the order is reversed afterwards.
        QCOMPARE(moved.Before.Ranking, std::vector<int>({2, 1}));
        QCOMPARE(moved.After.Ranking, std::vector<int>({1, 2}));
        QCOMPARE(moved.After.Ranks, std::vector<int>({1, 2}));
        QVERIFY(!moved.EqualShares);
        QCOMPARE(moved.Crossings.size(), size_t(1));
        QVERIFY(Near(moved.Crossings[0].X, 6.0L / 11));
        // P_1 rises with W_1 and P_2 falls, so object 1 is the one ahead above the crossing.
        QCOMPARE(moved.Crossings[0].AheadAbove, 1);

        const THeadToHead versus = HeadToHead(Worked().Weights, Worked().Local, 1, 2);
        // A contribution is the criterion's weight times the gap between the two local priorities:
        // 0.5 * (0.75 - 0.25) = 0.25, and 0.5 * (0.2 - 0.8) = -0.3 for the second. Their sum,
        // -0.05, equals 0.475 - 0.525, and its negative sign puts object 2 ahead.
        QVERIFY(Near(versus.Rows[0].Contribution, 0.25L));
        QVERIFY(Near(versus.Rows[1].Contribution, -0.3L));
        QCOMPARE(versus.Rows[0].Favours, 1);
        QCOMPARE(versus.Rows[1].Favours, 2);
        QVERIFY(Near(versus.Difference, -0.05L));
        QCOMPARE(versus.Ahead, 2);

        // 6/11 is 0.5454..., which two decimals round to 0.55; the number style supplies the
        // decimal comma.
        QCOMPARE(CrossingSentence(moved.Crossings[0], 1, TNumberStyle(','), 2),
                 QStringLiteral("при весе К.1 = 0,55 O.1 и O.2 меняются местами"));
    }

    void movedWeights_data()
    {
        // The column names and types must match the QFETCH calls in movedWeights, which look them
        // up by name at run time.
        QTest::addColumn<Weights>("weights");
        QTest::addColumn<int>("criterion");
        QTest::addColumn<double>("x");
        QTest::addColumn<Weights>("expected");
        // The others shrink from a total of 0.5 to 0.2, a factor of 0.4, so 0.3 becomes 0.12 and
        // 0.2 becomes 0.08.
        QTest::newRow("others keep their proportions")
            << Weights{0.5L, 0.3L, 0.2L} << 1 << 0.8 << Weights{0.8L, 0.12L, 0.08L};
        // Here the others grow to fill the whole: 1 / 0.8 = 1.25, giving 0.625 and 0.375.
        QTest::newRow("to zero") << Weights{0.5L, 0.3L, 0.2L} << 3 << 0.0
                                 << Weights{0.625L, 0.375L, 0.0L};
        QTest::newRow("to one") << Weights{0.5L, 0.3L, 0.2L} << 2 << 1.0
                                << Weights{0.0L, 1.0L, 0.0L};
        // The others sum to 0, so there are no proportions to keep and scaling would divide by
        // zero. The remaining 0.6 is split evenly, 0.3 each.
        QTest::newRow("a weight of 1: the others share equally")
            << Weights{1.0L, 0.0L, 0.0L} << 1 << 0.4 << Weights{0.4L, 0.3L, 0.3L};
        QTest::newRow("a weight of 0 raised")
            << Weights{0.0L, 0.25L, 0.75L} << 1 << 0.2 << Weights{0.2L, 0.2L, 0.6L};
    }
    void movedWeights()
    {
        QFETCH(Weights, weights);
        QFETCH(int, criterion);
        QFETCH(double, x);
        QFETCH(Weights, expected);
        const Weights moved = MovedWeights(weights, criterion, x);
        // The sizes are compared first because the loop indexes expected by positions of moved; a
        // failed QCOMPARE leaves the slot.
        QCOMPARE(moved.size(), expected.size());
        long double sum = 0;
        for (size_t j = 0; j < moved.size(); ++j) {
            // x arrives as a double, so 0.8 differs slightly from 0.8L, by less than the
            // tolerance. The message names the index of the weight that is off.
            QVERIFY2(Near(moved[j], expected[j]), qPrintable(QString::number(j)));
            sum += moved[j];
        }
        QVERIFY(Near(sum, 1));
        // The weight's own value gives the weights back unchanged, bit for bit.
        QCOMPARE(MovedWeights(weights, criterion, weights[size_t(criterion - 1)]), weights);
    }

    void movedWeightsRefusesWhatCannotBe_data()
    {
        QTest::addColumn<Weights>("weights");
        QTest::addColumn<int>("criterion");
        QTest::addColumn<double>("x");
        const Weights three{0.5L, 0.3L, 0.2L};
        QTest::newRow("below 0") << three << 1 << -0.01;
        QTest::newRow("above 1") << three << 1 << 1.01;
        // NaN compares false with everything, so a check written as x < 0 or x > 1 would let it
        // through; this row requires it to be refused too.
        QTest::newRow("not a number") << three << 1 << std::nan("");
        QTest::newRow("criterion 0") << three << 0 << 0.5;
        QTest::newRow("criterion past the last") << three << 4 << 0.5;
        // Even x = 1, the weight it already has, is refused when there is no other criterion to
        // take up the rest.
        QTest::newRow("a single criterion") << Weights{1.0L} << 1 << 1.0;
    }
    void movedWeightsRefusesWhatCannotBe()
    {
        QFETCH(Weights, weights);
        QFETCH(int, criterion);
        QFETCH(double, x);
        try {
            MovedWeights(weights, criterion, x);
            QFAIL("no error");
        } catch (const std::exception& error) {
            // Every row expects the same text, whether x, the criterion number or the number of
            // criteria is at fault, so changing the message breaks all of them.
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Range check error"));
        }
    }

    /// The crossings are the one-way analysis's, and at each the synthesis under the moved
    /// weights puts the pair level, with the pair's order on either side as AheadAbove says.
    void crossingsAreTheOneWayAnalysis()
    {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            const TWeightProblem problem = Random(seed, 4, 5);
            // The one-way analysis takes the present overall priorities and ranking as input, so
            // the synthesis has to come first.
            const TWeightOutcome now = OutcomeUnder(problem.Weights, problem.Local);
            const TSensitivity oneWay =
                AnalyseSensitivity(problem.Weights, problem.Local, now.Overall, now.Ranking);
            for (int k = 1; k <= 4; ++k) {
                const std::vector<TCrossing> crossings =
                    WeightCrossings(problem.Weights, problem.Local, k);
                const std::vector<TCrossing>& expected = oneWay.Criteria[size_t(k - 1)].Crossings;
                // The lists are compared position by position, so both functions must also return
                // their crossings in the same order.
                QCOMPARE(crossings.size(), expected.size());
                for (size_t c = 0; c < crossings.size(); ++c) {
                    const TCrossing& crossing = crossings[c];
                    QVERIFY(Near(crossing.X, expected[c].X, 1e-12L));
                    QCOMPARE(crossing.I, expected[c].I);
                    QCOMPARE(crossing.J, expected[c].J);
                    QCOMPARE(crossing.AheadAbove, expected[c].AheadAbove);
                    // The gap P_I - P_J comes from a full synthesis under the moved weights, not
                    // from the crossing's own line equations, which makes it an independent check
                    // of X.
                    const auto gap = [&](long double x) {
                        // A crossing close to 1 plus the 1e-6 step can exceed 1, which
                        // MovedWeights refuses with an error, hence the clamp.
                        const Weights w =
                            MovedWeights(problem.Weights, k, std::clamp(x, 0.0L, 1.0L));
                        const Weights p = OutcomeUnder(w, problem.Local).Overall;
                        return p[size_t(crossing.I - 1)] - p[size_t(crossing.J - 1)];
                    };
                    QVERIFY(Near(gap(crossing.X), 0, 1e-12L));
                    // A crossing at exactly 1 has nothing above it: the clamp would bring the step
                    // back to the crossing, where the sign of the gap is only rounding. The order
                    // is therefore compared only for X below 1.
                    const long double above = gap(crossing.X + 1e-6L);
                    if (crossing.X < 1)
                        QCOMPARE(above > 0, crossing.AheadAbove == crossing.I);
                }
                // The lines of the one-way chart are the synthesis under the moved weights.
                const Weights at =
                    OutcomeUnder(MovedWeights(problem.Weights, k, 0.3L), problem.Local).Overall;
                const Weights line = OverallAt(oneWay.Criteria[size_t(k - 1)], 0.3L);
                for (size_t i = 0; i < at.size(); ++i)
                    QVERIFY(Near(at[i], line[i], 1e-15L));
            }
        }
    }

    void crossingsOfAWeightOfOne()
    {
        // W_1 = 1: the others share 1 - x equally, so the lines run to the mean of their
        // local priorities at x = 0: P_1 = 0.1 + 0.6 x and P_2 = 0.9 - 0.6 x cross at 2/3.
        const Matrix local{{0.7L, 0.1L, 0.1L}, {0.3L, 0.9L, 0.9L}};
        // Setting 0.1 + 0.6 x = 0.9 - 0.6 x gives x = 0.8 / 1.2 = 2/3.
        const std::vector<TCrossing> crossings = WeightCrossings({1.0L, 0.0L, 0.0L}, local, 1);
        QCOMPARE(crossings.size(), size_t(1));
        QVERIFY(Near(crossings[0].X, 2.0L / 3));
        // With a single criterion there is no weight to move, and the answer is an empty list,
        // unlike MovedWeights, which throws for the same input.
        QVERIFY(WeightCrossings({1.0L}, {{1.0L}, {1.0L}}, 1).empty());
    }

    void headToHeadSumsToTheDifference()
    {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            const TWeightProblem problem = Random(seed, 5, 4);
            const Weights overall = OutcomeUnder(problem.Weights, problem.Local).Overall;
            // Object 3 is A and object 1 is B, so every difference is taken as 3 minus 1. Numbers
            // other than 1 and 2 in order also show that Favours holds the object's number, not
            // its place in the pair.
            const THeadToHead versus = HeadToHead(problem.Weights, problem.Local, 3, 1);
            long double sum = 0;
            for (const THeadToHeadRow& row : versus.Rows) {
                const long double gap = row.LocalA - row.LocalB;
                QCOMPARE(row.Favours, gap > 0 ? 3 : gap < 0 ? 1 : 0);
                sum += row.Contribution;
            }
            QVERIFY(Near(versus.Difference, overall[2] - overall[0]));
            // The overall priorities are weighted sums of the local ones, so the weighted gaps
            // must add up to the overall gap.
            QVERIFY(Near(sum, versus.Difference));
            QVERIFY(Near(versus.OverallA, overall[2]) && Near(versus.OverallB, overall[0]));
        }
        // An object against itself: nothing favours either.
        const THeadToHead self = HeadToHead(Worked().Weights, Worked().Local, 2, 2);
        // Objects are numbered from 1, which leaves 0 free to mean neither; the JSON writes that
        // case as null instead of 0.
        QCOMPARE(self.Ahead, 0);
        QCOMPARE(self.Rows[0].Favours, 0);
        QCOMPARE(QString::fromStdString(HeadToHeadJson(Worked(), self, std::nullopt))
                     .contains(QStringLiteral("\"ahead\": null")),
                 true);
        // Object numbers outside 1 to 2 throw on both sides: 3 is past the last object and 0 is
        // before the first.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 HeadToHead(Worked().Weights, Worked().Local, 1, 3));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 HeadToHead(Worked().Weights, Worked().Local, 0, 1));
    }

    /// At the goal of a tree of depth 3 the criteria are the goal's children, and the
    /// problem's synthesis is the tree's.
    void treeGoalIsTheTreeSynthesis()
    {
        // The directory is deleted when this object goes out of scope, so it has to stay alive
        // while the tree is loaded from it.
        QTemporaryDir dir;
        const QString deep = test::EncodeSampleFolder(dir.path(), QStringLiteral("CarDeep"));
        QVERIFY(!deep.isEmpty());
        const TDecisionTree tree = LoadTree(deep, TNumberStyle('.')).Get();
        // This guards the sample itself: with a shallower tree the goal's children would have no
        // further criteria beneath them, and the comparison would say nothing about deeper levels.
        QVERIFY(tree.Depth() > 2);
        const TWeightProblem problem = WeightProblemOf(tree);
        // QCOMPARE needs both sides to have the same type, hence the cast of the standard
        // container's size to Qt's signed one.
        QCOMPARE(problem.Criteria.size(), qsizetype(tree.Root.Children.size()));
        const TWeightOutcome outcome = OutcomeUnder(problem.Weights, problem.Local);
        // Priorities are matched by position, so the problem must list its objects in the tree's
        // order.
        for (size_t i = 0; i < outcome.Overall.size(); ++i)
            QVERIFY(Near(outcome.Overall[i], tree.Overall[i], 1e-12L));
        QCOMPARE(outcome.Ranking, tree.Ranking);
    }
};

// The test needs no GUI, so it runs on a QCoreApplication. The class is declared in a source file,
// so the moc output has to be included after it.
QTEST_GUILESS_MAIN(DynamicSensitivityTest)
#include "tst_dynamicsensitivity.moc"
