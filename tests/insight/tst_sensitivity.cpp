// SPDX-License-Identifier: MIT
// One-way sensitivity, rank reversals, critical criteria and the most critical judgement:
// the Car sample's worked figures, closed forms checked by recomputing the synthesis at every
// reported point, and the degenerate hierarchies.
#include "kelm/analysis/Arithmetic.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/Sensitivity.h"
#include "kelm/insight/SensitivityReport.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <random>

using namespace kelm;

namespace
{

using Matrix = std::vector<std::vector<long double>>;

/// The Car sample encoded into dir.
QString WriteCar(const QTemporaryDir& dir)
{
    // The files live only as long as the caller's QTemporaryDir, so the returned path must not be
    // used after it. A sample that cannot be opened ends the program through qFatal, because
    // QVERIFY cannot return from a function that yields a value.
    const QString source = test::SamplesDir() + QStringLiteral("/Car/");
    for (const QString& entry : QDir(source).entryList(QDir::Files)) {
        QFile file(source + entry);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(entry));
        QString name = entry;
        name.replace(QStringLiteral(".txt"), QStringLiteral(".cry"));
        test::WriteMatrixFile(dir.filePath(name), QString::fromUtf8(file.readAll()));
    }
    return dir.path();
}

/// Overall priorities of the objects, ranked as the ranking orders them: whether i is ahead
/// of j after the weights changed.
long double Gap(const Matrix& local, const std::vector<long double>& weights, int i, int j)
{
    // Objects are numbered from 1, hence the shift. A positive result means that i is ahead, a
    // negative one that j is, and zero that they are tied.
    const std::vector<long double> p = Synthesise(local, weights);
    return p[size_t(i - 1)] - p[size_t(j - 1)];
}

/// W_k := x, the others sharing 1 - x in their proportions.
std::vector<long double> OneWay(std::vector<long double> weights, int k, long double x)
{
    // Taken before the loop, which overwrites W_k. It must not be 0, so a criterion of weight 1
    // cannot be passed. For weights (0.5, 0.3, 0.2), k = 2 and x = 0.65, rest is 0.7 and the
    // others are halved: (0.25, 0.65, 0.1), again summing to 1.
    const long double rest = 1 - weights[size_t(k - 1)];
    for (size_t l = 0; l < weights.size(); ++l)
        weights[l] = l == size_t(k - 1) ? x : weights[l] * (1 - x) / rest;
    return weights;
}

struct Input {
    std::vector<long double> Weights;
    // One row per object and one column per criterion.
    Matrix Local;
    std::vector<long double> Overall;
    std::vector<int> Ranking;
};

Input Make(std::vector<long double> weights, Matrix local)
{
    // The order matters: the overall priorities need the weights and local priorities in place,
    // and the ranking needs the overall priorities. The ranking lists object numbers from 1, best
    // first, so it always agrees with the figures it is passed along with.
    Input input{std::move(weights), std::move(local), {}, {}};
    input.Overall = Synthesise(input.Local, input.Weights);
    input.Ranking = RankOrder(input.Overall);
    return input;
}

// Without options no curves are kept; tests that look at curves ask for them.
TSensitivity Analyse(const Input& input, TSensitivityOptions options = {})
{
    return AnalyseSensitivity(input.Weights, input.Local, input.Overall, input.Ranking, options);
}

