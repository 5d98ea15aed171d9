// SPDX-License-Identifier: MIT
#include "kelm/insight/Csv.h"
#include "kelm/insight/Json.h"
#include "kelm/insight/Results.h"

#include "ResultLabels.h"

#include <optional>

namespace kelm
{

namespace
{

// Turns analysed matrices and hierarchies into CSV rows and whole tables. Fields are matched to
// the header by position alone, so each row builder must follow the order of its header. Both
// headers end with the path's bytes, a column that PathCsvTable keeps or drops for the whole
// table. The two ResultCsv functions load a path, build its rows and write the table in one go.
std::string Int(int value)
{
    return std::to_string(value);
}

// A missing value becomes an empty field, which keeps the later columns in place.
std::string Optional(const std::optional<long double>& value)
{
    return value ? ShortestNumber(*value) : std::string();
}

/// Each item's place (from 1) in a ranking of item numbers.
std::vector<int> RanksOf(const std::vector<int>& ranking)
{
    std::vector<int> ranks(ranking.size(), 0);
    // Item numbers serve as indices, so the ranking must hold each number from 1 to its size once.
    // The ranking {2, 3, 1} gives the ranks {3, 1, 2}: item 2 comes first and item 1 last.
    for (size_t k = 0; k < ranking.size(); ++k)
        ranks[size_t(ranking[k] - 1)] = int(k) + 1;
    return ranks;
}

/// lambda_max, ci and cr of a converged analysis; empty fields otherwise.
std::vector<std::string> Figures(const TMatrixAnalysis& analysis)
{
    // Still three fields, so that the columns after them do not shift.
    if (!analysis.Converged)
        return {std::string(), std::string(), std::string()};
    return {ShortestNumber(analysis.LambdaMax), ShortestNumber(analysis.ConsistencyIndex),
            Optional(analysis.ConsistencyRatio)};
}

} // namespace

// Twelve columns, in the order MatrixCsvRows fills them. The bytes must stay last, because
// WithoutPathBytes removes the last field whatever it is.
CsvRow MatrixCsvHeader()
{
    return {"file",     "order", "goal",       "item", "label", "name",
            "priority", "rank",  "lambda_max", "ci",   "cr",    "file_bytes"};
}

// One row per item, with the file, goal and consistency figures repeated in each, so that a row
// can be read by itself.
std::vector<CsvRow> MatrixCsvRows(const TMatrixDocument& document)
{
    const TMatrixAnalysis& analysis = document.Analysis;
    const std::vector<int> ranks = RanksOf(analysis.Ranking);
    const std::vector<std::string> figures = Figures(analysis);
    const std::string bytes = PathBytes(document.File);
    std::vector<CsvRow> rows;
    rows.reserve(size_t(analysis.Order));
    for (int item = 1; item <= analysis.Order; ++item) {
        CsvRow row{CsvText(PathText(document.File)), Int(analysis.Order),
                   CsvText(document.Goal),           Int(item),
                   CsvText(ObjectLabel(item)),       CsvText(document.Names.value(item - 1))};
        // Items of an analysis that did not converge are still listed, with priority and rank
        // empty. The ranks are looked up only in the converged case.
        if (analysis.Converged) {
            row.push_back(ShortestNumber(analysis.Priorities[size_t(item - 1)]));
            row.push_back(Int(ranks[size_t(item - 1)]));
        } else {
            row.insert(row.end(), 2, std::string());
        }
        row.insert(row.end(), figures.begin(), figures.end());
        row.push_back(bytes);
        rows.push_back(std::move(row));
    }
    return rows;
}

CsvRow HierarchyCsvHeader()
{
    return {"folder", "level",      "item", "label", "name",        "priority",
            "rank",   "lambda_max", "ci",   "cr",    "folder_bytes"};
}

// Criteria come first, then objects, told apart by the level column. Without an analysis there are
// no rows, and the table is its header alone.
std::vector<CsvRow> HierarchyCsvRows(const THierarchy& hierarchy)
{
    std::vector<CsvRow> rows;
    if (!hierarchy.Analysed)
        return rows;
    const std::string folder = CsvText(PathText(hierarchy.Folder));
    const std::string bytes = PathBytes(hierarchy.Folder);
    // The first matrix is the one that compares the criteria, so its figures go into the criterion
    // rows.
    const std::vector<std::string> figures = Figures(hierarchy.Matrices.front().Analysis);
    const std::vector<int> criterionRanks = RanksOf(RankOrder(hierarchy.CriteriaWeights));
    for (size_t k = 0; k < hierarchy.CriteriaWeights.size(); ++k) {
        const int item = int(k) + 1;
        CsvRow row{folder,
                   "criterion",
                   Int(item),
                   CsvText(CriterionLabel(item)),
                   CsvText(hierarchy.Criteria.value(int(k))),
                   ShortestNumber(hierarchy.CriteriaWeights[k]),
                   Int(criterionRanks[k])};
        row.insert(row.end(), figures.begin(), figures.end());
        row.push_back(bytes);
        rows.push_back(std::move(row));
    }
    const std::vector<int> objectRanks = RanksOf(hierarchy.Ranking);
    for (size_t i = 0; i < hierarchy.Overall.size(); ++i) {
        const int item = int(i) + 1;
        // The three empty fields are lambda_max, ci and cr: overall priorities are combined from
        // several matrices and have no such figures of their own.
        rows.push_back({folder, "object", Int(item), CsvText(ObjectLabel(item)),
                        CsvText(hierarchy.Objects.value(int(i))),
                        ShortestNumber(hierarchy.Overall[i]), Int(objectRanks[i]), std::string(),
                        std::string(), std::string(), bytes});
    }
    return rows;
}

std::string CsvTable(const CsvRow& header, const std::vector<CsvRow>& rows)
{
    std::string text = CsvRecord(header);
    for (const CsvRow& row : rows)
        text += CsvRecord(row);
    return text;
}

// Works on its own copy, so the caller's row keeps the field. The check matters because pop_back
// on an empty vector is undefined.
CsvRow WithoutPathBytes(CsvRow row)
{
    if (!row.empty())
        row.pop_back();
    return row;
}

// The choice is made once per table, so the header and all rows keep the same number of fields.
std::string PathCsvTable(const CsvRow& header, const std::vector<CsvRow>& rows, bool withBytes)
{
    if (withBytes)
        return CsvTable(header, rows);
    std::string text = CsvRecord(WithoutPathBytes(header));
    for (const CsvRow& row : rows)
        text += CsvRecord(WithoutPathBytes(row));
    return text;
}

std::string MatrixResultCsv(const QString& path, const TNumberStyle& style,
                            const EigenSolver& solver)
{
    return PathCsvTable(MatrixCsvHeader(), MatrixCsvRows(LoadMatrix(path, style.Separator, solver)),
                        !PathBytes(path).empty());
}

std::string HierarchyResultCsv(const QString& path, const TNumberStyle& style,
                               const EigenSolver& solver)
{
    const THierarchy hierarchy = LoadHierarchy(path, style.Separator, solver);
    // Tests the hierarchy's own folder, the text the rows take their bytes from, and not the path
    // passed in.
    return PathCsvTable(HierarchyCsvHeader(), HierarchyCsvRows(hierarchy),
                        !PathBytes(hierarchy.Folder).empty());
}

} // namespace kelm
