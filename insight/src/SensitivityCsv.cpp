// SPDX-License-Identifier: MIT
#include "kelm/insight/Csv.h"
#include "kelm/insight/Json.h"
#include "kelm/insight/SensitivityReport.h"

#include "ResultLabels.h"

#include <optional>

namespace kelm
{

namespace
{

// Writes a sensitivity analysis as CSV, either as the curves or as the reversal table, depending
// on whether curves were asked for in the analysis. Curves reach the sink record by record while
// their points are visited, so they need not be held in memory, whereas the table is built whole
// and sent as one piece. Both skip the criteria that the view does not show. The function
// returning a string is the sink version with a sink that collects the pieces.
std::string Optional(const std::optional<long double>& value)
{
    return value ? ShortestNumber(*value) : std::string();
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

void Curves(const THierarchy& hierarchy, const TSensitivity& sensitivity,
            const TSensitivityView& view, const TTextSink& sink)
{
    std::vector<std::string> header{"criterion", "x"};
    // One column per object, numbered from 1. The rows below add one value for each entry of
    // Overall, so the two counts must agree for the columns to line up.
    for (int i = 1; i <= int(hierarchy.Objects.size()); ++i)
        header.push_back(CsvText(ObjectLabel(i)));
    sink(CsvRecord(header));
    for (const TCriterionSensitivity& criterion : sensitivity.Criteria) {
        if (!view.Shows(criterion.Criterion))
            continue;
        // A criterion with weight 1 has no curve, so it adds no rows, and nothing in the output
        // marks its absence.
        VisitCurve(criterion, sensitivity.Steps, hierarchy.Overall, [&](const TCurvePoint& point) {
            std::vector<std::string> fields{std::to_string(criterion.Criterion),
                                            ShortestNumber(point.X)};
            for (const long double value : point.Overall)
                fields.push_back(ShortestNumber(value));
            sink(CsvRecord(fields));
        });
    }
}

std::string Reversals(const TSensitivity& sensitivity, const TSensitivityView& view)
{
    // The fields below must keep the order of these headings. A figure without a value becomes an
    // empty field, so each record still has ten.
    std::string text =
        CsvRecord({"criterion", "i", "j", "delta", "delta_percent", "feasible", "new_weight",
                   "weight_change", "weight_change_percent", "top_pair"});
    for (const TCriterionSensitivity& criterion : sensitivity.Criteria) {
        if (!view.Shows(criterion.Criterion))
            continue;
        for (const TReversal& row : criterion.Reversals)
            text +=
                CsvRecord({std::to_string(row.Criterion), std::to_string(row.I),
                           std::to_string(row.J), Optional(row.Delta), Optional(row.DeltaPercent),
                           Bool(row.Feasible), Optional(row.NewWeight), Optional(row.WeightChange),
                           Optional(row.WeightChangePercent), Bool(row.TopPair)});
    }
    return text;
}

} // namespace

std::string SensitivityCsv(const THierarchy& hierarchy, const TSensitivity& sensitivity,
                           const TSensitivityView& view)
{
    std::string text;
    WriteSensitivityCsv(hierarchy, sensitivity, view,
                        [&](std::string_view piece) { text.append(piece); });
    return text;
}

void WriteSensitivityCsv(const THierarchy& hierarchy, const TSensitivity& sensitivity,
                         const TSensitivityView& view, const TTextSink& sink)
{
    // Tests the flag stored by the analysis, not the presence of stored points, because VisitCurve
    // can generate them on demand.
    if (sensitivity.Curves)
        Curves(hierarchy, sensitivity, view, sink);
    else
        sink(Reversals(sensitivity, view));
}

} // namespace kelm