/// Random positive columns summing to 1, and weights summing to 1.
Input Random(int criteria, int objects, unsigned seed)
{
    // A fixed seed repeats the same hierarchy on each run. The mapping done by the distribution
    // may differ between standard libraries, so tests on these inputs check properties and not
    // particular figures.
    std::mt19937 random(seed);
    // The lower bound keeps every share above 0. With two or more criteria no weight is then 0 or
    // 1, and OneWay can divide by the rest.
    std::uniform_real_distribution<double> share(0.01, 1.0);
    const auto normalised = [&](int n) {
        std::vector<long double> v(static_cast<size_t>(n));
        long double sum = 0;
        for (long double& x : v)
            sum += x = share(random);
        for (long double& x : v)
            x /= sum;
        return v;
    };
    // Weights are drawn first, then one column per criterion. Another order of draws would give
    // every seed a different hierarchy.
    std::vector<long double> weights = normalised(criteria);
    Matrix local(static_cast<size_t>(objects),
                 std::vector<long double>(static_cast<size_t>(criteria)));
    for (int k = 0; k < criteria; ++k) {
        // Normalised over the objects, so that each criterion's column sums to 1; the rows need
        // not.
        const std::vector<long double> column = normalised(objects);
        for (int i = 0; i < objects; ++i)
            local[size_t(i)][size_t(k)] = column[size_t(i)];
    }
    return Make(weights, local);
}

/// A hierarchy of the given figures, named as the writers need it.
THierarchy HierarchyOf(const Input& in, const QStringList& criteria)
{
    THierarchy h;
    // Set by hand, since nothing is loaded from files here. The caller must give one criterion
    // name per weight, which is not checked.
    h.Analysed = true;
    h.Goal = QStringLiteral("Цель");
    h.Criteria = criteria;
    for (size_t i = 1; i <= in.Overall.size(); ++i)
        h.Objects << QString::number(i);
    h.CriteriaWeights = in.Weights;
    h.LocalPriorities = in.Local;
    h.Overall = in.Overall;
    h.Ranking = in.Ranking;
    return h;
}

// Equal is how far from 0 a gap may lie and still count as a tie. Beyond is the step taken past a
// crossing, and the gap there is compared with plain 0. The step is far larger than the tolerance
// so that rounding does not decide the sign, but an interval narrower than it would upset the
// ranking checks.
constexpr long double Equal = 1e-12L;
constexpr long double Beyond = 1e-7L;

} // namespace

// The tests share no state: each builds its own hierarchy, so they can run singly or in another
// order. Results are held against fixed figures, against a fresh synthesis at changed weights, or
// against the exact text of the writers.
class SensitivityTest : public QObject
{
    Q_OBJECT

private slots:
    void carWorkedFigures()
    {
        QTemporaryDir dir;
        const THierarchy car = LoadHierarchy(WriteCar(dir), QLatin1Char('.'));
        const TSensitivity s = AnalyseSensitivity(car);
        // Half a unit of the fourth decimal place, as the figures below are rounded to four
        // places.
        const auto near = [](long double a, double b) { return std::fabs(a - b) < 5e-5; };

        QCOMPARE(s.Ranking, std::vector<int>({1, 3, 4, 2}));
        QCOMPARE(s.Top, 1);
        QVERIFY(near(s.Criteria[0].Weight, 0.5396) && near(s.Criteria[1].Weight, 0.2970) &&
                near(s.Criteria[2].Weight, 0.1634));
        QVERIFY(near(car.Overall[0], 0.3352) && near(car.Overall[1], 0.1990) &&
                near(car.Overall[2], 0.2503) && near(car.Overall[3], 0.2155));

        // O.1 stays first while w(Цена) >= 0.4134, w(Надёжность) <= 0.4382, w(Комфорт) <= 0.4426.
        QVERIFY(near(s.Criteria[0].TopStays->Lo, 0.4134));
        // No crossing bounds this side, so the interval runs to the end of the range.
        QCOMPARE(s.Criteria[0].TopStays->Hi, 1.0L);
        QCOMPARE(s.Criteria[1].TopStays->Lo, 0.0L);
        QVERIFY(near(s.Criteria[1].TopStays->Hi, 0.4382));
        QCOMPARE(s.Criteria[2].TopStays->Lo, 0.0L);
        QVERIFY(near(s.Criteria[2].TopStays->Hi, 0.4426));

        // Crossings come in ascending x, with the lower object number first in each pair. Four
        // objects make six pairs but only five cross: O.1 and O.4 keep their order at every weight
        // of this criterion.
        const std::vector<TCrossing>& price = s.Criteria[0].Crossings;
        const struct {
            double X;
            int I, J;
        } expected[] = {
            {0.2092, 1, 2}, {0.4134, 1, 3}, {0.4627, 2, 4}, {0.6128, 3, 4}, {0.7360, 2, 3}};
        // Compared before the loop, which indexes expected by the position in price; a mismatch
        // leaves the test here.
        QCOMPARE(price.size(), std::size(expected));
        for (size_t c = 0; c < price.size(); ++c) {
            QVERIFY2(near(price[c].X, expected[c].X), qPrintable(QString::number(c)));
            QCOMPARE(price[c].I, expected[c].I);
            QCOMPARE(price[c].J, expected[c].J);
        }
        // The ranking holds between the nearest crossings of any pair around W = 0.5396.
        QVERIFY(near(s.Criteria[0].RankingStays->Lo, 0.4627));
        QVERIFY(near(s.Criteria[0].RankingStays->Hi, 0.6128));

        const std::optional<TCriticalReversal>& critical = s.Critical.PercentTop;
        QVERIFY(critical);
        QCOMPARE(critical->Criterion, 1);
        QCOMPARE(critical->I, 1);
        QCOMPARE(critical->J, 3);
        // Delta is taken off this weight alone, and the weights are rescaled afterwards. 0.2152 /
        // 0.5396 gives the 39.88 percent, and (0.5396 - 0.2152) / (1 - 0.2152) = 0.3244 / 0.7848
        // gives the new weight 0.4134, the same point as the crossing of O.1 and O.3 above.
        QVERIFY(near(critical->Delta, 0.2152));
        QVERIFY(std::fabs(*critical->DeltaPercent - 39.88) < 5e-3);
        QVERIFY(near(*critical->NewWeight, 0.4134));
    }

