// SPDX-License-Identifier: MIT
#include "kelm/insight/Sensitivity.h"

#include "kelm/analysis/Arithmetic.h"

#include "Ties.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelm
{

namespace
{

/// The value with a zero always positive, so that no output shows "-0".
long double Unsigned0(long double value)
{
    // Negative zero compares equal to 0, so both zeros take the positive literal, while other
    // values, NaN included, pass through.
    return value == 0 ? 0.0L : value;
}

// Establishes what the later indexing relies on: local has one row per object and one column per
// criterion, and ranking is a permutation of 1 to the number of objects. For three objects {2, 2,
// 1} is rejected, because 2 repeats.
void CheckSizes(const std::vector<long double>& weights,
                const std::vector<std::vector<long double>>& local,
                const std::vector<long double>& overall, const std::vector<int>& ranking)
{
    const size_t objects = overall.size();
    bool fine = local.size() == objects && ranking.size() == objects;
    for (const std::vector<long double>& row : local)
        fine = fine && row.size() == weights.size();
    std::vector<bool> seen(objects, false);
    for (const int item : ranking) {
        // The order of the tests keeps the lookup in range: seen is read only after item is known
        // to lie between 1 and objects. Once fine is false, later items are no longer looked up.
        fine = fine && item >= 1 && size_t(item) <= objects && !seen[size_t(item - 1)];
        if (fine)
            seen[size_t(item - 1)] = true;
    }
    if (!fine)
        Raise(PlatformError::RangeCheck);
}

/// The crossing of two lines y = r + x s, when it lies in [0, 1].
std::optional<long double> CrossingOf(long double numerator, long double denominator)
{
    // Parallel lines have no single crossing. Lines that coincide are reported by
    // AddTiesThroughout instead.
    if (denominator == 0)
        return std::nullopt;
    const long double x = numerator / denominator;
    // Written as a negated test so that NaN is rejected too; a quotient that overflowed to
    // infinity also fails it.
    if (!(x >= 0 && x <= 1))
        return std::nullopt;
    return Unsigned0(x);
}

// Needs Local and Rest filled in. position is the inverse of the ranking: for object number n,
// position[n - 1] is its place, with 0 for the leader.
void AddCrossings(TCriterionSensitivity& result, const std::vector<int>& position)
{
    result.Crossings = LineCrossings(result.Local, result.Rest);

    // A crossing bounds an interval from below when the object ranked higher now leads above
    // it and from above otherwise. For a strictly ordered ranking these are exactly the
    // nearest crossings below and above W_k; at a tie the bound falls on W_k itself, on the
    // side where the tie order would break.
    TWeightInterval top, all;
    for (const TCrossing& crossing : result.Crossings) {
        // The smaller position is the better place, so higher is the object of the pair that is
        // ahead in the current ranking.
        const int higher = position[size_t(crossing.I - 1)] < position[size_t(crossing.J - 1)]
                               ? crossing.I
                               : crossing.J;
        const bool fromBelow = crossing.AheadAbove == higher;
        // A pair that contains the leader has the leader as its higher object, so testing that one
        // object is enough to find the crossings that threaten first place.
        const bool ofTop = position[size_t(higher - 1)] == 0;
        if (fromBelow) {
            // Bounds only ever tighten. If object 1 ranks above object 2 and leads to the right of
            // a crossing at 0.4, a lower Lo rises to 0.4, since below 0.4 the two would change
            // places.
            all.Lo = std::max(all.Lo, crossing.X);
            if (ofTop)
                top.Lo = std::max(top.Lo, crossing.X);
        } else {
            all.Hi = std::min(all.Hi, crossing.X);
            if (ofTop)
                top.Hi = std::min(top.Hi, crossing.X);
        }
    }
    result.TopStays = top;
    result.RankingStays = all;
}

void AddReversals(TCriterionSensitivity& result, const std::vector<long double>& overall,
                  const std::vector<int>& ranking)
{
    const long double w = result.Weight;
    // One row for each pair of places, so three objects give 3 * 2 / 2 = 3 rows.
    result.Reversals.reserve(ranking.size() * (ranking.size() - (ranking.empty() ? 0 : 1)) / 2);
    for (size_t p = 0; p < ranking.size(); ++p) {
        for (size_t q = p + 1; q < ranking.size(); ++q) {
            TReversal row;
            row.Criterion = result.Criterion;
            row.I = ranking[p];
            row.J = ranking[q];
            row.TopPair = p == 0;
            const size_t i = size_t(row.I - 1), j = size_t(row.J - 1);
            const long double difference = result.Local[i] - result.Local[j];
            // Equal local priorities leave the gap unchanged whatever the weight does, and a
            // weight of 1 has no Rest to shift towards. The row is still stored, without a delta,
            // so the number of rows stays fixed.
            if (result.Variable && difference != 0) {
                // Lowering W_k by delta, with the other weights untouched, shrinks the gap by
                // delta * (a_ik - a_jk). With overall 0.55 and 0.45 and local 0.8 and 0.2, delta
                // is 0.1 / 0.6, about 0.167. A negative delta means that the weight has to grow.
                const long double delta = Unsigned0(Divide(overall[i] - overall[j], difference));
                row.Delta = delta;
                // A weight cannot be lowered by more than it holds, so a larger delta cannot be
                // carried out. Percentages are left out for a zero weight, which would be the
                // divisor.
                row.Feasible = delta <= w;
                if (w != 0)
                    row.DeltaPercent = Unsigned0(Divide(100 * delta, w));
                // The normalised weight of the reversal only where it can be one, in [0, 1]:
                // an infeasible row's x* lies outside.
                const long double moved =
                    delta != 1 ? Unsigned0(Divide(w - delta, 1 - delta)) : -1.0L;
                // After the change the weights add up to 1 - delta, so W_k becomes (w - delta) /
                // (1 - delta). With w = 0.5 and delta = 1/6 that is 0.4, the same x at which the
                // two lines cross, a change of -0.1 or -20 percent. The -1 used for delta = 1
                // fails this test on purpose.
                if (moved >= 0 && moved <= 1) {
                    row.NewWeight = moved;
                    row.WeightChange = Unsigned0(moved - w);
                    if (w != 0)
                        row.WeightChangePercent = Unsigned0(Divide(100 * (moved - w), w));
                }
            }
            result.Reversals.push_back(row);
        }
    }

    TCriticality& degree = result.Criticality;
    degree.Criterion = result.Criterion;
    // Degree is the smallest absolute percentage among the feasible rows, so the sign of the
    // change is ignored. Rows without a percentage, as for a zero weight, do not count.
    for (const TReversal& row : result.Reversals) {
        if (row.Feasible && row.DeltaPercent &&
            (!degree.Degree || std::fabs(*row.DeltaPercent) < *degree.Degree))
            degree.Degree = std::fabs(*row.DeltaPercent);
    }
    // No usable reversal gives coefficient 0, meaning insensitive. A degree of 0 means that two
    // objects are already level; its reciprocal does not exist, so Tie is set instead. Otherwise a
    // degree of 33.3 gives about 0.03.
    if (!degree.Degree)
        degree.Coefficient = 0.0L;
    else if (*degree.Degree == 0)
        degree.Tie = true;
    else
        degree.Coefficient = Divide(1, *degree.Degree);
}

/// The points of the curves in order: the steps + 1 evenly spaced weights and W_k.
void GenerateCurve(const TCriterionSensitivity& criterion, const std::vector<long double>& overall,
                   int steps, const std::function<void(const TCurvePoint&)>& visit)
{
    // Checked before the loop, which divides by steps.
    if (steps < 1)
        Raise(PlatformError::RangeCheck);
    bool weightAdded = false;
    TCurvePoint point;
    // Uses the given overall priorities rather than recomputing them, so the point at W_k agrees
    // exactly with the reported result and carries no rounding from Rest.
    const auto addWeight = [&] {
        point.X = criterion.Weight;
        point.Overall = overall;
        visit(point);
        weightAdded = true;
    };
    for (int s = 0; s <= steps; ++s) {
        const long double x = static_cast<long double>(s) / steps;
        // W_k goes in before the first grid point that is not below it, which keeps x ascending,
        // and an equal grid point is skipped. Four steps with weight 0.3 give 0, 0.25, 0.3, 0.5,
        // 0.75 and 1; with weight 0.5 there are just five points.
        if (!weightAdded && criterion.Weight <= x) {
            addWeight();
            if (criterion.Weight == x)
                continue;
        }
        point.X = x;
        point.Overall = OverallAt(criterion, x);
        // The same point object is reused for the next weight, so a visitor has to copy whatever
        // it wants to keep.
        visit(point);
    }
    // A weight outside [0, 1] (never from a positive matrix) still gets its point.
    if (!weightAdded)
        addWeight();
}

/// Objects whose lines coincide: the same a_ik and r_ik, within the tie rule.
void AddTiesThroughout(TCriterionSensitivity& result)
{
    const size_t objects = result.Local.size();
    std::vector<bool> grouped(objects, false);
    for (size_t i = 0; i < objects; ++i) {
        if (grouped[i])
            continue;
        // Later objects are compared with the first member of the group, not with one another. An
        // object already placed is skipped, so it belongs to one group at most, and objects
        // without a partner are not recorded.
        std::vector<int> group{int(i + 1)};
        for (size_t j = i + 1; j < objects; ++j)
            if (!grouped[j] && Ties(result.Local[i], result.Local[j]) &&
                Ties(result.Rest[i], result.Rest[j])) {
                grouped[j] = true;
                group.push_back(int(j + 1));
            }
        if (group.size() > 1)
            result.TiedThroughout.push_back(std::move(group));
    }
}

// The dereference of Delta relies on the caller passing feasible rows only: AddReversals sets
// Feasible right after it has stored Delta.
std::optional<TCriticalReversal> Chosen(const TReversal* row)
{
    if (!row)
        return std::nullopt;
    return TCriticalReversal{row->Criterion,    row->I,         row->J,           *row->Delta,
                             row->DeltaPercent, row->NewWeight, row->WeightChange};
}

// Makes one pass over the rows to find six winners: three ways of measuring a change, each for
// pairs with the leader (scope 0) and for any pair (scope 1).
TCriticalCriteria CriticalCriteria(const std::vector<TCriterionSensitivity>& criteria)
{
    enum Measure { Percent, Absolute, Normalised, MeasureCount };
    // The pointers refer to rows inside criteria, so that vector must stay untouched until Chosen
    // has copied the winners. smallest holds the size belonging to each pointer.
    const TReversal* best[MeasureCount][2] = {};
    long double smallest[MeasureCount][2] = {};
    for (const TCriterionSensitivity& criterion : criteria) {
        for (const TReversal& row : criterion.Reversals) {
            if (!row.Feasible)
                continue;
            // The order here must follow the Measure enumeration, whose values index this array,
            // best and smallest.
            const std::optional<long double> figures[MeasureCount] = {row.DeltaPercent, row.Delta,
                                                                      row.WeightChange};
            for (int m = 0; m < MeasureCount; ++m) {
                if (!figures[m])
                    continue;
                const long double size = std::fabs(*figures[m]);
                for (int scope = 0; scope < 2; ++scope) {
                    if (scope == 0 && !row.TopPair)
                        continue;
                    // A row replaces the current best only when it is clearly smaller, so on a
                    // near tie the earlier criterion and the better placed pair are kept.
                    if (!best[m][scope] || ClearlyBelow(size, smallest[m][scope])) {
                        best[m][scope] = &row;
                        smallest[m][scope] = size;
                    }
                }
            }
        }
    }
    TCriticalCriteria critical;
    critical.PercentTop = Chosen(best[Percent][0]);
    critical.PercentAny = Chosen(best[Percent][1]);
    critical.AbsoluteTop = Chosen(best[Absolute][0]);
    critical.AbsoluteAny = Chosen(best[Absolute][1]);
    critical.NormalisedTop = Chosen(best[Normalised][0]);
    critical.NormalisedAny = Chosen(best[Normalised][1]);
    return critical;
}

// Finds the smallest relative cut tau in one local priority a_ik that brings the higher ranked i
// level with j. It tries each criterion with each pair, so the work grows with criteria times
// objects squared.
std::optional<TPerformanceReversal>
MostCriticalPerformance(const std::vector<long double>& weights,
                        const std::vector<std::vector<long double>>& local,
                        const std::vector<long double>& overall, const std::vector<int>& ranking)
{
    std::optional<TPerformanceReversal> best;
    long double smallest = 0;
    for (size_t k = 0; k < weights.size(); ++k) {
        for (size_t p = 0; p < ranking.size(); ++p) {
            for (size_t q = p + 1; q < ranking.size(); ++q) {
                const size_t i = size_t(ranking[p] - 1), j = size_t(ranking[q] - 1);
                const long double a = local[i][k];
                const long double gap = overall[i] - overall[j];
                // After the cut, column k is rescaled by 1 / (1 - tau); setting the new gap to
                // zero gives this denominator. With gap 0.1, weight 0.5, a = 0.8 and a_jk = 0.2 it
                // is 0.1 + 0.5 * 0.4 = 0.3, so tau is 1/3, or 41.7 percent of a.
                const long double denominator = gap + weights[k] * (local[j][k] - a + 1);
                // A local priority of 0 has nothing to cut, and it would also be the divisor of
                // the percentage.
                if (denominator == 0 || a == 0)
                    continue;
                const long double tau = Unsigned0(gap / denominator);
                // The cut cannot exceed the priority itself, and a negative tau would be an
                // increase.
                if (!(tau >= 0 && tau <= a)) // also an overflow to infinity
                    continue;
                const long double percent = Unsigned0(Divide(100 * tau, a));
                if (!best || ClearlyBelow(std::fabs(percent), smallest)) {
                    best = TPerformanceReversal{int(k + 1), ranking[p], ranking[q], tau, percent};
                    smallest = std::fabs(percent);
                }
            }
        }
    }
    return best;
}

} // namespace

std::vector<TCrossing> LineCrossings(const std::vector<long double>& local,
                                     const std::vector<long double>& rest)
{
    if (local.size() != rest.size())
        Raise(PlatformError::RangeCheck);
    const size_t objects = local.size();
    std::vector<long double> slope(objects);
    // With weight x the overall priority is x * local + (1 - x) * rest, a line that starts at rest
    // and has this slope.
    for (size_t i = 0; i < objects; ++i)
        slope[i] = local[i] - rest[i];
    std::vector<TCrossing> crossings;
    for (size_t i = 0; i < objects; ++i) {
        for (size_t j = i + 1; j < objects; ++j) {
            const long double denominator = slope[i] - slope[j];
            // For local {0.8, 0.2} and rest {0.3, 0.7} the slopes are 0.5 and -0.5, so x = 0.4 / 1
            // = 0.4, where both lines reach 0.5.
            const std::optional<long double> x = CrossingOf(rest[j] - rest[i], denominator);
            if (!x)
                continue;
            // The steeper line leads to the right of the crossing; in that example it is object 1.
            const int ahead = denominator > 0 ? int(i + 1) : int(j + 1);
            crossings.push_back({*x, int(i + 1), int(j + 1), ahead});
        }
    }
    std::sort(crossings.begin(), crossings.end(), [](const TCrossing& a, const TCrossing& b) {
        if (a.X != b.X)
            return a.X < b.X;
        if (a.I != b.I)
            return a.I < b.I;
        return a.J < b.J;
    });
    return crossings;
}

std::vector<long double> OverallAt(const TCriterionSensitivity& criterion, long double x)
{
    std::vector<long double> values;
    // Rest is filled only for a variable criterion, so there is no line to evaluate, and an empty
    // vector says so.
    if (!criterion.Variable)
        return values;
    values.resize(criterion.Local.size());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = x * criterion.Local[i] + (1 - x) * criterion.Rest[i];
    return values;
}

// Can be called for a single criterion, so it checks the sizes itself although AnalyseSensitivity
// has already done so.
TCriterionSensitivity AnalyseCriterion(const std::vector<long double>& weights,
                                       const std::vector<std::vector<long double>>& local,
                                       const std::vector<long double>& overall,
                                       const std::vector<int>& ranking, int criterion,
                                       const TSensitivityOptions& options)
{
    CheckSizes(weights, local, overall, ranking);
    if (criterion < 1 || size_t(criterion) > weights.size())
        Raise(PlatformError::RangeCheck);
    const size_t k = size_t(criterion - 1);
    const size_t objects = overall.size();

    TCriterionSensitivity result;
    result.Criterion = criterion;
    result.Weight = weights[k];
    // With a weight of exactly 1 the other criteria have no share left, and the division by 1 -
    // Weight below would be by zero.
    result.Variable = weights[k] != 1;
    result.Local.resize(objects);
    for (size_t i = 0; i < objects; ++i)
        result.Local[i] = local[i][k];

    if (result.Variable) {
        result.Rest.resize(objects);
        // Solves overall = w * local + (1 - w) * rest for rest, the priority that the other
        // criteria would give on their own. For overall 0.55, w = 0.5 and local 0.8 it is 0.15 /
        // 0.5 = 0.3.
        for (size_t i = 0; i < objects; ++i)
            result.Rest[i] =
                Divide(overall[i] - result.Weight * result.Local[i], 1 - result.Weight);
        // The ranking {2, 1, 3} becomes the positions {1, 0, 2}.
        std::vector<int> position(objects);
        for (size_t p = 0; p < objects; ++p)
            position[size_t(ranking[p] - 1)] = int(p);
        AddCrossings(result, position);
        AddTiesThroughout(result);
    }
    // Runs for a weight of 1 as well, so that the rows and the criticality are present; it then
    // stores rows without deltas. It needs Criterion, Weight, Variable and Local set beforehand.
    AddReversals(result, overall, ranking);
    // When the points are not kept, only the step count is checked here. A bad count then fails
    // during the analysis and not halfway through an output that calls VisitCurve.
    if (options.Curves && result.Variable) {
        if (options.KeepPoints)
            GenerateCurve(result, overall, options.Steps,
                          [&](const TCurvePoint& point) { result.Curve.push_back(point); });
        else if (options.Steps < 1)
            Raise(PlatformError::RangeCheck);
    }
    return result;
}

TSensitivity AnalyseSensitivity(const std::vector<long double>& weights,
                                const std::vector<std::vector<long double>>& local,
                                const std::vector<long double>& overall,
                                const std::vector<int>& ranking, const TSensitivityOptions& options)
{
    // Needed here too, since with no weights the loop below never reaches the check in
    // AnalyseCriterion.
    CheckSizes(weights, local, overall, ranking);
    TSensitivity result;
    result.CriteriaCount = int(weights.size());
    result.ObjectCount = int(overall.size());
    result.Ranking = ranking;
    result.Top = ranking.empty() ? 0 : ranking.front();
    result.Curves = options.Curves;
    result.Steps = options.Steps;
    for (int k = 1; k <= result.CriteriaCount; ++k)
        result.Criteria.push_back(AnalyseCriterion(weights, local, overall, ranking, k, options));
    // Has to follow the loop, because it picks its winners from the finished reversal rows.
    result.Critical = CriticalCriteria(result.Criteria);
    result.Performance = MostCriticalPerformance(weights, local, overall, ranking);
    return result;
}

TSensitivity AnalyseSensitivity(const THierarchy& hierarchy, const TSensitivityOptions& options)
{
    return AnalyseSensitivity(hierarchy.CriteriaWeights, hierarchy.LocalPriorities,
                              hierarchy.Overall, hierarchy.Ranking, options);
}

// overall must be the vector that the criterion was analysed with, as it becomes the point at W_k.
// A criterion with weight 1 gets no visits.
void VisitCurve(const TCriterionSensitivity& criterion, int steps,
                const std::vector<long double>& overall,
                const std::function<void(const TCurvePoint&)>& visit)
{
    if (!criterion.Variable)
        return;
    // Stored points are replayed as they are, and steps and overall are then ignored.
    if (!criterion.Curve.empty()) {
        for (const TCurvePoint& point : criterion.Curve)
            visit(point);
        return;
    }
    GenerateCurve(criterion, overall, steps, visit);
}

std::vector<TReversal> AllReversals(const TSensitivity& sensitivity)
{
    // Returns copies, grouped by criterion and in ranking order within each, so two criteria over
    // three objects give six rows.
    std::vector<TReversal> rows;
    for (const TCriterionSensitivity& criterion : sensitivity.Criteria)
        rows.insert(rows.end(), criterion.Reversals.begin(), criterion.Reversals.end());
    return rows;
}

} // namespace kelm
