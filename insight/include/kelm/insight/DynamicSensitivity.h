// SPDX-License-Identifier: MIT
#pragma once

// Dynamic sensitivity: one criterion's weight set to x by hand, the others rescaled to keep
// the sum 1, and the overall priorities and ranking that follow. The synthesis is linear in
// the weights, so nothing is analysed again: P'_i = sum_j W'_j a_ij over the local
// priorities already known.
//
// The weights after the move, for criterion k set to x in [0, 1]:
//   W'_k = x and W'_j = W_j (1 - x) / (1 - W_k) for j != k (the others keep their
//   proportions), or, when W_k = 1 (the others are all 0 and have no proportions),
//   W'_j = (1 - x) / (C - 1) (they share 1 - x equally).
// At x = W_k the weights are W itself, so the figures are the hierarchy's own.
//
// The crossings of criterion k are those of the one-way lines P_i(x) = x a_ik + (1 - x) r_ik,
// r_ik = sum_{j != k} W_j a_ij / (1 - W_k) (the mean of a_ij over j != k when W_k = 1): the
// x in [0, 1] where two objects' overall priorities are equal, as the sensitivity analysis
// finds them (LineCrossings).

#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/Sensitivity.h"
#include "kelm/model/Loading.h"
#include "kelm/model/NumberStyle.h"
#include "kelm/model/Tree.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kelm
{

/// The figures a weight can move over: the criteria's weights W (C) and the objects' local
/// priorities a (M rows of C), with the names to print. For a tree, the criteria are the
/// goal's children and a_ik the objects' distributive scores within child k's subtree, so
/// that P = a W is the tree's distributive synthesis.
struct TWeightProblem {
    /// The folder analysed, with its trailing separator.
    QString Folder;
    QString Goal;
    QStringList Criteria;
    QStringList Objects;
    std::vector<long double> Weights;
    std::vector<std::vector<long double>> Local;
};

/// The problem of an analysed hierarchy (its weights and local priorities as stored).
TWeightProblem WeightProblemOf(const THierarchy& hierarchy);
/// The problem at the goal of an analysed tree of any depth (a flat tree gives the
/// hierarchy's figures).
TWeightProblem WeightProblemOf(const TDecisionTree& tree);

/// Loads the problem of path: a tree's goal where the folder that path stands for holds a
/// sub-folder (by the tree's loading rules and errors), a hierarchy otherwise (by the
/// Hierarchy command's). A hierarchy left unanalysed gives no weights. missing completes
/// "?" judgements (see TMissingJudgements; refused without it).
TWeightProblem LoadWeightProblem(const QString& path, const TNumberStyle& style,
                                 TMissingJudgements missing = {});

/// Whether path stands for a tree's folder (one with a sub-folder); false where that cannot
/// be told (loading it as a hierarchy then gives the error).
bool IsTreePath(const QString& path);

/// The weights with criterion (from 1) moved to x, as above. A criterion out of range, a
/// single criterion (its weight cannot move from 1) or an x outside [0, 1] raises the range
/// check error.
std::vector<long double> MovedWeights(const std::vector<long double>& weights, int criterion,
                                      long double x);

/// The crossings of criterion (from 1) over the weights and local priorities given, sorted by
/// X, then I, then J (empty for a single criterion).
std::vector<TCrossing> WeightCrossings(const std::vector<long double>& weights,
                                       const std::vector<std::vector<long double>>& local,
                                       int criterion);

/// The overall priorities and ranking under some weights.
struct TWeightOutcome {
    std::vector<long double> Weights;
    /// P_i = sum_j W_j a_ij, the synthesis's sum.
    std::vector<long double> Overall;
    /// Object numbers in ranking order (the rank sort's), and each object's place (from 1).
    std::vector<int> Ranking;
    std::vector<int> Ranks;
};

/// The outcome under the weights given (sizes that disagree raise the range check error).
TWeightOutcome OutcomeUnder(const std::vector<long double>& weights,
                            const std::vector<std::vector<long double>>& local);

/// What one move of a weight does.
struct TWhatIf {
    int Criterion = 0;
    long double X = 0;
    /// True when the other weights share 1 - x equally (W_k was 1).
    bool EqualShares = false;
    TWeightOutcome Before;
    TWeightOutcome After;
    /// The crossings of the criterion (over the weights before the move).
    std::vector<TCrossing> Crossings;
};

/// Criterion (from 1) of the problem set to x; errors as MovedWeights.
TWhatIf WhatIf(const TWeightProblem& problem, int criterion, long double x);

} // namespace kelm