    /// At every crossing and every delta the two objects' priorities are equal, and just
    /// beyond it their order is swapped; likewise tau and the stability intervals.
    void closedFormsAgreeWithTheSynthesis_data()
    {
        QTest::addColumn<int>("criteria");
        QTest::addColumn<int>("objects");
        QTest::addColumn<unsigned>("seed");
        // The u suffix matters: Qt Test insists that the streamed type is that of the column, and
        // seed is unsigned.
        QTest::newRow("3x4") << 3 << 4 << 1u;
        QTest::newRow("2x2") << 2 << 2 << 2u;
        QTest::newRow("5x7") << 5 << 7 << 3u;
        QTest::newRow("9x15") << 9 << 15 << 4u;
    }
    void closedFormsAgreeWithTheSynthesis()
    {
        QFETCH(int, criteria);
        QFETCH(int, objects);
        QFETCH(unsigned, seed);
        const Input in = Random(criteria, objects, seed);
        const TSensitivity s = Analyse(in);
        // Counts the crossings and reversals examined, so that the test cannot pass on empty
        // lists.
        int checked = 0;
        for (const TCriterionSensitivity& c : s.Criteria) {
            const int k = c.Criterion;
            for (const TCrossing& x : c.Crossings) {
                QVERIFY(std::fabs(Gap(in.Local, OneWay(in.Weights, k, x.X), x.I, x.J)) < Equal);
                // AheadAbove is the object that leads for weights above the crossing. Its gap to
                // the other one must be positive just above x and negative just below; a side that
                // would leave [0, 1] is skipped.
                const int behind = x.AheadAbove == x.I ? x.J : x.I;
                if (x.X + Beyond <= 1)
                    QVERIFY(Gap(in.Local, OneWay(in.Weights, k, x.X + Beyond), x.AheadAbove,
                                behind) > 0);
                if (x.X - Beyond >= 0)
                    QVERIFY(Gap(in.Local, OneWay(in.Weights, k, x.X - Beyond), x.AheadAbove,
                                behind) < 0);
                ++checked;
            }
            for (const TReversal& r : c.Reversals) {
                if (!r.Delta)
                    continue;
                // Starts from the original weights for each reversal. The others are not rescaled,
                // so these no longer sum to 1, which does not matter for a tie: a common factor
                // leaves a zero gap at zero.
                std::vector<long double> w = in.Weights;
                w[size_t(k - 1)] -= *r.Delta;
                QVERIFY(std::fabs(Gap(in.Local, w, r.I, r.J)) < Equal);
                w[size_t(k - 1)] -= *r.Delta > 0 ? Beyond : -Beyond;
                QVERIFY(Gap(in.Local, w, r.I, r.J) < 0);
                if (r.NewWeight)
                    QVERIFY(std::fabs(Gap(in.Local, OneWay(in.Weights, k, *r.NewWeight), r.I,
                                          r.J)) < Equal);
                // A weight can lose no more than it has. A negative Delta raises the weight and is
                // feasible at any size.
                QCOMPARE(r.Feasible, *r.Delta <= c.Weight);
                // x* and its change are shown only where x* = (W_k - Delta)/(1 - Delta) lies
                // in [0, 1]: on a feasible row.
                if (*r.Delta != 1) {
                    // With W = 0.3 and Delta = 0.5, x = -0.2 / 0.5 = -0.4, so nothing is shown;
                    // with Delta = -0.4, x = 0.7 / 1.4 = 0.5 and the new weight is given.
                    const long double x = (c.Weight - *r.Delta) / (1 - *r.Delta);
                    const bool shown = x >= -1e-15L && x <= 1 + 1e-15L;
                    // This close to 0 or 1 rounding may put x on either side of the bound, so
                    // whether the weight is shown is not compared.
                    if (std::fabs(x) > 1e-12L && std::fabs(x - 1) > 1e-12L)
                        QCOMPARE(bool(r.NewWeight), shown);
                    QCOMPARE(bool(r.WeightChange), bool(r.NewWeight));
                    if (!r.NewWeight)
                        QVERIFY(!r.WeightChangePercent);
                }
                ++checked;
            }
            // Inside the intervals the top object and the ranking hold; just outside a bound
            // that is not 0 or 1 they do not.
            const auto ranking = [&](long double x) {
                // Ranks from a fresh synthesis and not from the analysis under test; front() of
                // the result is the object in first place.
                return RankOrder(Synthesise(in.Local, OneWay(in.Weights, k, x)));
            };
            for (long double x : {c.RankingStays->Lo + Beyond, c.RankingStays->Hi - Beyond})
                QCOMPARE(ranking(x), in.Ranking);
            for (long double x : {c.TopStays->Lo + Beyond, c.TopStays->Hi - Beyond})
                QCOMPARE(ranking(x).front(), s.Top);
            if (c.TopStays->Lo > 0)
                QVERIFY(ranking(c.TopStays->Lo - Beyond).front() != s.Top);
            if (c.TopStays->Hi < 1)
                QVERIFY(ranking(c.TopStays->Hi + Beyond).front() != s.Top);
            if (c.RankingStays->Lo > 0)
                QVERIFY(ranking(c.RankingStays->Lo - Beyond) != in.Ranking);
            if (c.RankingStays->Hi < 1)
                QVERIFY(ranking(c.RankingStays->Hi + Beyond) != in.Ranking);
        }
        if (s.Performance) {
            const TPerformanceReversal& p = *s.Performance;
            Matrix local = in.Local;
            const size_t k = size_t(p.Criterion - 1);
            // The change is made in the local priorities, with the weights untouched. Tau is taken
            // off first and the whole column is then divided by 1 - Tau, so that it sums to 1
            // again: (0.6, 0.4) with Tau = 0.2 on the first object becomes (0.5, 0.5).
            local[size_t(p.I - 1)][k] -= p.Tau;
            for (auto& row : local)
                row[k] /= 1 - p.Tau;
            QVERIFY(std::fabs(Gap(local, in.Weights, p.I, p.J)) < Equal);
            QVERIFY(p.Tau >= 0 && p.Tau <= in.Local[size_t(p.I - 1)][k]);
        }
        QVERIFY(checked > 0);
    }
    void aCriterionOfWeightOneCannotBeVaried()
    {
        // W = (1, 0): criterion 1 has no proportions to keep; criterion 2 at weight 0 has
        // reversals but no percentages.
        const Input in = Make({1, 0}, {{0.6L, 0.3L}, {0.4L, 0.7L}});
        const TSensitivity s = Analyse(in, {true, 4});
        const TCriterionSensitivity& one = s.Criteria[0];
        QVERIFY(!one.Variable);
        QVERIFY(!one.TopStays && !one.RankingStays && one.Crossings.empty() && one.Curve.empty());
        QCOMPARE(one.Reversals.size(), size_t(1));
        QVERIFY(!one.Reversals[0].Delta && !one.Reversals[0].NewWeight &&
                !one.Reversals[0].Feasible);
        // No degree goes with a coefficient of 0. The tied case below is the reverse: a degree of
        // 0 and no coefficient.
        QVERIFY(!one.Criticality.Degree);
        QCOMPARE(*one.Criticality.Coefficient, 0.0L);

        const TReversal& zero = s.Criteria[1].Reversals[0];
        // The overall priorities are 0.6 and 0.4, and criterion 2 favours O.2 by 0.4, so raising
        // its weight by 0.5 closes the gap of 0.2: 0.6 + 0.15 = 0.4 + 0.35. Rescaled, the weight
        // is 0.5 / 1.5 = 1/3.
        QVERIFY(std::fabs(*zero.Delta + 0.5L) < 1e-15L);
        // A percentage would be relative to a weight of 0, so both are absent. That also leaves
        // the percent-based critical criteria below without a candidate.
        QVERIFY(zero.Feasible && !zero.DeltaPercent && !zero.WeightChangePercent);
        QVERIFY(std::fabs(*zero.NewWeight - 1.0L / 3) < 1e-15L);
        QVERIFY(!s.Critical.PercentTop && !s.Critical.PercentAny);
        QCOMPARE(s.Critical.AbsoluteTop->Criterion, 2);
        QCOMPARE(s.Critical.NormalisedAny->Criterion, 2);
        QCOMPARE(*s.Criteria[1].Criticality.Coefficient, 0.0L);
        QCOMPARE(s.Criteria[1].Curve.size(), size_t(5));
    }

