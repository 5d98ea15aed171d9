// SPDX-License-Identifier: MIT
#include "kelm/insight/Group.h"

#include "kelm/data/MatrixFile.h"
#include "kelm/data/NativePath.h"
#include "kelm/insight/Consistency.h"
#include "kelm/model/NumberFormat.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelm
{

namespace
{

/// One step of the computation: stops it where it was asked to, counts it otherwise.
void Step(const TGroupOptions& options)
{
    // Cancellation is tested before counting, so a cancelled step is not added to Done. LoadGroup
    // takes one step per path and AnalyseGroup one per member, which makes 6 steps for a load of 3
    // members.
    if (options.Cancel && options.Cancel->load())
        throw GroupCancelled();
    if (options.Done)
        ++*options.Done;
}

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// Excluded members keep their position with weight 0, so the result still lines up with the member
// list. Weights 0.5, 0.3, 0.2 without the second become 0.5 / 0.7 = 0.714, 0 and 0.286.
std::vector<long double> Renormalised(const std::vector<long double>& weights,
                                      const std::vector<bool>& included)
{
    std::vector<long double> kept(weights.size(), 0.0L);
    long double sum = 0;
    for (std::size_t k = 0; k < weights.size(); ++k)
        if (included[k])
            sum += weights[k];
    // Left with weight 0 alone, the group has no judgement to aggregate: say so, rather
    // than that no item is compared with another.
    if (!(sum > 0))
        throw std::runtime_error("Все участники с ненулевым весом исключены: у оставшихся вес 0");
    for (std::size_t k = 0; k < weights.size(); ++k)
        if (included[k])
            kept[k] = weights[k] / sum;
    return kept;
}

// Builds the nested tree that Synthesise takes from the flat node list, starting at node k. A
// leaf's local priorities rank the objects; at any other node they are the weights of its
// children, so weights and children must stay in the same order.
TWeightTree WeightTree(const std::vector<TMemberMatrix>& shape,
                       const std::vector<std::vector<long double>>& local, std::size_t k)
{
    TWeightTree node;
    if (shape[k].Leaf()) {
        node.Priorities = local[k];
        return node;
    }
    node.Weights = local[k];
    for (const int child : shape[k].Children)
        node.Children.push_back(WeightTree(shape, local, std::size_t(child)));
    return node;
}

/// The objects' overall priorities of a tree whose nodes have the given local priorities,
/// synthesised in mode; each node's global weight (the goal 1) in globals.
std::vector<long double> SynthesiseTree(const std::vector<TMemberMatrix>& shape,
                                        const std::vector<std::vector<long double>>& local,
                                        TSynthesisMode mode,
                                        std::vector<long double>* globals = nullptr)
{
    // A child's global weight is its parent's times the local priority the parent gives it: below
    // the goal, a criterion of 0.6 with a subcriterion of 0.5 gives 0.3. Negative child entries
    // refer to no node and are skipped.
    if (globals) {
        std::vector<long double>& g = *globals;
        g.assign(shape.size(), 0.0L);
        g[0] = 1;
        // Children come after their parent in tree order, so g is set before it is read.
        for (std::size_t k = 0; k < shape.size(); ++k)
            for (std::size_t c = 0; c < shape[k].Children.size(); ++c)
                if (shape[k].Children[c] >= 0)
                    g[std::size_t(shape[k].Children[c])] = g[k] * local[k][c];
    }
    return Synthesise(WeightTree(shape, local, 0), mode).Overall;
}

QString ShortCr(long double cr)
{
    return QString::number(double(cr), 'g', 6);
}

} // namespace

// These names are both what AggregationsOf accepts and what GroupJson and GroupCsv write, so a
// change here alters input and output together.
const char* AggregationName(TAggregation scheme)
{
    switch (scheme) {
    case TAggregation::AipGeometric:
        return "aip-geometric";
    case TAggregation::AipArithmetic:
        return "aip-arithmetic";
    case TAggregation::NodeAipGeometric:
        return "node-aip-geometric";
    case TAggregation::NodeAipArithmetic:
        return "node-aip-arithmetic";
    case TAggregation::Aij:
        break;
    }
    return "aij";
}

// Turns a scheme name into the schemes to compute, or nullopt if the name is unknown. The trees
// flag matters only for "all"; a node scheme asked for by name is returned either way.
std::optional<std::vector<TAggregation>> AggregationsOf(const QString& name, bool trees)
{
    // The order matters: without trees, "all" takes the first three entries, which leaves out the
    // two node-by-node schemes.
    const std::vector<TAggregation> every{
        TAggregation::Aij, TAggregation::AipGeometric, TAggregation::AipArithmetic,
        TAggregation::NodeAipGeometric, TAggregation::NodeAipArithmetic};
    if (name == QLatin1String("all"))
        return trees ? every : std::vector<TAggregation>(every.begin(), every.begin() + 3);
    for (const TAggregation scheme : every)
        if (name == QLatin1String(AggregationName(scheme)))
            return std::vector<TAggregation>{scheme};
    return std::nullopt;
}

// Used both for a member's own matrix and for the group's aggregated one. Gaps are filled first,
// and both the analysis and the GCI then work on the same completed matrix. A matrix without gaps
// leaves Completion unset.
TNodeAnalysis AnalyseJudgements(const TJudgements& judgements, int order, TMissingMethod method)
{
    TNodeAnalysis result;
    // Points at the input, or at the completed matrix held in result, which saves a copy of
    // either.
    const TReal2DArray* completed = &judgements.Matrix;
    if (HasMissing(judgements.Known)) {
        result.Completion = CompleteMissing(method, judgements.Matrix, judgements.Known, order);
        completed = &result.Completion->Completed;
    }
    result.Analysis = AnalyseMatrix(*completed, order);
    if (!result.Analysis.Converged)
        Fail(QStringLiteral("Алгоритм не сошелся!!!"));
    result.Gci = GeometricConsistencyIndex(*completed, order);
    return result;
}

// Works in passes that depend on each other: analyse every member and settle exclusions,
// renormalise the weights, aggregate and analyse the group at each node, measure members against
// it, then compute the requested schemes and the overall consensus. Excluded members stay in the
// results with all their figures.
TGroupResult AnalyseGroup(const std::vector<TGroupMember>& members, const TGroupOptions& options)
{
    if (members.empty())
        Fail(QStringLiteral("Нет участников"));
    // Comparing everyone with the first member is enough to establish one common structure.
    // Everything below relies on it, using the first member's nodes as the shape and the same node
    // index n for all members.
    for (std::size_t k = 1; k < members.size(); ++k)
        if (const auto difference = StructureDifference(members[0], members[k]))
            Fail(QStringLiteral("Участники %1 и %2 различаются: %3")
                     .arg(DisplayPath(members[0].Path), DisplayPath(members[k].Path), *difference));

    const std::vector<TMemberMatrix>& shape = members[0].Nodes;
    const std::size_t nodeCount = shape.size();
    const std::size_t memberCount = members.size();
    TGroupResult group;
    group.Goal = members[0].Goal;
    group.Objects = members[0].Objects;
    group.Trees = members[0].Folder;
    group.Missing = options.Missing;
    group.Mode = options.Mode;
    group.MaxCr = options.MaxCr;
    // These shares cover all members and are what the results report. The shares used for
    // aggregation are computed later, once exclusions are known.
    const std::vector<long double> weights = NormaliseWeights(options.Weights, int(memberCount));

    // Each member on its own: every node completed and analysed, its overall priorities.
    std::vector<bool> included(memberCount, true);
    group.Members.resize(memberCount);
    for (std::size_t k = 0; k < memberCount; ++k) {
        Step(options);
        TMemberResult& member = group.Members[k];
        member.Path = members[k].Path;
        member.Weight = weights[k];
        std::vector<std::vector<long double>> local;
        for (std::size_t n = 0; n < nodeCount; ++n) {
            const TMemberMatrix& matrix = members[k].Nodes[n];
            TMemberNode node;
            try {
                // Completed here is the member's matrix as loaded, with Known marking the
                // judgements actually given; AnalyseJudgements fills the gaps by the chosen
                // method.
                node.Own = AnalyseJudgements({matrix.Completed, matrix.Known}, matrix.Order,
                                             options.Missing);
            } catch (const TDisconnectedJudgements& e) {
                const QString path = DisplayPath(matrix.Path);
                // Disconnected judgements carry their text in two languages, and TGroupError keeps
                // both with the matrix path in front. The general handler below passes on only the
                // what() text.
                throw TGroupError(path + QStringLiteral(": ") + QString::fromUtf8(e.what()),
                                  path + QStringLiteral(": ") +
                                      QString::fromStdString(e.English()));
            } catch (const std::exception& e) {
                Fail(QStringLiteral("%1: %2").arg(DisplayPath(matrix.Path),
                                                  QString::fromUtf8(e.what())));
            }
            // A node may have no consistency ratio; it then affects neither WorstCr nor the
            // exclusion.
            const auto& cr = node.Own.Analysis.ConsistencyRatio;
            if (cr && (!member.WorstCr || *cr > *member.WorstCr))
                member.WorstCr = *cr;
            // The limit itself is still accepted. Reason names the first node above it, while
            // WorstCr goes on to the highest: with a limit of 0.1 and nodes at 0.12 and 0.25,
            // Reason shows 0.12 and WorstCr is 0.25.
            if (options.MaxCr && cr && *cr > *options.MaxCr && !member.Excluded) {
                member.Excluded = true;
                member.Reason =
                    QStringLiteral("CR %1 > %2%3")
                        .arg(ShortCr(*cr), ShortCr(*options.MaxCr),
                             matrix.File.isEmpty() ? QString()
                                                   : QStringLiteral(" в «%1»").arg(matrix.File));
            }
            // The priorities are copied before the node is moved into the member.
            local.push_back(node.Own.Analysis.Priorities);
            member.Nodes.push_back(std::move(node));
        }
        // Computed for excluded members too, since the results show their priorities and the AIP
        // schemes need one vector per member.
        member.Overall = SynthesiseTree(shape, local, options.Mode);
        included[k] = !member.Excluded;
    }
    // MaxCr holds a value here: there is at least one member, and only the test against MaxCr sets
    // Excluded.
    if (std::none_of(included.begin(), included.end(), [](bool b) { return b; }))
        Fail(QStringLiteral("Все участники исключены: CR выше %1").arg(ShortCr(*options.MaxCr)));
    const std::vector<long double> kept = Renormalised(weights, included);

    // The group at each node: the AIJ matrix, its analysis and the consensus.
    std::vector<std::vector<long double>> groupLocal;
    group.Nodes.resize(nodeCount);
    for (std::size_t n = 0; n < nodeCount; ++n) {
        const TMemberMatrix& matrix = shape[n];
        TGroupNode& node = group.Nodes[n];
        node.NodePath = matrix.NodePath;
        node.File = matrix.File;
        node.Names = matrix.Names;
        node.Leaf = matrix.Leaf();
        // Sized in advance so that the pointers taken to its elements below stay valid.
        std::vector<TJudgements> own(memberCount);
        std::vector<const TJudgements*> pointers;
        std::vector<std::vector<long double>> vectors;
        for (std::size_t k = 0; k < memberCount; ++k) {
            own[k] = {members[k].Nodes[n].Completed, members[k].Nodes[n].Known};
            // All members are passed, excluded ones too, because kept is matched by position and
            // gives those weight 0. The consensus vectors carry no weights, so there excluded
            // members have to be left out.
            pointers.push_back(&own[k]);
            if (included[k])
                vectors.push_back(group.Members[k].Nodes[n].Own.Analysis.Priorities);
        }
        node.Matrix = AggregateJudgements(pointers, kept, matrix.Order);
        // The aggregated matrix can still have gaps, so it goes through the same completion and
        // analysis as a member's matrix.
        node.Analysis = AnalyseJudgements(node.Matrix, matrix.Order, options.Missing);
        node.Consensus = MeasureConsensus(vectors);
        groupLocal.push_back(node.Analysis.Analysis.Priorities);
    }
    // Global weights come from the AIJ priorities whichever schemes were requested, as the member
    // comparison and the consensus below both depend on them.
    std::vector<long double> globals;
    const std::vector<long double> aijOverall =
        SynthesiseTree(shape, groupLocal, options.Mode, &globals);
    for (std::size_t n = 0; n < nodeCount; ++n)
        group.Nodes[n].GlobalWeight = globals[n];

    // Each member against the group's priorities.
    for (std::size_t k = 0; k < memberCount; ++k) {
        TMemberResult& member = group.Members[k];
        long double gcompiSum = 0;
        long double gcompiWeight = 0;
        long double compatibilitySum = 0;
        for (std::size_t n = 0; n < nodeCount; ++n) {
            TMemberNode& node = member.Nodes[n];
            const int order = shape[n].Order;
            node.Gcompi = Gcompi(node.Own.Analysis.Matrix, groupLocal[n], order);
            node.Compatibility = Compatibility(node.Own.Analysis.Matrix, groupLocal[n], order);
            // Nodes without a Gcompi are left out of both the sum and its weight. For a goal at
            // 0.1 with weight 1, a node at 0.2 with weight 0.6 and a node without a value, the
            // mean is (0.1 + 0.12) / 1.6 = 0.1375.
            if (node.Gcompi) {
                gcompiSum += globals[n] * *node.Gcompi;
                gcompiWeight += globals[n];
            }
            compatibilitySum += globals[n] * node.Compatibility;
        }
        // Global weights add up to 1 at the goal and more for the levels below, so the sum has to
        // be divided out to give a mean over the nodes.
        long double globalSum = 0;
        for (const long double g : globals)
            globalSum += g;
        if (gcompiWeight > 0)
            member.Gcompi = gcompiSum / gcompiWeight;
        member.Compatibility = compatibilitySum / globalSum;
        // Only included members that have a Gcompi can be the furthest, which is why the stored
        // index can be dereferenced. On a tie the earlier member stays.
        if (included[k] && member.Gcompi &&
            (group.Furthest < 0 ||
             *member.Gcompi > *group.Members[std::size_t(group.Furthest)].Gcompi))
            group.Furthest = int(k);
    }

    // The schemes asked for.
    for (const TAggregation scheme : options.Schemes) {
        TSchemeResult result;
        result.Scheme = scheme;
        const bool geometric =
            scheme == TAggregation::AipGeometric || scheme == TAggregation::NodeAipGeometric;
        switch (scheme) {
        case TAggregation::Aij:
            result.Overall = aijOverall;
            break;
        case TAggregation::AipGeometric:
        case TAggregation::AipArithmetic: {
            // Each member's tree was synthesised first, and the finished object priorities are now
            // combined. Excluded members take part with weight 0 to keep the positions aligned
            // with kept.
            std::vector<std::vector<long double>> overall;
            for (const TMemberResult& member : group.Members)
                overall.push_back(member.Overall);
            result.Overall = AggregatePriorities(overall, kept, geometric);
            break;
        }
        case TAggregation::NodeAipGeometric:
        case TAggregation::NodeAipArithmetic: {
            // The other order: priorities are combined across members at every node, and the tree
            // is synthesised once from the combined values.
            std::vector<std::vector<long double>> local;
            for (std::size_t n = 0; n < nodeCount; ++n) {
                std::vector<std::vector<long double>> vectors;
                for (const TMemberResult& member : group.Members)
                    vectors.push_back(member.Nodes[n].Own.Analysis.Priorities);
                local.push_back(AggregatePriorities(vectors, kept, geometric));
            }
            result.Overall = SynthesiseTree(shape, local, options.Mode);
            break;
        }
        }
        result.Ranking = RankOrder(result.Overall);
        group.Schemes.push_back(std::move(result));
    }

    // Consensus of the whole: the criteria nodes weighted by their global weights, and the
    // objects' over the leaves.
    if (nodeCount == 1) {
        group.SStar = group.Nodes[0].Consensus.SStar;
        group.S = group.Nodes[0].Consensus.S;
        return group;
    }
    long double sStar = 0;
    long double s = 0;
    long double weight = 0;
    long double objects = 0;
    // Leaves compare objects and the other nodes compare criteria, so they are kept apart. A goal
    // at 0.8 with weight 1 and a criteria node at 0.6 with weight 0.5 give (0.8 + 0.3) / 1.5 =
    // 0.733.
    for (const TGroupNode& node : group.Nodes) {
        if (node.Leaf) {
            // Not divided afterwards: leaf global weights total 1 when the local priorities at
            // each level do. Leaves of weight 0.7 and 0.3 at 0.9 and 0.5 give 0.78.
            objects += node.GlobalWeight * node.Consensus.SStar;
            continue;
        }
        sStar += node.GlobalWeight * node.Consensus.SStar;
        s += node.GlobalWeight * node.Consensus.S;
        weight += node.GlobalWeight;
    }
    group.SStar = sStar / weight;
    group.S = s / weight;
    group.ObjectsSStar = objects;
    return group;
}

// Members are kept in path order, which is the order options.Weights is matched in.
TGroupResult LoadGroup(const QStringList& paths, const TNumberStyle& style,
                       const TGroupOptions& options)
{
    std::vector<TGroupMember> members;
    members.reserve(std::size_t(paths.size()));
    for (const QString& path : paths) {
        Step(options);
        members.push_back(LoadGroupMember(path, style));
    }
    return AnalyseGroup(members, options);
}

// Returns the weights as written, in the order of members; AnalyseGroup normalises them. Rows that
// match no member are ignored, but a member without a row is an error.
std::vector<long double> ReadWeightsFile(const QString& file, const QStringList& members)
{
    const QString text = QString::fromUtf8(ReadFileBytes(file));
    QHash<QString, long double> byName;
    int line = 0;
    for (QString row : text.split(QLatin1Char('\n'))) {
        // Blank rows are counted too, so the number in an error message is the row's place in the
        // file.
        ++line;
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        if (row.trimmed().isEmpty())
            continue;
        // Splitting at the last comma lets an unquoted name contain commas: "north, east,2" is the
        // name "north, east" with weight 2. A row with no comma gets an empty value and fails the
        // number check.
        const qsizetype comma = row.lastIndexOf(QLatin1Char(','));
        QString name = comma < 0 ? row : row.left(comma);
        const QString value = comma < 0 ? QString() : row.mid(comma + 1).trimmed();
        if (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')) &&
            name.size() >= 2)
            name =
                name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        // The header is optional and recognised only in the first row.
        if (line == 1 && name == QLatin1String("member") && value == QLatin1String("weight"))
            continue;
        bool ok = false;
        const double weight = value.toDouble(&ok);
        // Text such as "nan" or "inf" can parse as a number, so both are refused here: NaN fails
        // the negated comparison and infinity the finite test. Zero is allowed.
        if (!ok || !(weight >= 0) || !std::isfinite(weight))
            Fail(QStringLiteral("%1, строка %2: вес «%3» не является неотрицательным числом")
                     .arg(DisplayPath(file), FormatInt(line, 0), value));
        // A name that appears twice keeps the weight of its last row.
        byName.insert(name, weight);
    }
    std::vector<long double> weights;
    for (const QString& member : members) {
        const QString stripped = member.endsWith(QLatin1Char('/')) ? member.chopped(1) : member;
        const QString entry = stripped.mid(stripped.lastIndexOf(QLatin1Char('/')) + 1);
        QString bare = entry;
        if (bare.endsWith(QLatin1String(".cry"), Qt::CaseInsensitive))
            bare.chop(4);
        // Tried from the most specific to the least: the path "set/a.cry" can be listed as itself,
        // "a.cry" or "a". Members in different folders with the same last part can therefore share
        // one row.
        const QStringList candidates{member, stripped, entry, bare};
        bool found = false;
        for (const QString& candidate : candidates)
            if (byName.contains(candidate)) {
                weights.push_back(byName.value(candidate));
                found = true;
                break;
            }
        if (!found)
            Fail(QStringLiteral("В %1 нет веса участника %2")
                     .arg(DisplayPath(file), DisplayPath(member)));
    }
    return weights;
}

} // namespace kelm
