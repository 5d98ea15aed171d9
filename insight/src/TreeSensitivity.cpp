// SPDX-License-Identifier: MIT
#include "kelm/insight/TreeSensitivity.h"

#include "kelm/analysis/Arithmetic.h"

namespace kelm
{

namespace
{

// The node analysis adds up weight times score, which holds only where scores are linear in the
// weights; the multiplicative mode is turned away with a range check error.
void RequireLinear(TSynthesisMode mode)
{
    if (mode == TSynthesisMode::Multiplicative)
        Raise(PlatformError::RangeCheck);
}

/// The leaves outside the subtree at path, with their global weights; the node's own global
/// weight in nodeWeight.
void LeavesOutside(const TWeightTree& node, const std::vector<int>& path, size_t depth,
                   long double weight, std::vector<TLeafWeight>& leaves, long double& nodeWeight)
{
    // The weight handed down is the product of the weights along the path, so 0.6 and then 0.5
    // arrive here as 0.3. An empty path ends at once with the starting weight and no leaves.
    if (depth == path.size()) {
        nodeWeight = weight;
        return;
    }
    // Path steps count from 1. They are not checked here: the caller has already resolved the path
    // with NodeAt().
    const size_t chosen = size_t(path[depth] - 1);
    for (size_t k = 0; k < node.Children.size(); ++k) {
        const long double child = weight * node.Weights[k];
        if (k == chosen) {
            LeavesOutside(node.Children[k], path, depth + 1, child, leaves, nodeWeight);
        } else {
            const std::vector<TLeafWeight> below = LeavesOf(node.Children[k], child);
            leaves.insert(leaves.end(), below.begin(), below.end());
        }
    }
}

} // namespace

// The result points into root and is valid only as long as that is. An empty path gives root
// itself, and a step outside the children gives null.
const TWeightTree* NodeAt(const TWeightTree& root, const std::vector<int>& path)
{
    const TWeightTree* node = &root;
    for (const int k : path) {
        if (k < 1 || size_t(k) > node->Children.size())
            return nullptr;
        node = &node->Children[size_t(k - 1)];
    }
    return node;
}

std::vector<long double> SubtreeScores(const TWeightTree& node, TSynthesisMode mode)
{
    RequireLinear(mode);
    return LeafScores(LeavesOf(node), ObjectCountOf(node), mode);
}

TNodeSensitivity AnalyseNodeSensitivity(const TWeightTree& root, const std::vector<int>& path,
                                        TSynthesisMode mode, const TSensitivityOptions& options)
{
    RequireLinear(mode);
    const TWeightTree* node = NodeAt(root, path);
    // A leaf has no child weights that could be varied, so it is rejected like a path that leads
    // nowhere.
    if (!node || node->Leaf())
        Raise(PlatformError::RangeCheck);
    const int objects = ObjectCountOf(root);

    TNodeSensitivity result;
    result.Path = path;
    result.Mode = mode;
    result.Weights = node->Weights;
    std::vector<TLeafWeight> outside;
    LeavesOutside(root, path, 0, 1, outside, result.GlobalWeight);
    // Score that each object gets from outside the node. It stays fixed while the child weights
    // vary; for the root nothing lies outside, hence zeros.
    const std::vector<long double> base = path.empty()
                                              ? std::vector<long double>(size_t(objects), 0.0L)
                                              : LeafScores(outside, objects, mode);

    const size_t children = node->Children.size();
    result.Local.assign(size_t(objects), std::vector<long double>(children));
    for (size_t k = 0; k < children; ++k) {
        const std::vector<long double> scores = SubtreeScores(node->Children[k], mode);
        // Each entry is the total score object i would have if child k held the node's whole
        // weight: a base of 0.2, a global weight of 0.5 and a score of 0.6 give 0.5. With child
        // weights summing to 1, the weighted sum over k is then the object's score in the whole
        // tree.
        for (size_t i = 0; i < size_t(objects); ++i)
            result.Local[i][k] =
                path.empty() ? scores[i] : Finite(base[i] + result.GlobalWeight * scores[i]);
    }

    // Taken from the whole tree, so the scores and ranking match Local, which already includes the
    // fixed part.
    const TModeSynthesis synthesis = Synthesise(root, mode);
    result.Scores = synthesis.Scores;
    result.Ranking = synthesis.Ranking;
    // The children now play the part of criteria, and the analysis for a plain hierarchy applies
    // unchanged.
    result.Analysis =
        AnalyseSensitivity(result.Weights, result.Local, result.Scores, result.Ranking, options);
    return result;
}

std::vector<long double> ScoresWithChildWeight(const TWeightTree& root,
                                               const std::vector<int>& path, int child,
                                               long double x, TSynthesisMode mode)
{
    // Works on a copy, so the caller's tree keeps its weights. The scores are then computed
    // afresh, which is why this function needs no linear mode.
    TWeightTree changed = root;
    TWeightTree* node = &changed;
    for (const int k : path)
        node = &node->Children.at(size_t(k - 1));
    std::vector<long double>& w = node->Weights;
    // Read before the loop overwrites the weights. Weights 0.5, 0.3 and 0.2 with child 1 set to
    // 0.2 become 0.2, 0.48 and 0.32, again summing to 1. The child's old weight must differ from
    // 1, as rest is the divisor.
    const long double rest = 1 - w.at(size_t(child - 1));
    for (size_t k = 0; k < w.size(); ++k)
        w[k] = k == size_t(child - 1) ? x : Divide(w[k] * (1 - x), rest);
    return LeafScores(LeavesOf(changed), ObjectCountOf(changed), mode);
}

} // namespace kelm