    void oneObjectHasNothingToReverse()
    {
        // A single object forms no pairs, so it stays first over the whole of [0, 1].
        const TSensitivity s = Analyse(Make({0.5L, 0.5L}, {{1, 1}}));
        for (const TCriterionSensitivity& c : s.Criteria) {
            QVERIFY(c.Reversals.empty() && c.Crossings.empty());
            QCOMPARE(c.TopStays->Lo, 0.0L);
            QCOMPARE(c.TopStays->Hi, 1.0L);
            QCOMPARE(*c.Criticality.Coefficient, 0.0L);
        }
        QVERIFY(!s.Critical.PercentTop && !s.Critical.AbsoluteAny && !s.Critical.NormalisedAny);
        QVERIFY(!s.Performance);
    }

    void tiedPrioritiesMakeTheFirstCriterionCritical()
    {
        // P = 0.5 for both objects: delta is 0 under both criteria, the tie goes to
        // criterion 1, and the top object keeps first place on one side of W alone.
        const Input in = Make({0.5L, 0.5L}, {{0.6L, 0.4L}, {0.4L, 0.6L}});
        // The tie must be exact: a rounding difference would make delta tiny instead of 0, and the
        // exact comparisons below would fail.
        QCOMPARE(in.Overall[0], in.Overall[1]);
        const TSensitivity s = Analyse(in);
        for (const TCriterionSensitivity& c : s.Criteria) {
            QCOMPARE(*c.Reversals[0].Delta, 0.0L);
            QVERIFY(c.Reversals[0].Feasible);
            QCOMPARE(*c.Criticality.Degree, 0.0L);
            QVERIFY(c.Criticality.Tie && !c.Criticality.Coefficient);
            // The side depends on which object the criterion favours. If the top object is the
            // favoured one, the interval is [0.5, 1], otherwise [0, 0.5], so the test first finds
            // the end that lies on the range's limit and then checks the other.
            const bool above = c.TopStays->Hi == 1;
            QVERIFY(std::fabs((above ? c.TopStays->Lo : c.TopStays->Hi) - 0.5L) < Equal);
            QCOMPARE(above ? c.TopStays->Hi : c.TopStays->Lo, above ? 1.0L : 0.0L);
        }
        for (const auto& critical :
             {s.Critical.PercentTop, s.Critical.AbsoluteAny, s.Critical.NormalisedTop}) {
            QCOMPARE(critical->Criterion, 1);
            QCOMPARE(critical->Delta, 0.0L);
        }
        QCOMPARE(s.Performance->Criterion, 1);
        QCOMPARE(s.Performance->Tau, 0.0L);
        const std::string json =
            SensitivityJson(HierarchyOf(in, {QStringLiteral("К1"), QStringLiteral("К2")}), s);
        QVERIFY(json.find("{\"criterion\": 2, \"criticality\": 0, \"sensitivity\": null, "
                          "\"tie\": true}") != std::string::npos);
        QCOMPARE(s.Performance->I, s.Top);
    }

