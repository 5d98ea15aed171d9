// SPDX-License-Identifier: MIT
#pragma once

// Belton & Gear's rank-reversal test: object j gets a copy j' under every leaf (the copy's
// row and column are j's, a_jj' = a_j'j = 1), the leaves are analysed again and the tree is
// synthesised once more; a mode that keeps the order of the original objects passes.

#include "kelm/analysis/Priorities.h"
#include "kelm/analysis/Types.h"
#include "kelm/insight/TreeSynthesis.h"

#include <atomic>
#include <utility>
#include <vector>

namespace kelm
{

/// The weights of a tree with each leaf's completed matrix, from which the copy test derives
/// the leaves with a copy. Leaves[l] belongs to the l-th leaf in depth-first order.
struct TCopyTestInput {
    TWeightTree Tree;
    std::vector<TReal2DArray> LeafMatrices;
};

struct TCopyTestResult {
    TSynthesisMode Mode = TSynthesisMode::Distributive;
    /// The object copied (from 1).
    int CopyOf = 0;
    /// The original objects (from 1) in ranking order, without and with the copy.
    std::vector<int> OrderBefore;
    std::vector<int> OrderAfter;
    /// The pairs (i, j), i above j before, whose order the copy reversed, in the order of
    /// OrderBefore.
    std::vector<std::pair<int, int>> Reversed;
};

/// The matrix of order n + 1 with object j (from 1) copied as the last one.
TReal2DArray WithCopy(const TReal2DArray& matrix, int j);

/// The copy test of every object in every mode given, object by object and, for each, mode by
/// mode. The leaves with a copy are analysed with the solver given; their priorities are kept
/// as doubles, as the leaves' own are. A leaf whose
/// decomposition fails holds 0 for every object, as in the tree.
/// A cancel flag set (from any thread) stops the work at the next object: the results
/// are then empty.
std::vector<TCopyTestResult> RunCopyTest(const TCopyTestInput& input,
                                         const std::vector<TSynthesisMode>& modes,
                                         const EigenSolver& solver = AlglibEigenSolver,
                                         const std::atomic<bool>* cancel = nullptr);

/// The pairs (i, j), i above j in before, that after orders the other way round.
std::vector<std::pair<int, int>> ReversedPairs(const std::vector<int>& before,
                                               const std::vector<int>& after);

} // namespace kelm
