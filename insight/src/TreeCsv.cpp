// SPDX-License-Identifier: MIT
#include "kelm/insight/CompletedMatrices.h"
#include "kelm/insight/Consistency.h"
#include "kelm/insight/Csv.h"
#include "kelm/insight/Json.h"
#include "kelm/insight/TreeReport.h"

#include "kelm/insight/Results.h"

#include "ResultLabels.h"
#include "ResultParts.h"

namespace kelm
{

namespace
{

// The column order must match the rows built in ObjectRows(), and both are extended in the same
// way for the variant with a folder.
CsvRow ObjectHeader()
{
    return {"mode", "item", "label", "name", "priority", "score", "rank"};
}

/// One row per object and mode.
std::vector<CsvRow> ObjectRows(const TDecisionTree& tree, const TTreeAnalysis& analysis)
{
    std::vector<CsvRow> rows;
    for (const TModeSynthesis& mode : analysis.Modes) {
        // Turns the ranking, a list of object numbers from best to worst, into a rank per object:
        // {3, 1, 2} becomes {2, 3, 1}. Each object number must occur exactly once, from 1 to the
        // length of the list.
        std::vector<int> ranks(mode.Ranking.size());
        for (size_t k = 0; k < mode.Ranking.size(); ++k)
            ranks[size_t(mode.Ranking[k] - 1)] = int(k + 1);
        for (size_t i = 0; i < mode.Overall.size(); ++i)
            rows.push_back({SynthesisModeName(mode.Mode), std::to_string(i + 1),
                            CsvText(ObjectLabel(int(i + 1))),
                            CsvText(tree.Objects.value(qsizetype(i))),
                            ShortestNumber(mode.Overall[i]), ShortestNumber(mode.Scores[i]),
                            std::to_string(ranks[i])});
    }
    return rows;
}

} // namespace

// Writes two tables one after the other, first the nodes and then the objects, each with its own
// header record. They differ in columns, and only the second header tells a reader where one ends.
std::string TreeCsv(const TDecisionTree& tree, const TTreeAnalysis& analysis)
{
    const auto number = [](long double value) { return ShortestNumber(value); };
    // Where judgements were missing, two columns more: whether the CR is approximate (that
    // of the completion) and the GCI.
    const bool completed = HasCompletedMatrix(tree);
    CsvRow header{"path", "kind", "local_weight", "global_weight", "lambda_max", "ci", "cr"};
    if (completed)
        header.insert(header.end(), {"cr_approximate", "gci"});
    std::string out = CsvRecord(header);
    ForEachNode(tree, [&](const TTreeNode& node, const QStringList& path) {
        const TMatrixAnalysis& a = node.Matrix.Analysis;
        std::vector<std::string> row{CsvText(path.join(QLatin1Char('/'))),
                                     node.Leaf ? "leaf" : "node", number(node.LocalWeight),
                                     number(node.GlobalWeight)};
        if (a.Converged) {
            row.push_back(number(a.LambdaMax));
            row.push_back(number(a.ConsistencyIndex));
            row.push_back(a.ConsistencyRatio ? number(*a.ConsistencyRatio) : std::string());
        } else {
            // Four fields are filled so far, so this adds three empty ones for lambda_max, ci and
            // cr and keeps what follows in its column.
            row.resize(7);
        }
        // Decided once for the whole tree and not per node, so all records of this table have as
        // many fields as the header; a node with complete judgements writes false.
        if (completed) {
            row.push_back(node.Matrix.Incomplete() ? "true" : "false");
            const auto gci = GeometricConsistencyIndex(a.Matrix, a.Order);
            // The field is left empty when there is no index or the analysis did not converge, but
            // it is always added.
            row.push_back(gci && a.Converged ? number(*gci) : std::string());
        }
        out += CsvRecord(row);
    });
    out += CsvRecord(ObjectHeader());
    for (const CsvRow& row : ObjectRows(tree, analysis))
        out += CsvRecord(row);
    return out;
}

// Wraps the common object columns with the folder in front and its bytes at the end, nine in all.
// TreeObjectCsvRows() has to add its two fields at the same ends.
CsvRow TreeObjectCsvHeader()
{
    CsvRow header = ObjectHeader();
    header.insert(header.begin(), "folder");
    header.push_back("folder_bytes");
    return header;
}

std::vector<CsvRow> TreeObjectCsvRows(const TDecisionTree& tree, const TTreeAnalysis& analysis)
{
    std::vector<CsvRow> rows = ObjectRows(tree, analysis);
    // Both forms of the folder are the same for the whole tree, so they are made once and repeated
    // in each row. That lets every row stand by itself when rows of several trees are put
    // together.
    const std::string folder = CsvText(PathText(tree.Folder));
    const std::string bytes = PathBytes(tree.Folder);
    for (CsvRow& row : rows) {
        row.insert(row.begin(), folder);
        row.push_back(bytes);
    }
    return rows;
}

// Opens with the same members as TreeJson(), so a reader can handle both alike and recognise a
// failure by the error member.
std::string TreeErrorJson(const QString& folder, const QString& message)
{
    JsonWriter json;
    json.BeginObject().Member("kelm", 1).Member("command", "tree");
    WritePath(json, "folder", folder);
    json.Member("error", message).EndObject();
    return json.Text() + '\n';
}

} // namespace kelm
