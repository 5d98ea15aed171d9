// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

// The sensitivity of a decision tree at its nodes, and its text, JSON and CSV. Each node is
// the flat problem of its children (TreeSensitivity.h), so its part is written as the
// hierarchy's sensitivity writes a criterion's; at the goal the whole of today's analysis
// (rank reversals, critical criteria, the most critical judgement) is written over the
// children's subtree scores.

#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/SensitivityReport.h"
#include "kelm/insight/TreeSensitivity.h"
#include "kelm/model/Tree.h"

#include <QChar>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace kelm
{

struct TTreeSensitivity {
    TSynthesisMode Mode = TSynthesisMode::Distributive;
    /// The nodes analysed, depth first (a node before its children).
    std::vector<TNodeSensitivity> Nodes;
};

/// The sensitivity at the node that path gives (child numbers from the goal down), or at
/// every node when there is none, in the distributive or ideal mode.
TTreeSensitivity AnalyseTreeSensitivity(const TDecisionTree& tree,
                                        const std::optional<std::vector<int>>& path,
                                        TSynthesisMode mode,
                                        const TSensitivityOptions& options = {});

/// The node's flat problem as a hierarchy: its children as the criteria, w^N as their
/// weights, the objects' L as their local priorities and R as the overall priorities.
THierarchy NodeProblem(const TDecisionTree& tree, const TNodeSensitivity& node);

/// The Russian report: at the goal, the hierarchy's sensitivity report of the goal's
/// problem; then each other node with its global weight and its per-child parts.
QStringList TreeSensitivityText(const TDecisionTree& tree, const TTreeSensitivity& sensitivity,
                                const TNumberStyle& style, const TSensitivityView& view = {});

/// One JSON object: kelm, command, folder, goal, depth, mode, and nodes, each with its path
/// (names from the goal's children down), name, global_weight and the hierarchy
/// sensitivity's object of its problem under "analysis" (at an inner node its per-criterion
/// parts and curves alone). Ended by "\n".
std::string TreeSensitivityJson(const TDecisionTree& tree, const TTreeSensitivity& sensitivity,
                                const TSensitivityView& view = {});

/// CSV: one row per crossing (path,child,name,weight,x,i,j,ahead_above), or with curves one
/// per point (path,child,x,O.1,...,O.M).
std::string TreeSensitivityCsv(const TDecisionTree& tree, const TTreeSensitivity& sensitivity,
                               const TSensitivityView& view = {});

} // namespace kelm