    void twoCriteriaTieOnTheNormalisedWeight()
    {
        // With two criteria a reversal on W_1 at x is the one on W_2 at 1 - x: both move the
        // normalised weights equally, and the tie goes to criterion 1 whatever the rounding.
        for (unsigned seed = 1; seed <= 40; ++seed) {
            const TSensitivity s = Analyse(Random(2, 5, seed));
            for (const auto& critical : {s.Critical.NormalisedTop, s.Critical.NormalisedAny})
                if (critical)
                    QCOMPARE(critical->Criterion, 1);
        }
    }

    void reversalRowsFollowTheRanking()
    {
        // Ranking O.2 O.3 O.1: rows (2,3), (2,1), (3,1) under each criterion in turn.
        const Input in = Make({0.6L, 0.4L}, {{0.1L, 0.2L}, {0.6L, 0.3L}, {0.3L, 0.5L}});
        // The overall priorities are 0.14, 0.48 and 0.38.
        QCOMPARE(in.Ranking, std::vector<int>({2, 3, 1}));
        const std::vector<TReversal> rows = AllReversals(Analyse(in));
        const int expected[][3] = {{1, 2, 3}, {1, 2, 1}, {1, 3, 1},
                                   {2, 2, 3}, {2, 2, 1}, {2, 3, 1}};
        QCOMPARE(rows.size(), std::size(expected));
        for (size_t r = 0; r < rows.size(); ++r) {
            QCOMPARE(rows[r].Criterion, expected[r][0]);
            QCOMPARE(rows[r].I, expected[r][1]);
            QCOMPARE(rows[r].J, expected[r][2]);
            QCOMPARE(rows[r].TopPair, rows[r].I == 2);
        }
    }

