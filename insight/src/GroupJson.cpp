// SPDX-License-Identifier: MIT
#include "kelm/insight/GroupWriters.h"

#include "kelm/insight/Csv.h"
#include "kelm/insight/Json.h"
#include "kelm/insight/Results.h"

namespace kelm
{

namespace
{

void WriteNames(JsonWriter& json, const QStringList& names)
{
    json.BeginArray();
    for (const QString& name : names)
        json.String(name);
    json.EndArray();
}

/// The figures of one analysed matrix: lambda max, CR (approximate where completed), GCI.
void WriteAnalysis(JsonWriter& json, const TNodeAnalysis& node)
{
    // Writes into the object the caller has open, which may already hold other members.
    json.Member("lambda_max", node.Analysis.LambdaMax)
        .Member("cr", node.Analysis.ConsistencyRatio)
        .Member("cr_approximate", node.Approximate())
        .Member("gci", node.Gci);
}

// Writes a complete object as a value, so the caller must have written its key just before.
void WriteConsensus(JsonWriter& json, const TConsensus& c)
{
    json.BeginObject()
        .Member("s_star", c.SStar)
        .Member("s", c.S)
        .Member("h_alpha", c.HAlpha)
        .Member("h_gamma", c.HGamma)
        .Member("h_beta", c.DBeta)
        .Member("words", ConsensusWords(c.SStar, true))
        .EndObject();
}

// Finds the node with the highest CR. Nodes without a CR are passed over, ties keep the earlier
// node, and 0 is returned when none has one: for none, 0.05, 0.12, 0.12 the result is 2.
std::size_t WorstNode(const TMemberResult& member)
{
    std::size_t worst = 0;
    for (std::size_t n = 0; n < member.Nodes.size(); ++n) {
        const auto& cr = member.Nodes[n].Own.Analysis.ConsistencyRatio;
        const auto& best = member.Nodes[worst].Own.Analysis.ConsistencyRatio;
        if (cr && (!best || *cr > *best))
            worst = n;
    }
    return worst;
}

} // namespace

// Arrays in the output are matched by position: the n-th weight belongs to the n-th member. These
// weights are the shares before exclusion. Single matrices and trees share one layout, but some
// keys differ and only trees get per-member nodes.
std::string GroupJson(const TGroupResult& group)
{
    JsonWriter json;
    json.BeginObject().Member("kelm", 1).Member("command", "group").Key("members").BeginArray();
    for (const TMemberResult& member : group.Members)
        json.String(PathText(member.Path));
    json.EndArray().Key("weights").BeginArray();
    for (const TMemberResult& member : group.Members)
        json.Number(member.Weight);
    json.EndArray().Key("aggregate").BeginArray();
    for (const TSchemeResult& scheme : group.Schemes)
        json.String(std::string_view(AggregationName(scheme.Scheme)));
    json.EndArray()
        .Member("missing", MissingMethodName(group.Missing))
        .Member("mode", SynthesisModeName(group.Mode))
        .Member("max_cr", group.MaxCr)
        .Member("goal", group.Goal)
        .Key(group.Trees ? "objects" : "names");
    WriteNames(json, group.Objects);

    json.Key("individual").BeginArray();
    for (const TMemberResult& member : group.Members) {
        json.BeginObject().Member("member", PathText(member.Path));
        json.Member(group.Trees ? "overall" : "priorities", member.Overall);
        // One set of figures has to stand for the whole member, so the least consistent node is
        // used. With a single matrix that is simply the matrix.
        WriteAnalysis(json, member.Nodes[WorstNode(member)].Own);
        json.Member("gcompi", member.Gcompi)
            .Member("compatibility", member.Compatibility)
            .Member("compatible", member.Compatibility <= CompatibilityLimit)
            .Member("excluded", member.Excluded)
            .Key("reason");
        // The key is written for every member, with null for one that is not excluded, so readers
        // can rely on finding it.
        if (member.Excluded)
            json.String(member.Reason);
        else
            json.Null();
        if (group.Trees) {
            json.Key("nodes").BeginArray();
            for (std::size_t n = 0; n < member.Nodes.size(); ++n) {
                const TMemberNode& node = member.Nodes[n];
                json.BeginObject().Key("path");
                // A member's nodes have the same indices as the group's, so the path is taken from
                // there.
                WriteNames(json, group.Nodes[n].NodePath);
                json.Member("priorities", node.Own.Analysis.Priorities);
                WriteAnalysis(json, node.Own);
                json.Member("gcompi", node.Gcompi)
                    .Member("compatibility", node.Compatibility)
                    .EndObject();
            }
            json.EndArray();
        }
        json.EndObject();
    }
    json.EndArray();

    json.Key("nodes").BeginArray();
    for (const TGroupNode& node : group.Nodes) {
        json.BeginObject().Key("path");
        WriteNames(json, node.NodePath);
        json.Member("file", node.File).Key("names");
        WriteNames(json, node.Names);
        json.Key("group_matrix").BeginArray();
        for (std::size_t i = 0; i < node.Matrix.Matrix.size(); ++i) {
            json.BeginArray();
            for (std::size_t j = 0; j < node.Matrix.Matrix[i].size(); ++j) {
                // A judgement the group does not have is written as null and not as the number in
                // its cell. The figures that follow describe the matrix after completion.
                if (node.Matrix.Known[i][j])
                    json.Number(node.Matrix.Matrix[i][j]);
                else
                    json.Null();
            }
            json.EndArray();
        }
        json.EndArray();
        WriteAnalysis(json, node.Analysis);
        json.Member("priorities", node.Analysis.Analysis.Priorities)
            .Member("global_weight", node.GlobalWeight)
            .Key("consensus");
        WriteConsensus(json, node.Consensus);
        json.EndObject();
    }
    json.EndArray();

    // An object keyed by scheme name, in the order the schemes were computed. Each ranking entry
    // repeats the name and priority, so it can be read without the objects array.
    json.Key("schemes").BeginObject();
    for (const TSchemeResult& scheme : group.Schemes) {
        json.Key(AggregationName(scheme.Scheme)).BeginObject().Member("overall", scheme.Overall);
        json.Key("ranking").BeginArray();
        for (std::size_t r = 0; r < scheme.Ranking.size(); ++r) {
            // Ranking holds item numbers from 1, while Objects and Overall are indexed from 0.
            // Ranking 2, 1 with priorities 0.4, 0.6 gives the first record rank 1, item 2,
            // priority 0.6.
            const int item = scheme.Ranking[r];
            json.BeginObject()
                .Member("rank", int(r) + 1)
                .Member("item", item)
                .Member("name", group.Objects.value(item - 1))
                .Member("priority", scheme.Overall[std::size_t(item - 1)])
                .EndObject();
        }
        json.EndArray().EndObject();
    }
    json.EndObject();

    json.Key("consensus")
        .BeginObject()
        .Member("s_star", group.SStar)
        .Member("s", group.S)
        .Member("words", ConsensusWords(group.SStar, true))
        .Member("objects_s_star", group.ObjectsSStar)
        .EndObject()
        .Key("furthest");
    // A negative index means no included member had a Gcompi to compare, and null is written.
    if (group.Furthest >= 0)
        json.String(PathText(group.Members[std::size_t(group.Furthest)].Path));
    else
        json.Null();
    json.EndObject();
    return json.Text();
}

// One table holds two kinds of row, both with the twelve columns of the header. Member rows leave
// the scheme blank and scheme rows leave the member blank, so a reader can tell them apart by
// these columns.
std::string GroupCsv(const TGroupResult& group)
{
    std::string out =
        CsvRecord({"member", "scheme", "node", "item", "name", "priority", "lambda_max", "cr",
                   "cr_approximate", "gcompi", "compatibility", "excluded"});
    // An absent figure becomes an empty field, which keeps it distinct from zero.
    const auto number = [](const std::optional<long double>& v) {
        return v ? ShortestNumber(*v) : std::string();
    };
    for (const TMemberResult& member : group.Members)
        for (std::size_t n = 0; n < member.Nodes.size(); ++n) {
            const TMemberNode& node = member.Nodes[n];
            const TMatrixAnalysis& a = node.Own.Analysis;
            // One row per item of a node, so the node's own figures, from lambda max to
            // compatibility, are repeated on each of its rows. Excluded members are written as
            // well and marked in the last column.
            for (std::size_t i = 0; i < a.Priorities.size(); ++i)
                out += CsvRecord(
                    {CsvText(PathText(member.Path)), "",
                     CsvText(group.Nodes[n].NodePath.join(QLatin1Char('/'))), std::to_string(i + 1),
                     CsvText(group.Nodes[n].Names.value(int(i))), ShortestNumber(a.Priorities[i]),
                     ShortestNumber(a.LambdaMax), number(a.ConsistencyRatio),
                     node.Own.Approximate() ? "true" : "false", number(node.Gcompi),
                     ShortestNumber(node.Compatibility), member.Excluded ? "true" : "false"});
        }
    for (const TSchemeResult& scheme : group.Schemes)
        for (std::size_t i = 0; i < scheme.Overall.size(); ++i)
            out += CsvRecord({"", AggregationName(scheme.Scheme), "", std::to_string(i + 1),
                              CsvText(group.Objects.value(int(i))),
                              ShortestNumber(scheme.Overall[i]), "", "", "", "", "", ""});
    return out;
}

} // namespace kelm
