// SPDX-License-Identifier: MIT
#pragma once

// Sensitivity at any node N of a decision tree. Child c's local weight x runs over [0, 1]
// while its siblings share 1 - x in their proportions, w_k (1 - x) / (1 - w_c). The objects'
// unnormalised scores (distributive or ideal) are then linear in x:
//   R_i(x) = O_i + g(N) (x S_ci + (1 - x) sum_{k != c} w_k S_ki / (1 - w_c)),
// with O the part of the leaves outside N and S_k the scores within child k's subtree. So
// node N is the one-way problem of a flat hierarchy whose criteria weights are w^N and whose
// local priorities are L_ik = O_i + g(N) S_ki: the crossings d_0 / (d_0 - d_1) of the pairs
// and the stability intervals are the flat analysis's over these. At the goal O = 0 and
// g = 1, so L = S and the rank-reversal rows of Triantaphyllou & Sanchez hold with a_ik
// replaced by the subtree scores; a flat tree gives exactly the hierarchy's figures.

#include "kelm/insight/Sensitivity.h"
#include "kelm/insight/TreeSynthesis.h"

#include <vector>

namespace kelm
{

struct TNodeSensitivity {
    /// Child numbers (from 1) from the goal down to the node; empty for the goal.
    std::vector<int> Path;
    TSynthesisMode Mode = TSynthesisMode::Distributive;
    long double GlobalWeight = 1;
    /// The flat problem at the node: the weights w^N, L (M rows of C), the scores R and the
    /// ranking of the tree's overall priorities in this mode.
    std::vector<long double> Weights;
    std::vector<std::vector<long double>> Local;
    std::vector<long double> Scores;
    std::vector<int> Ranking;
    /// The one-way analysis of every child, with the reversal rows, the critical criteria
    /// and the most critical judgement of that problem (which a report shows at the goal).
    TSensitivity Analysis;
};

/// The scores S of the objects within node's subtree (weights relative to node), in the
/// distributive or ideal mode; the multiplicative mode is not linear and raises the range
/// check error.
std::vector<long double> SubtreeScores(const TWeightTree& node, TSynthesisMode mode);

/// The node that path (child numbers from 1) leads to from root; nullptr when there is none.
const TWeightTree* NodeAt(const TWeightTree& root, const std::vector<int>& path);

/// The sensitivity at the node that path names (a node, not a leaf), in the distributive or
/// ideal mode. A path that leads to no node raises the range check error.
TNodeSensitivity AnalyseNodeSensitivity(const TWeightTree& root, const std::vector<int>& path,
                                        TSynthesisMode mode,
                                        const TSensitivityOptions& options = {});

/// The scores R(x) of every object when child (from 1) of the node at path gets the local
/// weight x and its siblings share 1 - x: the tree's synthesis recomputed with those weights
/// (the independent form of the node's lines).
std::vector<long double> ScoresWithChildWeight(const TWeightTree& root,
                                               const std::vector<int>& path, int child,
                                               long double x, TSynthesisMode mode);

} // namespace kelm
