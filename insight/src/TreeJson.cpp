// SPDX-License-Identifier: MIT
#include "kelm/insight/CompletedMatrices.h"
#include "kelm/insight/Json.h"
#include "kelm/insight/Results.h"
#include "kelm/insight/TreeReport.h"

#include "ResultParts.h"

namespace kelm
{

namespace
{

// Writes a complete array value; the caller must have written its key, or be inside an array,
// beforehand.
void WriteNames(JsonWriter& json, const QStringList& names)
{
    json.BeginArray();
    for (const QString& name : names)
        json.String(name);
    json.EndArray();
}

// Writes one node as a flat object. Nesting is expressed by the path and the names of the
// children, not by nodes within nodes, so the object can be read without its parents.
void WriteNode(JsonWriter& json, const TTreeNode& node, const QStringList& path)
{
    const TMatrixAnalysis& analysis = node.Matrix.Analysis;
    json.BeginObject().Key("path");
    WriteNames(json, path);
    json.Member("name", node.Name);
    WritePath(json, "file", node.File);
    json.Member("kind", node.Leaf ? "leaf" : "node")
        .Member("order", node.Matrix.Order)
        .Member("reciprocal", analysis.Reciprocal)
        .Member("converged", analysis.Converged)
        .Member("local_weight", node.LocalWeight)
        .Member("global_weight", node.GlobalWeight);
    // Without convergence the same four keys are written as null, so the set of members does not
    // depend on the result and no unusable figures get out.
    if (analysis.Converged)
        json.Member("lambda_max", analysis.LambdaMax)
            .Member("ci", analysis.ConsistencyIndex)
            .Member("cr", analysis.ConsistencyRatio)
            .Member("priorities", analysis.Priorities);
    else
        json.Key("lambda_max").Null().Key("ci").Null().Key("cr").Null().Key("priorities").Null();
    WriteCompletionMembers(json, node.Matrix);
    // A leaf has no children member at all, rather than an empty array.
    if (!node.Leaf) {
        json.Key("children").BeginArray();
        for (const TTreeNode& child : node.Children)
            json.String(child.Name);
        json.EndArray();
    }
    json.EndObject();
}

} // namespace

// Builds the document strictly in output order: the tree, the flat list of nodes, the results by
// mode, the optional copy test and the warnings. Each Begin call needs its End call before the
// next member of the outer object.
std::string TreeJson(const TDecisionTree& tree, const TTreeAnalysis& analysis)
{
    JsonWriter json;
    json.BeginObject().Member("kelm", 1).Member("command", "tree");
    WritePath(json, "folder", tree.Folder);
    json.Member("goal", tree.Goal).Member("depth", tree.Depth()).Key("objects");
    WriteNames(json, tree.Objects);
    json.Key("nodes").BeginArray();
    ForEachNode(
        tree, [&](const TTreeNode& node, const QStringList& path) { WriteNode(json, node, path); });
    json.EndArray().Key("modes").BeginObject();
    // The modes form an object keyed by mode name, not an array, so a reader can look one up
    // directly.
    for (const TModeSynthesis& mode : analysis.Modes) {
        json.Key(SynthesisModeName(mode.Mode))
            .BeginObject()
            .Member("overall", mode.Overall)
            .Member("scores", mode.Scores)
            .Key("ranking");
        // The key was written by the chain above and this call supplies its value; nothing may be
        // written in between.
        WriteRanking(json, mode.Ranking, mode.Overall, tree.Objects);
        json.EndObject();
    }
    json.EndObject().Member("mode_dependent_ranking", analysis.ModeDependentRanking);
    // The member is present only if the test was run. An empty array therefore means a test
    // without results, and a missing member means no test.
    if (analysis.CopyTest) {
        json.Key("copy_test").BeginArray();
        for (const TCopyTestResult& result : *analysis.CopyTest) {
            json.BeginObject()
                .Member("mode", SynthesisModeName(result.Mode))
                .Member("copy_of", result.CopyOf)
                .Member("order_before", result.OrderBefore)
                .Member("order_after", result.OrderAfter)
                .Key("reversed")
                .BeginArray();
            // Each reversed pair becomes an array of two integers.
            for (const auto& [i, j] : result.Reversed)
                json.Ints({i, j});
            json.EndArray().EndObject();
        }
        json.EndArray();
    }
    json.Key("warnings");
    WriteNames(json, tree.Warnings);
    json.EndObject();
    return json.Text() + '\n';
}

} // namespace kelm
