// SPDX-License-Identifier: MIT
#include "kelm/insight/TreeSensitivityReport.h"

#include "kelm/insight/Csv.h"
#include "kelm/insight/Json.h"
#include "kelm/insight/Results.h"
#include "kelm/insight/TreeAnalysis.h"
#include "kelm/model/NumberFormat.h"

#include "ResultLabels.h"
#include "ResultParts.h"

namespace kelm
{

namespace
{

// Each path entry is a 1-based child position, so {2, 1} means the first child of the root's
// second child, and an empty path gives the root itself. An entry of 0 becomes a huge index
// through the cast, so it never passes for the first child. The result refers into the tree and
// lives only as long as the tree does.
const TTreeNode& NodeOf(const TDecisionTree& tree, const std::vector<int>& path)
{
    const TTreeNode* node = &tree.Root;
    for (const int k : path)
        node = &node->Children.at(size_t(k - 1));
    return *node;
}

// Takes the same walk as NodeOf but keeps the names met on the way. The root's own name is never
// added, so the root's path gives an empty list.
QStringList NamesOf(const TDecisionTree& tree, const std::vector<int>& path)
{
    QStringList names;
    const TTreeNode* node = &tree.Root;
    for (const int k : path) {
        node = &node->Children.at(size_t(k - 1));
        names << node->Name;
    }
    return names;
}

// Gathers the paths of inner nodes, parents before their children. A root whose first child is an
// inner node over leaves and whose second child is a leaf gives {} and {1}. The one path buffer is
// shared by the whole recursion, so each push must be matched by its pop, or later siblings would
// get paths that are too long.
void CollectNodes(const TTreeNode& node, std::vector<int>& path,
                  std::vector<std::vector<int>>& paths)
{
    if (node.Leaf)
        return;
    // Stores a copy, because the buffer goes on changing during the descent.
    paths.push_back(path);
    for (size_t k = 0; k < node.Children.size(); ++k) {
        path.push_back(int(k + 1));
        CollectNodes(node.Children[k], path, paths);
        path.pop_back();
    }
}

// The caller's PerCriterionOnly is overwritten for every node: cleared for the root, whose path is
// empty, and set for all others. The rest of the view passes through unchanged.
TSensitivityView NodeView(const TNodeSensitivity& node, const TSensitivityView& view)
{
    TSensitivityView shown = view;
    shown.PerCriterionOnly = !node.Path.empty();
    return shown;
}

} // namespace

// With a path given, just that node is analysed, and the path goes on without a check here that it
// names an inner node. Without one, CollectNodes supplies all inner nodes, root first, and the
// result keeps that order, which the writers below follow.
TTreeSensitivity AnalyseTreeSensitivity(const TDecisionTree& tree,
                                        const std::optional<std::vector<int>>& path,
                                        TSynthesisMode mode, const TSensitivityOptions& options)
{
    std::vector<std::vector<int>> paths;
    if (path) {
        paths.push_back(*path);
    } else {
        std::vector<int> at;
        CollectNodes(tree.Root, at, paths);
    }
    // Built once, since all the nodes are analysed against the same weights.
    const TWeightTree weights = WeightsOf(tree).Tree;
    TTreeSensitivity result;
    result.Mode = mode;
    for (const std::vector<int>& at : paths)
        result.Nodes.push_back(AnalyseNodeSensitivity(weights, at, mode, options));
    return result;
}

// Dresses one tree node as a flat hierarchy, so that the text and JSON writers made for
// hierarchies can print it: the node's children take the place of criteria. Nothing is computed
// here; weights, scores and ranking are copied from the finished node analysis, which must belong
// to the same tree.
THierarchy NodeProblem(const TDecisionTree& tree, const TNodeSensitivity& node)
{
    const TTreeNode& at = NodeOf(tree, node.Path);
    THierarchy problem;
    problem.Folder = tree.Folder;
    problem.Goal = tree.Goal;
    for (const TTreeNode& child : at.Children)
        problem.Criteria << child.Name;
    problem.Objects = tree.Objects;
    problem.Analysed = true;
    problem.EntryCount = int(at.Children.size()) + 1;
    problem.CriteriaWeights = node.Weights;
    problem.LocalPriorities = node.Local;
    problem.Overall = node.Scores;
    problem.Ranking = node.Ranking;
    return problem;
}

// The root section is left wholly to SensitivityText, while a deeper node first gets a heading
// with its path, global weight and ranking. The closing note about ideal synthesis comes once,
// after all nodes.
QStringList TreeSensitivityText(const TDecisionTree& tree, const TTreeSensitivity& sensitivity,
                                const TNumberStyle& style, const TSensitivityView& view)
{
    QStringList lines;
    // Keeps the goal line from being written more than once here. It matters when the analysis was
    // asked for a single deeper node: no root section comes first, so the goal has to be written
    // before that node.
    bool headed = false;
    for (const TNodeSensitivity& node : sensitivity.Nodes) {
        const THierarchy problem = NodeProblem(tree, node);
        const TSensitivityView shown = NodeView(node, view);
        if (!shown.PerCriterionOnly) {
            lines << SensitivityText(problem, node.Analysis, style, shown);
            headed = true;
            continue;
        }
        if (!headed) {
            lines << QStringLiteral("       Цель анализа - ") + tree.Goal;
            headed = true;
        }
        QStringList ranking;
        for (const int item : node.Ranking)
            ranking << ObjectLabel(item);
        // Both values go through one arg() call, so a node name that happens to contain "%2" is
        // not taken for a placeholder.
        lines << QString()
              << QStringLiteral("[Узел %1: глобальный вес %2]")
                     .arg(NamesOf(tree, node.Path).join(QStringLiteral(" / ")),
                          style.Fixed(node.GlobalWeight, 0, 4))
              << QStringLiteral("Ранжировка: ") + ranking.join(QLatin1Char(' '))
              << QStringLiteral("Вес одного подкритерия x меняется от 0 до 1, остальные делят "
                                "1 - x в прежних пропорциях.");
        lines << SensitivityText(problem, node.Analysis, style, shown);
    }
    if (sensitivity.Mode == TSynthesisMode::Ideal)
        lines << QString()
              << QStringLiteral("Идеальный синтез: оценки объектов - ненормированные суммы R.");
    return lines;
}

// Nests a complete SensitivityJson object for each node under "analysis", beside the node's place
// in the tree. The "path" array holds names, not positions, and is empty for the root.
std::string TreeSensitivityJson(const TDecisionTree& tree, const TTreeSensitivity& sensitivity,
                                const TSensitivityView& view)
{
    JsonWriter json;
    json.BeginObject().Member("kelm", 1).Member("command", "sensitivity");
    WritePath(json, "folder", tree.Folder);
    json.Member("goal", tree.Goal)
        .Member("depth", tree.Depth())
        .Member("mode", SynthesisModeName(sensitivity.Mode))
        .Key("nodes")
        .BeginArray();
    for (const TNodeSensitivity& node : sensitivity.Nodes) {
        json.BeginObject().Key("path").BeginArray();
        for (const QString& name : NamesOf(tree, node.Path))
            json.String(name);
        std::string analysis =
            SensitivityJson(NodeProblem(tree, node), node.Analysis, NodeView(node, view));
        analysis.pop_back(); // its line end
        json.EndArray()
            .Member("name", NodeOf(tree, node.Path).Name)
            .Member("global_weight", node.GlobalWeight)
            .Key("analysis")
            .Raw(analysis)
            .EndObject();
    }
    json.EndArray().EndObject();
    return json.Text() + '\n';
}

// Writes one of two tables, either curve points or crossings, under a single header. With no nodes
// at all the result is the crossings header alone.
std::string TreeSensitivityCsv(const TDecisionTree& tree, const TTreeSensitivity& sensitivity,
                               const TSensitivityView& view)
{
    // The first node decides the table for the whole output. This relies on all nodes sharing one
    // set of options, as AnalyseTreeSensitivity gives them.
    const bool curves = !sensitivity.Nodes.empty() && sensitivity.Nodes.front().Analysis.Curves;
    std::vector<std::string> header{"path", "child"};
    if (curves) {
        header.push_back("x");
        // One column per object: with three objects a record has six fields, and each curve point
        // must bring three scores to fill them.
        for (int i = 1; i <= int(tree.Objects.size()); ++i)
            header.push_back(CsvText(ObjectLabel(i)));
    } else {
        for (const char* name : {"name", "weight", "x", "i", "j", "ahead_above"})
            header.push_back(name);
    }
    std::string out = CsvRecord(header);
    for (const TNodeSensitivity& node : sensitivity.Nodes) {
        // The names are joined before CsvText, so the path stays one field; for the root it is
        // empty.
        const std::string path = CsvText(NamesOf(tree, node.Path).join(QLatin1Char('/')));
        const TTreeNode& at = NodeOf(tree, node.Path);
        for (const TCriterionSensitivity& child : node.Analysis.Criteria) {
            if (!view.Shows(child.Criterion))
                continue;
            const std::string number = std::to_string(child.Criterion);
            if (curves) {
                for (const TCurvePoint& point : child.Curve) {
                    std::vector<std::string> row{path, number, ShortestNumber(point.X)};
                    for (const long double value : point.Overall)
                        row.push_back(ShortestNumber(value));
                    out += CsvRecord(row);
                }
                continue;
            }
            const std::string name = CsvText(at.Children.at(size_t(child.Criterion - 1)).Name);
            // One record per crossing, so a child without crossings leaves no trace in this table.
            for (const TCrossing& crossing : child.Crossings)
                out += CsvRecord({path, number, name, ShortestNumber(child.Weight),
                                  ShortestNumber(crossing.X), std::to_string(crossing.I),
                                  std::to_string(crossing.J), std::to_string(crossing.AheadAbove)});
        }
    }
    return out;
}

} // namespace kelm