    void curvesHoldTheGridAndTheWeight()
    {
        const Input in = Make({0.5L, 0.3L, 0.2L}, {{0.6L, 0.2L, 0.5L}, {0.4L, 0.8L, 0.5L}});
        const TSensitivity s = Analyse(in, {true, 4});
        const std::vector<long double> grid = {0, 0.25L, 0.5L, 0.75L, 1};
        // The criterion's own weight is added to the grid where it is not on it: 0.5 is already a
        // grid point and leaves five, while 0.3 and 0.2 make six.
        const std::vector<std::vector<long double>> xs = {
            grid, {0, 0.25L, 0.3L, 0.5L, 0.75L, 1}, {0, 0.2L, 0.25L, 0.5L, 0.75L, 1}};
        for (size_t k = 0; k < 3; ++k) {
            const std::vector<TCurvePoint>& curve = s.Criteria[k].Curve;
            QCOMPARE(curve.size(), xs[k].size());
            for (size_t p = 0; p < curve.size(); ++p) {
                QCOMPARE(curve[p].X, xs[k][p]);
                const std::vector<long double> exact =
                    Synthesise(in.Local, OneWay(in.Weights, int(k + 1), curve[p].X));
                for (size_t i = 0; i < exact.size(); ++i)
                    QVERIFY(std::fabs(curve[p].Overall[i] - exact[i]) < Equal);
                // At the original weight the curve must repeat the overall priorities exactly, not
                // merely within rounding.
                if (curve[p].X == in.Weights[k])
                    QCOMPARE(curve[p].Overall, in.Overall);
            }
        }
        QVERIFY(Analyse(in).Criteria[0].Curve.empty());
    }

