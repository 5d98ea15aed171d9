// SPDX-License-Identifier: MIT
#include "kelm/insight/TreeAnalysis.h"

namespace kelm
{

namespace
{

// Walks depth first, children in order, so the matrices collected in leafMatrices stand in the
// same order as the leaves of the returned tree.
TWeightTree WeightsOfNode(const TTreeNode& node, std::vector<TReal2DArray>& leafMatrices)
{
    TWeightTree weights;
    if (node.Leaf) {
        const TMatrixAnalysis& analysis = node.Matrix.Analysis;
        weights.Priorities.assign(size_t(node.Matrix.Order), 0.0L);
        // A leaf whose analysis did not converge keeps its zero priorities, still one per object
        // of the matrix order. The others are rounded to double on the way in.
        if (analysis.Converged)
            for (size_t i = 0; i < weights.Priorities.size(); ++i)
                weights.Priorities[i] = static_cast<double>(analysis.Priorities[i]);
        leafMatrices.push_back(node.Matrix.Completed);
        return weights;
    }
    weights.Children.reserve(node.Children.size());
    for (const TTreeNode& child : node.Children) {
        // Weights and Children grow in step: entry k of one belongs to entry k of the other.
        weights.Weights.push_back(child.LocalWeight);
        weights.Children.push_back(WeightsOfNode(child, leafMatrices));
    }
    return weights;
}

} // namespace

TCopyTestInput WeightsOf(const TDecisionTree& tree)
{
    TCopyTestInput input;
    input.Tree = WeightsOfNode(tree.Root, input.LeafMatrices);
    return input;
}

// Follows the names down from the root and records each step as a child number starting at 1, the
// form that NodeAt() takes. No names give the root and an empty path.
const TTreeNode* NodeNamed(const TDecisionTree& tree, const QStringList& names,
                           std::vector<int>& path)
{
    path.clear();
    const TTreeNode* node = &tree.Root;
    for (const QString& name : names) {
        const TTreeNode* found = nullptr;
        // The search stops at the first match, so among siblings of equal name the earliest is
        // chosen.
        for (size_t k = 0; k < node->Children.size() && !found; ++k) {
            if (node->Children[k].Name == name) {
                found = &node->Children[k];
                path.push_back(int(k + 1));
            }
        }
        // The path then still holds the steps that did match; it is meaningful only with a
        // non-null result.
        if (!found)
            return nullptr;
        node = found;
    }
    return node;
}

TTreeAnalysis AnalyseTree(const TDecisionTree& tree, const TTreeOptions& options,
                          const EigenSolver& solver)
{
    const TCopyTestInput input = WeightsOf(tree);
    TTreeAnalysis analysis;
    for (const TSynthesisMode mode : options.Modes)
        analysis.Modes.push_back(Synthesise(input.Tree, mode));
    // Compares the modes with one another, so it has to follow the loop that fills them.
    analysis.ModeDependentRanking = ModeDependentRanking(analysis.Modes);
    // Without the option CopyTest stays unset, which the JSON writer takes as a reason to omit the
    // member.
    if (options.CopyTest)
        analysis.CopyTest = RunCopyTest(input, options.Modes, solver, options.Cancel);
    return analysis;
}

} // namespace kelm
