// SPDX-License-Identifier: MIT
#include "kelm/insight/DynamicSensitivity.h"

#include "kelm/analysis/Arithmetic.h"
#include "kelm/insight/TreeAnalysis.h"
#include "kelm/insight/TreeSensitivity.h"
#include "kelm/model/TreeLoading.h"

namespace kelm
{

namespace
{

// Each row is one object with one column per criterion, so every row must be as long as the
// weights. An empty table passes.
void CheckLocal(const std::vector<long double>& weights,
                const std::vector<std::vector<long double>>& local)
{
    for (const std::vector<long double>& row : local)
        if (row.size() != weights.size())
            Raise(PlatformError::RangeCheck);
}

// Criteria are numbered from 1. Zero has to be refused here, because callers index with criterion
// - 1, which would wrap to a huge size_t.
void CheckCriterion(const std::vector<long double>& weights, int criterion)
{
    if (criterion < 1 || size_t(criterion) > weights.size())
        Raise(PlatformError::RangeCheck);
}

} // namespace

TWeightProblem WeightProblemOf(const THierarchy& hierarchy)
{
    return {hierarchy.Folder,          hierarchy.Goal,
            hierarchy.Criteria,        hierarchy.Objects,
            hierarchy.CriteriaWeights, hierarchy.LocalPriorities};
}

// A tree is reduced to its top level: each child of the root becomes one criterion, and its whole
// subtree is collapsed into one column of object scores. An unanalysed tree yields only folder,
// goal and objects, so its empty weights make MovedWeights raise RangeCheck.
TWeightProblem WeightProblemOf(const TDecisionTree& tree)
{
    TWeightProblem problem;
    problem.Folder = tree.Folder;
    problem.Goal = tree.Goal;
    problem.Objects = tree.Objects;
    if (!tree.Analysed())
        return problem;
    const TWeightTree weights = WeightsOf(tree).Tree;
    problem.Weights = weights.Weights;
    problem.Local.assign(size_t(tree.Objects.size()),
                         std::vector<long double>(weights.Children.size()));
    for (size_t k = 0; k < weights.Children.size(); ++k) {
        problem.Criteria << tree.Root.Children[k].Name;
        const std::vector<long double> scores =
            SubtreeScores(weights.Children[k], TSynthesisMode::Distributive);
        for (size_t i = 0; i < problem.Local.size() && i < scores.size(); ++i)
            problem.Local[i][k] = scores[i];
    }
    return problem;
}

bool IsTreePath(const QString& path)
{
    // A path that cannot be examined counts as no tree, so LoadWeightProblem passes it on to
    // LoadHierarchy instead of failing here.
    try {
        return HoldsSubfolder(path);
    } catch (const std::exception&) {
        return false;
    }
}

TWeightProblem LoadWeightProblem(const QString& path, const TNumberStyle& style,
                                 TMissingJudgements missing)
{
    if (IsTreePath(path))
        return WeightProblemOf(LoadTree(path, style, AlglibEigenSolver, missing).Get());
    return WeightProblemOf(
        HierarchyOf(LoadHierarchy(path, style, AlglibEigenSolver, missing).Get()));
}

// Gives the criterion weight x and scales the others to share 1 - x in their old proportions. With
// weights 0.5, 0.3, 0.2, criterion 1 and x = 0.2, the others become 0.3 * 0.8 / 0.5 = 0.48 and
// 0.32. The weights are expected to sum to 1.
std::vector<long double> MovedWeights(const std::vector<long double>& weights, int criterion,
                                      long double x)
{
    CheckCriterion(weights, criterion);
    // The negated range test also refuses NaN. A single criterion has no others to take up the
    // remainder.
    if (weights.size() < 2 || !(x >= 0 && x <= 1))
        Raise(PlatformError::RangeCheck);
    const size_t k = size_t(criterion - 1);
    // An unchanged weight returns the input exactly, with no rounding from the division below.
    if (x == weights[k])
        return weights;
    std::vector<long double> moved(weights.size());
    const long double rest = 1 - weights[k];
    for (size_t j = 0; j < weights.size(); ++j) {
        if (j == k)
            moved[j] = x;
        else if (rest == 0)
            moved[j] = (1 - x) / static_cast<long double>(weights.size() - 1);
        else
            moved[j] = Divide(weights[j] * (1 - x), rest);
    }
    return moved;
}

// As x moves, an object's overall priority is the straight line x * own + (1 - x) * rest, so a
// change of order can occur only where two such lines meet.
std::vector<TCrossing> WeightCrossings(const std::vector<long double>& weights,
                                       const std::vector<std::vector<long double>>& local,
                                       int criterion)
{
    CheckCriterion(weights, criterion);
    CheckLocal(weights, local);
    // This must come before MovedWeights, which raises an error for a single criterion.
    if (weights.size() < 2)
        return {};
    const size_t k = size_t(criterion - 1);
    // The lines through x = 0 (the others' weights alone) and x = 1 (criterion k alone).
    const std::vector<long double> others = MovedWeights(weights, criterion, 0);
    std::vector<long double> own(local.size()), rest(local.size());
    for (size_t i = 0; i < local.size(); ++i) {
        own[i] = local[i][k];
        long double sum = 0;
        for (size_t j = 0; j < weights.size(); ++j)
            if (j != k)
                sum += others[j] * local[i][j];
        rest[i] = sum;
    }
    return LineCrossings(own, rest);
}

TWeightOutcome OutcomeUnder(const std::vector<long double>& weights,
                            const std::vector<std::vector<long double>>& local)
{
    CheckLocal(weights, local);
    TWeightOutcome outcome;
    outcome.Weights = weights;
    outcome.Overall = Synthesise(local, weights);
    for (const long double value : outcome.Overall)
        Finite(value);
    outcome.Ranking = RankOrder(outcome.Overall);
    // Ranks is the inverse of Ranking, which lists object numbers from best to worst. Ranking 3,
    // 1, 2 gives Ranks 2, 3, 1: object 1 is in second place.
    outcome.Ranks.assign(outcome.Ranking.size(), 0);
    for (size_t p = 0; p < outcome.Ranking.size(); ++p)
        outcome.Ranks[size_t(outcome.Ranking[p] - 1)] = int(p + 1);
    return outcome;
}

TWhatIf WhatIf(const TWeightProblem& problem, int criterion, long double x)
{
    TWhatIf result;
    result.Criterion = criterion;
    result.X = x;
    // This call goes first because it checks the criterion before the next line indexes with it.
    const std::vector<long double> moved = MovedWeights(problem.Weights, criterion, x);
    // At weight 1 the others have no proportions to keep, so MovedWeights splits 1 - x evenly:
    // weights 1, 0, 0 moved to x = 0.4 give 0.3 to each of the others.
    result.EqualShares = problem.Weights[size_t(criterion - 1)] == 1;
    result.Before = OutcomeUnder(problem.Weights, problem.Local);
    result.After = OutcomeUnder(moved, problem.Local);
    result.Crossings = WeightCrossings(problem.Weights, problem.Local, criterion);
    return result;
}

} // namespace kelm
