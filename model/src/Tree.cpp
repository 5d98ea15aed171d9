// SPDX-License-Identifier: MIT
#include "kelm/model/Tree.h"

#include <algorithm>

namespace kelm
{

namespace
{

// Walks a decision tree recursively for its depth and leaves, and combines local priorities with
// weights into overall ones. Both walks start at Root, and only once the tree is analysed; before
// that the depth is 0 and the list empty.
int DepthOf(const TTreeNode& node)
{
    int deepest = 0;
    for (const TTreeNode& child : node.Children)
        deepest = std::max(deepest, DepthOf(child));
    return deepest + 1;
}

void CollectLeaves(const TTreeNode& node, std::vector<const TTreeNode*>& leaves)
{
    if (node.Leaf) {
        leaves.push_back(&node);
        return;
    }
    for (const TTreeNode& child : node.Children)
        CollectLeaves(child, leaves);
}

} // namespace

int TDecisionTree::Depth() const
{
    return Analysed() ? DepthOf(Root) : 0;
}

// The pointers lead into this tree's own nodes, so they must not outlive it.
std::vector<const TTreeNode*> TDecisionTree::Leaves() const
{
    std::vector<const TTreeNode*> leaves;
    if (Analysed())
        CollectLeaves(Root, leaves);
    return leaves;
}

// Each row of local needs at least weights.size() entries: {0.6, 0.2} with weights {0.5, 0.5}
// gives 0.4.
std::vector<long double> Synthesise(const std::vector<std::vector<long double>>& local,
                                    const std::vector<long double>& weights)
{
    std::vector<long double> overall(local.size(), 0.0L);
    for (size_t i = 0; i < local.size(); ++i) {
        long double priority = 0;
        for (size_t c = 0; c < weights.size(); ++c)
            priority += local[i][c] * weights[c];
        overall[i] = priority;
    }
    return overall;
}

} // namespace kelm
