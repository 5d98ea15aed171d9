// SPDX-License-Identifier: MIT
#include "kelm/insight/TreeSynthesis.h"

#include "kelm/analysis/Arithmetic.h"
#include "kelm/insight/MatrixAnalysis.h"

#include <algorithm>
#include <cmath>

namespace kelm
{

namespace
{

void CollectLeaves(const TWeightTree& node, long double weight, std::vector<TLeafWeight>& leaves)
{
    if (node.Leaf()) {
        leaves.push_back({weight, &node.Priorities});
        return;
    }
    // The loop below indexes Weights by child number, so a mismatch has to stop here.
    if (node.Weights.size() != node.Children.size())
        Raise(PlatformError::RangeCheck);
    for (size_t k = 0; k < node.Children.size(); ++k)
        CollectLeaves(node.Children[k], weight * node.Weights[k], leaves);
}

} // namespace

// Distributive leaves the switch and shares the final return, which also serves a value outside
// the enumeration.
const char* SynthesisModeName(TSynthesisMode mode)
{
    switch (mode) {
    case TSynthesisMode::Ideal:
        return "ideal";
    case TSynthesisMode::Multiplicative:
        return "multiplicative";
    case TSynthesisMode::Distributive:
        break;
    }
    return "distributive";
}

// Searches the names SynthesisModeName gives, so the two cannot drift apart. The match is exact,
// including case.
std::optional<TSynthesisMode> SynthesisModeNamed(QStringView name)
{
    for (const TSynthesisMode mode : AllSynthesisModes)
        if (name == QLatin1String(SynthesisModeName(mode)))
            return mode;
    return std::nullopt;
}

// The weight passed in is the one the node itself carries, and it scales every leaf below it.
std::vector<TLeafWeight> LeavesOf(const TWeightTree& node, long double weight)
{
    std::vector<TLeafWeight> leaves;
    CollectLeaves(node, weight, leaves);
    return leaves;
}

// Reads the count from the first leaf reached through first children, so each inner node on that
// way needs a child. The other leaves are not looked at; LeafScores raises an error if one has a
// different size.
int ObjectCountOf(const TWeightTree& root)
{
    const TWeightTree* node = &root;
    while (!node->Leaf())
        node = &node->Children.front();
    return int(node->Priorities.size());
}

std::vector<long double> LeafScores(const std::vector<TLeafWeight>& leaves, int objects,
                                    TSynthesisMode mode)
{
    const size_t m = size_t(objects);
    for (const TLeafWeight& leaf : leaves)
        if (leaf.Priorities->size() != m)
            Raise(PlatformError::RangeCheck);
    if (mode == TSynthesisMode::Multiplicative) {
        std::vector<long double> scores(m, 1.0L);
        // The weight acts as an exponent: a priority of 0.25 under weight 0.5 contributes a factor
        // of 0.5. A zero priority under a positive weight brings the whole score to zero.
        for (const TLeafWeight& leaf : leaves)
            for (size_t i = 0; i < m; ++i)
                scores[i] *= Finite(std::pow((*leaf.Priorities)[i], leaf.Weight));
        return scores;
    }
    // Summed object by object over the leaves in order, as the hierarchy's synthesis sums
    // its criteria: a flat tree gives its overall priorities to the last bit.
    std::vector<long double> scale(leaves.size(), 1.0L);
    if (mode == TSynthesisMode::Ideal) {
        for (size_t l = 0; l < leaves.size(); ++l) {
            const std::vector<long double>& a = *leaves[l].Priorities;
            // Ideal synthesis scales each leaf so that its best object gets 1: {0.2, 0.5, 0.3} has
            // the scale 2 and becomes {0.4, 1, 0.6}. A leaf with no positive priority gets scale 0
            // and adds nothing, which avoids a division by zero.
            const long double top = a.empty() ? 0 : *std::max_element(a.begin(), a.end());
            scale[l] = top > 0 ? 1 / top : 0;
        }
    }
    std::vector<long double> scores(m, 0.0L);
    for (size_t i = 0; i < m; ++i) {
        long double score = 0;
        for (size_t l = 0; l < leaves.size(); ++l) {
            const long double a = (*leaves[l].Priorities)[i];
            score += mode == TSynthesisMode::Ideal ? leaves[l].Weight * (a * scale[l])
                                                   : a * leaves[l].Weight;
        }
        scores[i] = Finite(score);
    }
    return scores;
}

// Scores keeps the raw result of the mode. Overall is what gets ranked: distributive scores are
// taken as they are, the others are divided by their sum, so ideal scores {1, 0.5} become about
// {0.667, 0.333}.
TModeSynthesis Synthesise(const TWeightTree& root, TSynthesisMode mode)
{
    TModeSynthesis result;
    result.Mode = mode;
    result.Scores = LeafScores(LeavesOf(root), ObjectCountOf(root), mode);
    if (mode == TSynthesisMode::Distributive) {
        result.Overall = result.Scores;
    } else {
        long double sum = 0;
        for (const long double r : result.Scores)
            sum += r;
        result.Overall.reserve(result.Scores.size());
        for (const long double r : result.Scores)
            result.Overall.push_back(Divide(r, sum));
    }
    result.Ranking = RankOrder(result.Overall);
    return result;
}

// Comparing with the first mode is enough, since all rankings agree exactly when each equals the
// first. An empty list never reaches front() and gives false.
bool ModeDependentRanking(const std::vector<TModeSynthesis>& modes)
{
    for (const TModeSynthesis& mode : modes)
        if (mode.Ranking != modes.front().Ranking)
            return true;
    return false;
}

} // namespace kelm