    void objectsTiedThroughout()
    {
        // O.1 and O.2 are alike under every criterion, and so are O.3 and O.4: no weight
        // parts them, so the top object does not stay first alone - it shares the place.
        const THierarchy h = HierarchyOf(
            Make({0.7L, 0.3L}, {{0.4L, 0.2L}, {0.4L, 0.2L}, {0.1L, 0.3L}, {0.1L, 0.3L}}),
            {QStringLiteral("А"), QStringLiteral("Б")});
        const TSensitivity s = AnalyseSensitivity(h, {true, 4});
        for (const TCriterionSensitivity& c : s.Criteria)
            QCOMPARE(c.TiedThroughout, (std::vector<std::vector<int>>{{1, 2}, {3, 4}}));
        const QStringList text = SensitivityText(h, s, QLatin1Char(','));
        // A list's count matches whole lines, so the full wording is checked. The line is expected
        // twice, once for each criterion.
        QCOMPARE(
            text.count(QStringLiteral("O.1 и O.2 равны при любом x: первое место у них общее")), 2);
        QCOMPARE(text.count(QStringLiteral("Равны при любом x: O.3 и O.4")), 2);
        for (const QString& line : text)
            QVERIFY2(!line.contains(QStringLiteral("остаётся первым")), qPrintable(line));
        QVERIFY(SensitivityJson(h, s).find("\"tied_throughout\": [[1, 2], [3, 4]]") !=
                std::string::npos);

        // Apart under one criterion, the objects are tied for one weight only.
        const THierarchy apart = HierarchyOf(Make({0.5L, 0.5L}, {{0.6L, 0.2L}, {0.4L, 0.8L}}),
                                             {QStringLiteral("А"), QStringLiteral("Б")});
        // Under the first criterion O.1 leads by 0.2, under the second O.2 leads by 0.6, so they
        // tie only at weights 0.75 and 0.25.
        for (const TCriterionSensitivity& c : AnalyseSensitivity(apart).Criteria)
            QVERIFY(c.TiedThroughout.empty());
    }

