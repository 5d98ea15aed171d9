// SPDX-License-Identifier: MIT
#pragma once

// The synthesis of a decision tree of any depth: goal, criteria, sub-criteria ..., and the
// objects under every leaf criterion. A node's local weights are its matrix's priorities; the
// global weight of the goal is 1 and that of a child is its parent's times its local weight.
// Three modes combine the leaves' priorities of the objects:
// - distributive: P_i = sum over leaves L of g(L) a^L_i (the two-level hierarchy's synthesis);
// - ideal (Saaty; Belton & Gear): R_i = sum g(L) a^L_i / max_k a^L_k, P = R / sum R;
// - multiplicative (weighted product): R_i = prod (a^L_i)^g(L), P = R / sum R.

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace kelm
{

enum class TSynthesisMode { Distributive, Ideal, Multiplicative };

/// The three modes in the order the outputs list them.
inline constexpr TSynthesisMode AllSynthesisModes[] = {
    TSynthesisMode::Distributive, TSynthesisMode::Ideal, TSynthesisMode::Multiplicative};

/// "distributive", "ideal", "multiplicative": the modes' names in options, JSON and CSV.
const char* SynthesisModeName(TSynthesisMode mode);
std::optional<TSynthesisMode> SynthesisModeNamed(QStringView name);

/// The weights of a tree as the synthesis sees them. A node has one local weight per child
/// (its matrix's priorities, in the order of its names); a leaf has no children and holds the
/// objects' priorities. Every leaf has the same number of objects.
struct TWeightTree {
    std::vector<long double> Weights;
    std::vector<TWeightTree> Children;
    std::vector<long double> Priorities;
    bool Leaf() const { return Children.empty(); }
};

/// One leaf with its global weight, in depth-first order.
struct TLeafWeight {
    long double Weight = 0;
    const std::vector<long double>* Priorities = nullptr;
};

/// The leaves under node, depth first, with their weights relative to node (node's own
/// weight taken as weight).
std::vector<TLeafWeight> LeavesOf(const TWeightTree& node, long double weight = 1);

/// The objects' figures of one mode: the unnormalised scores R (P itself for the distributive
/// mode), the overall priorities P and the object numbers (from 1) in ranking order (the rank
/// sort's order, as the hierarchy's ranking).
struct TModeSynthesis {
    TSynthesisMode Mode = TSynthesisMode::Distributive;
    std::vector<long double> Scores;
    std::vector<long double> Overall;
    std::vector<int> Ranking;
};

/// The number of objects: the size of the first leaf's priorities.
int ObjectCountOf(const TWeightTree& root);

/// The scores R of the leaves given, over objects objects (not normalised). A leaf whose
/// priorities are all 0 (a decomposition that failed) adds nothing in the ideal mode.
std::vector<long double> LeafScores(const std::vector<TLeafWeight>& leaves, int objects,
                                    TSynthesisMode mode);

/// The synthesis of the whole tree. A mode whose scores sum to 0 raises the arithmetic error.
TModeSynthesis Synthesise(const TWeightTree& root, TSynthesisMode mode);

/// Whether the rankings of the modes given are not all the same.
bool ModeDependentRanking(const std::vector<TModeSynthesis>& modes);

} // namespace kelm
