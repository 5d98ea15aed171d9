// SPDX-License-Identifier: MIT
#pragma once

// What kelm-cli tree and the window's tree view compute over a loaded decision tree: the
// syntheses of the modes asked for, whether their rankings differ, and the copy test.

#include "kelm/analysis/Priorities.h"
#include "kelm/insight/CopyTest.h"
#include "kelm/insight/TreeSynthesis.h"
#include "kelm/model/Tree.h"

#include <atomic>
#include <optional>
#include <vector>

namespace kelm
{

struct TTreeOptions {
    /// The modes, in the order the outputs list them.
    std::vector<TSynthesisMode> Modes{TSynthesisMode::Distributive};
    bool CopyTest = false;
    /// Set from another thread, stops the copy test (see RunCopyTest).
    const std::atomic<bool>* Cancel = nullptr;
};

struct TTreeAnalysis {
    std::vector<TModeSynthesis> Modes;
    bool ModeDependentRanking = false;
    /// Object by object, mode by mode (with TTreeOptions::CopyTest).
    std::optional<std::vector<TCopyTestResult>> CopyTest;
};

/// The weights of a loaded tree (the local weights and the leaves' priorities as the loader
/// stored them) with each leaf's completed matrix.
TCopyTestInput WeightsOf(const TDecisionTree& tree);

/// The node of the tree that names leads to (children's names from the goal down), with its
/// child numbers in path; nullptr when no node has these names.
const TTreeNode* NodeNamed(const TDecisionTree& tree, const QStringList& names,
                           std::vector<int>& path);

/// The modes and the copy test of an analysed tree.
TTreeAnalysis AnalyseTree(const TDecisionTree& tree, const TTreeOptions& options = {},
                          const EigenSolver& solver = AlglibEigenSolver);

} // namespace kelm