    void streamedCurvesAreTheKeptOnes()
    {
        // The writers compute the points as they write them, to the same bytes.
        const Input in = Random(3, 5, 7);
        const THierarchy h =
            HierarchyOf(in, {QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")});
        const TSensitivity kept = AnalyseSensitivity(h, {true, 7});
        TSensitivityOptions streamed(true, 7);
        // The analysis then leaves Curve empty, and each writer works the points out from the
        // hierarchy it is given. That has to be the one analysed.
        streamed.KeepPoints = false;
        const TSensitivity computed = AnalyseSensitivity(h, streamed);
        QVERIFY(computed.Criteria.front().Curve.empty());
        std::string json, csv;
        QByteArray text;
        WriteSensitivityJson(h, computed, {}, [&](std::string_view p) { json.append(p); });
        WriteSensitivityCsv(h, computed, {}, [&](std::string_view p) { csv.append(p); });
        WriteSensitivityText(h, computed, QLatin1Char(','), {}, [&](std::string_view p) {
            // The piece is passed with its length, as a string_view need not end in a null. Bytes
            // are gathered first and decoded once at the end.
            text.append(p.data(), qsizetype(p.size()));
        });
        QCOMPARE(json, SensitivityJson(h, kept));
        QCOMPARE(csv, SensitivityCsv(h, kept));
        QCOMPARE(QString::fromUtf8(text),
                 SensitivityText(h, kept, QLatin1Char(',')).join('\n') + '\n');
    }

    void writersSayWhatCannotBeVaried()
    {
        const THierarchy h = HierarchyOf(Make({1, 0}, {{0.6L, 0.3L}, {0.4L, 0.7L}}),
                                         {QStringLiteral("Всё"), QStringLiteral("Ничего")});
        const TSensitivity s = AnalyseSensitivity(h, {true, 2});

        const QStringList text = SensitivityText(h, s, QLatin1Char(','));
        // Contains on a list looks for a whole line, so the column spacing in the rows below is
        // checked too. A dash stands for each absent value.
        QVERIFY(text.contains(QStringLiteral("Вес критерия равен 1, веса остальных равны 0: "
                                             "менять его, сохраняя их пропорции, нельзя.")));
        QVERIFY(text.contains(QStringLiteral("Вес критерия равен 1: кривых нет")));
        QVERIFY(
            text.contains(QStringLiteral("  К.1  O.1-O.2           —         —      нет         "
                                         "—         —         —")));
        QVERIFY(text.contains(QStringLiteral("  К.2  O.1-O.2     -0,5000         —       да    "
                                             "0,3333    0,3333         —")));

        const std::string json = SensitivityJson(h, s);
        for (const char* part :
             {"{\"criterion\": 1, \"weight\": 1, \"top_stays\": null, \"ranking_stays\": null, "
              "\"crossings\": [], \"tied_throughout\": []}",
              "{\"criterion\": 1, \"i\": 1, \"j\": 2, \"delta\": null, \"delta_percent\": null, "
              "\"feasible\": false, \"new_weight\": null, \"weight_change\": null, "
              "\"weight_change_percent\": null, \"top_pair\": true}",
              "{\"criterion\": 1, \"criticality\": null, \"sensitivity\": 0, \"tie\": false}",
              "{\"criterion\": 1, \"points\": null}", "\"percent_top\": null"})
            QVERIFY2(json.find(part) != std::string::npos, part);
        // The 28 characters are the header with its line end (20) and the start of the first row
        // (8). Criterion 1 has no curve, so the rows begin with criterion 2; at x = 0 all weight
        // is on criterion 1 and O.1 has 0.6.
        QCOMPARE(SensitivityCsv(h, s).substr(0, 28), std::string("criterion,x,O.1,O.2\n2,0,0.6,"));
    }

    void inputsOfDifferentSizesAreRefused()
    {
        const Input in = Make({0.5L, 0.5L}, {{0.6L, 0.4L}, {0.4L, 0.6L}});
        // This ranking has the right length but names object 1 twice and object 2 not at all. The
        // next call gives one weight for two columns.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 AnalyseSensitivity(in.Weights, in.Local, in.Overall, {1, 1}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 AnalyseSensitivity({0.5L}, in.Local, in.Overall, in.Ranking));
    }
};

// Runs under QCoreApplication, so no display is needed. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(SensitivityTest)
#include "tst_sensitivity.moc"
