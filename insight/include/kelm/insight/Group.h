// SPDX-License-Identifier: MIT
#pragma once

// A group decision: the members' matrices (or trees) aggregated by the schemes asked for,
// each member's distance from the group, and the panel's consensus, as values.

#include "kelm/analysis/IncompleteMatrix.h"
#include "kelm/insight/GroupMath.h"
#include "kelm/insight/TreeSynthesis.h"
#include "kelm/model/GroupLoading.h"
#include "kelm/model/MatrixModel.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelm
{

enum class TAggregation { Aij, AipGeometric, AipArithmetic, NodeAipGeometric, NodeAipArithmetic };

/// "aij", "aip-geometric", "aip-arithmetic", "node-aip-geometric", "node-aip-arithmetic".
const char* AggregationName(TAggregation scheme);
/// The schemes a --aggregate value names: one of the names, or "all" (every scheme; for
/// matrix members those without "node-"); nullopt for any other text.
std::optional<std::vector<TAggregation>> AggregationsOf(const QString& name, bool trees);

struct TGroupOptions {
    /// One per member, as given (empty: equal weights).
    std::vector<long double> Weights;
    std::vector<TAggregation> Schemes{TAggregation::Aij};
    /// Members with a CR above this at any node are left out.
    std::optional<long double> MaxCr;
    TMissingMethod Missing = TMissingMethod::Llsm;
    /// How the objects' priorities combine over the leaves (the overall priorities of the
    /// members and of every scheme).
    TSynthesisMode Mode = TSynthesisMode::Distributive;
    /// Set from another thread to stop the computation: it raises GroupCancelled soon after
    /// (between two members).
    const std::atomic<bool>* Cancel = nullptr;
    /// Counted up as the computation goes, for another thread to watch: one step as each
    /// member is read and one as each is analysed (GroupSteps in all).
    std::atomic<long long>* Done = nullptr;
};

/// The steps of LoadGroup for a panel of members (TGroupOptions::Done).
inline long long GroupSteps(qsizetype members)
{
    return 2 * static_cast<long long>(members);
}

/// A group computation stopped by TGroupOptions::Cancel: it has no result.
class GroupCancelled : public std::runtime_error
{
public:
    GroupCancelled() : std::runtime_error("Групповой расчёт прерван") {}
};

/// An error of one member whose message has an English form too (for JSON readers).
class TGroupError : public std::runtime_error
{
public:
    TGroupError(const QString& message, const QString& english)
        : std::runtime_error(message.toStdString()), english_(english)
    {
    }
    const QString& English() const { return english_; }

private:
    QString english_;
};

/// One matrix analysed: through its completion where judgements are missing.
struct TNodeAnalysis {
    TMatrixAnalysis Analysis;
    /// Set where judgements were missing: the completion the analysis is of (its CR is
    /// then approximate).
    std::optional<TCompletion> Completion;
    std::optional<long double> Gci;

    bool Approximate() const { return Completion.has_value(); }
};

/// Completes (by method, where judgements are missing) and analyses one matrix; a
/// decomposition that does not converge raises "Алгоритм не сошелся!!!".
TNodeAnalysis AnalyseJudgements(const TJudgements& judgements, int order, TMissingMethod method);

/// One member at one node.
struct TMemberNode {
    TNodeAnalysis Own;
    /// Against the group's (AIJ) priorities at the node.
    std::optional<long double> Gcompi;
    long double Compatibility = 1;
};

struct TMemberResult {
    QString Path;
    /// The weight as normalised over every member.
    long double Weight = 0;
    std::vector<TMemberNode> Nodes;
    /// The member's own overall priorities of the objects.
    std::vector<long double> Overall;
    /// The largest CR of its nodes (none where no node has one).
    std::optional<long double> WorstCr;
    /// Over the nodes, weighted by their global weights in the group's tree (one matrix:
    /// its own figures).
    std::optional<long double> Gcompi;
    long double Compatibility = 1;
    bool Excluded = false;
    /// Why it was left out: "CR 0.2 > 0.1 в «file»".
    QString Reason;
};

/// The group at one node.
struct TGroupNode {
    QStringList NodePath;
    QString File;
    QStringList Names;
    bool Leaf = true;
    /// The AIJ matrix of the included members and its analysis.
    TJudgements Matrix;
    TNodeAnalysis Analysis;
    /// The node's global weight in the AIJ tree (the goal 1).
    long double GlobalWeight = 1;
    TConsensus Consensus;
};

struct TSchemeResult {
    TAggregation Scheme = TAggregation::Aij;
    std::vector<long double> Overall;
    std::vector<int> Ranking;
};

struct TGroupResult {
    QString Goal;
    QStringList Objects;
    /// Members are folders (trees).
    bool Trees = false;
    TMissingMethod Missing = TMissingMethod::Llsm;
    TSynthesisMode Mode = TSynthesisMode::Distributive;
    std::optional<long double> MaxCr;
    std::vector<TMemberResult> Members;
    std::vector<TGroupNode> Nodes;
    std::vector<TSchemeResult> Schemes;
    /// The hierarchy's S* and S (one matrix: its node's); words from SStar.
    long double SStar = 1;
    long double S = 1;
    /// Trees: sum over the leaves of g(L) S*(L).
    std::optional<long double> ObjectsSStar;
    /// The included member furthest from the group (largest GCOMPI); -1 where none has one.
    int Furthest = -1;
};

/// The group of members already loaded. Members of different structures raise "Участники
/// A и B различаются: <the first difference>"; a weight count other than the members' is
/// the caller's to refuse. Every member excluded raises "Все участники исключены: CR выше
/// X".
TGroupResult AnalyseGroup(const std::vector<TGroupMember>& members, const TGroupOptions& options);

/// Loads every path (LoadGroupMember) and analyses the group, stopping where options ask.
TGroupResult LoadGroup(const QStringList& paths, const TNumberStyle& style,
                       const TGroupOptions& options);

/// Reads a weights file of "member,weight" lines (a header line "member,weight" allowed)
/// and gives the weight of each path, matched by the member's name (the path, its file
/// name, or its name without ".cry"). A member missing from the file, or a bad weight,
/// raises an error naming it.
std::vector<long double> ReadWeightsFile(const QString& file, const QStringList& members);

} // namespace kelm
