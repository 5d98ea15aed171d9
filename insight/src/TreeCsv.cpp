// SPDX-License-Identifier: MIT
#include "kelm/insight/Csv.h"
#include "kelm/insight/Json.h"
#include "kelm/insight/TreeReport.h"

#include "ResultLabels.h"

namespace kelm
{

std::string TreeCsv(const TDecisionTree& tree, const TTreeAnalysis& analysis)
{
    const auto number = [](long double value) { return ShortestNumber(value); };
    std::string out =
        CsvRecord({"path", "kind", "local_weight", "global_weight", "lambda_max", "ci", "cr"});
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
            row.resize(7);
        }
        out += CsvRecord(row);
    });
    out += CsvRecord({"mode", "item", "label", "name", "priority", "score", "rank"});
    for (const TModeSynthesis& mode : analysis.Modes) {
        std::vector<int> ranks(mode.Ranking.size());
        for (size_t k = 0; k < mode.Ranking.size(); ++k)
            ranks[size_t(mode.Ranking[k] - 1)] = int(k + 1);
        for (size_t i = 0; i < mode.Overall.size(); ++i)
            out += CsvRecord({SynthesisModeName(mode.Mode), std::to_string(i + 1),
                              CsvText(ObjectLabel(int(i + 1))),
                              CsvText(tree.Objects.value(qsizetype(i))), number(mode.Overall[i]),
                              number(mode.Scores[i]), std::to_string(ranks[i])});
    }
    return out;
}

} // namespace kelm
