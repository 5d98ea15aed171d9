// SPDX-License-Identifier: MIT
#include "kelm/insight/Json.h"
#include "kelm/insight/SensitivityReport.h"

#include "ResultLabels.h"
#include "ResultParts.h"

#include <type_traits>

namespace kelm
{

namespace
{

// Writes a sensitivity analysis as a single JSON object, returned as a string or passed to a sink
// in pieces. Both entry points share one builder, which takes a sink pointer that is null when the
// text is to be returned. The synthesis figures come first, then the criteria, reversals, critical
// changes, degrees and performance, and the curves last. Pieces are handed over only while curves
// are written, so everything before them stays in the writer until then. Values that do not exist
// are written as null.
void WriteInterval(JsonWriter& json, const char* key,
                   const std::optional<TWeightInterval>& interval)
{
    json.Key(key);
    if (!interval) {
        json.Null();
        return;
    }
    json.BeginArray().Number(interval->Lo).Number(interval->Hi).EndArray();
}

void WriteCriterion(JsonWriter& json, const TCriterionSensitivity& criterion)
{
    json.BeginObject().Member("criterion", criterion.Criterion).Member("weight", criterion.Weight);
    // Both intervals are set together by AddCrossings, which does not run for a weight of 1; they
    // are then null, and the crossings and tied groups are empty.
    WriteInterval(json, "top_stays", criterion.TopStays);
    WriteInterval(json, "ranking_stays", criterion.RankingStays);
    json.Key("crossings");
    WriteCrossings(json, criterion.Crossings);
    json.Key("tied_throughout").BeginArray();
    for (const std::vector<int>& group : criterion.TiedThroughout)
        json.Ints(group);
    json.EndArray().EndObject();
}

/// A reversal record: a row of the reversal table (TReversal), or a critical criterion's
/// (TCriticalReversal, a feasible row without its feasibility, percent change of the weight
/// and top pair).
template <typename TRecord> void WriteReversal(JsonWriter& json, const TRecord& row)
{
    // The two record types do not share all their fields. In a template, if constexpr drops the
    // branch that is not taken, so it need not compile for TCriticalReversal.
    constexpr bool tableRow = std::is_same_v<TRecord, TReversal>;
    json.BeginObject()
        .Member("criterion", row.Criterion)
        .Member("i", row.I)
        .Member("j", row.J)
        .Member("delta", row.Delta)
        .Member("delta_percent", row.DeltaPercent);
    if constexpr (tableRow)
        json.Member("feasible", row.Feasible);
    json.Member("new_weight", row.NewWeight).Member("weight_change", row.WeightChange);
    if constexpr (tableRow)
        json.Member("weight_change_percent", row.WeightChangePercent)
            .Member("top_pair", row.TopPair);
    json.EndObject();
}

void WriteCritical(JsonWriter& json, const char* key,
                   const std::optional<TCriticalReversal>& critical)
{
    json.Key(key);
    // Empty when no feasible reversal has the figure in question, for example when no change of
    // weight can upset the leader.
    if (critical)
        WriteReversal(json, *critical);
    else
        json.Null();
}

/// The text written so far goes to the sink (if any) once it is this long.
constexpr size_t Piece = 1 << 16;

void WriteCurve(JsonWriter& json, const THierarchy& hierarchy, const TSensitivity& sensitivity,
                const TCriterionSensitivity& criterion, const TTextSink* sink)
{
    json.BeginObject().Member("criterion", criterion.Criterion).Key("points");
    // A weight of 1 gives null instead of an empty array, which tells a missing curve from one
    // without points.
    if (!criterion.Variable) {
        json.Null().EndObject();
        return;
    }
    json.BeginArray();
    VisitCurve(criterion, sensitivity.Steps, hierarchy.Overall, [&](const TCurvePoint& point) {
        json.BeginObject().Member("x", point.X).Member("overall", point.Overall).EndObject();
        // Tested after a complete point, so a piece can be somewhat longer than the limit. The
        // object and array stay open in the writer across the handover, so the pieces are valid
        // JSON only when joined in order.
        if (sink && json.Text().size() >= Piece)
            (*sink)(json.TakeText());
    });
    json.EndArray().EndObject();
}

/// The curves of the criteria shown, when they were computed.
void WriteCurves(JsonWriter& json, const THierarchy& hierarchy, const TSensitivity& sensitivity,
                 const TSensitivityView& view, const TTextSink* sink)
{
    // The key is left out entirely when no curves were requested, unlike the null written for a
    // hierarchy without an analysis.
    if (!sensitivity.Curves)
        return;
    json.Key("curves").BeginArray();
    for (const TCriterionSensitivity& criterion : sensitivity.Criteria)
        if (view.Shows(criterion.Criterion))
            WriteCurve(json, hierarchy, sensitivity, criterion, sink);
    json.EndArray();
}

/// The line's end: the rest of the text with "\n", through the sink where there is one.
std::string Finish(JsonWriter& json, const TTextSink* sink)
{
    std::string rest = json.TakeLine();
    if (!sink)
        return rest;
    (*sink)(rest);
    return std::string();
}

/// The JSON object, through sink where there is one (the returned text is then empty).
std::string Json(const THierarchy& hierarchy, const TSensitivity& sensitivity,
                 const TSensitivityView& view, const TTextSink* sink)
{
    JsonWriter json;
    // No goal is passed, so this output has no "goal" key.
    BeginCriteriaResult(json, "sensitivity", hierarchy.Folder, std::nullopt, hierarchy.Criteria,
                        hierarchy.Objects);
    if (!hierarchy.Analysed) {
        // The keys of a full result appear as null whatever the view selects, and "curves" joins
        // them only if it was asked for.
        for (const char* key :
             {"criteria_weights", "local_priorities", "overall", "ranking", "criteria_sensitivity",
              "reversals", "critical", "degrees", "performance"})
            json.Key(key).Null();
        if (sensitivity.Curves)
            json.Key("curves").Null();
        json.EndObject();
        return Finish(json, sink);
    }

    json.Member("criteria_weights", hierarchy.CriteriaWeights).Key("local_priorities");
    json.BeginArray();
    for (const std::vector<long double>& row : hierarchy.LocalPriorities)
        json.Numbers(row);
    json.EndArray().Member("overall", hierarchy.Overall).Key("ranking");
    WriteRanking(json, hierarchy.Ranking, hierarchy.Overall, hierarchy.Objects);

    json.Key("criteria_sensitivity").BeginArray();
    for (const TCriterionSensitivity& criterion : sensitivity.Criteria)
        if (view.Shows(criterion.Criterion))
            WriteCriterion(json, criterion);
    json.EndArray();
    // The short form stops after the curves: reversals, critical, degrees and performance are not
    // written. It closes the object and finishes the line itself, as the end of the function does.
    if (view.PerCriterionOnly) {
        WriteCurves(json, hierarchy, sensitivity, view, sink);
        json.EndObject();
        return Finish(json, sink);
    }
    json.Key("reversals").BeginArray();
    for (const TCriterionSensitivity& criterion : sensitivity.Criteria)
        if (view.Shows(criterion.Criterion))
            for (const TReversal& row : criterion.Reversals)
                WriteReversal(json, row);
    json.EndArray();

    // Taken from the whole analysis and not filtered by the view, so a critical change may name a
    // criterion that the rest of the output leaves out. The same holds for performance below.
    const TCriticalCriteria& critical = sensitivity.Critical;
    json.Key("critical").BeginObject();
    WriteCritical(json, "percent_top", critical.PercentTop);
    WriteCritical(json, "percent_any", critical.PercentAny);
    WriteCritical(json, "absolute_top", critical.AbsoluteTop);
    WriteCritical(json, "absolute_any", critical.AbsoluteAny);
    WriteCritical(json, "normalised_top", critical.NormalisedTop);
    WriteCritical(json, "normalised_any", critical.NormalisedAny);
    json.EndObject();

    json.Key("degrees").BeginArray();
    for (const TCriterionSensitivity& criterion : sensitivity.Criteria) {
        if (!view.Shows(criterion.Criterion))
            continue;
        // criticality is null without a feasible reversal, and sensitivity is then 0. With tie
        // set, criticality is 0 and no coefficient was computed.
        const TCriticality& degree = criterion.Criticality;
        json.BeginObject()
            .Member("criterion", degree.Criterion)
            .Member("criticality", degree.Degree)
            .Member("sensitivity", degree.Coefficient)
            .Member("tie", degree.Tie)
            .EndObject();
    }
    json.EndArray().Key("performance");
    if (const auto& performance = sensitivity.Performance)
        json.BeginObject()
            .Member("criterion", performance->Criterion)
            .Member("i", performance->I)
            .Member("j", performance->J)
            .Member("tau", performance->Tau)
            .Member("tau_percent", performance->TauPercent)
            .EndObject();
    else
        json.Null();
    // Stays last so that the long part of the output can leave in pieces, with Finish sending the
    // remainder.
    WriteCurves(json, hierarchy, sensitivity, view, sink);
    json.EndObject();
    return Finish(json, sink);
}

} // namespace

std::string SensitivityJson(const THierarchy& hierarchy, const TSensitivity& sensitivity,
                            const TSensitivityView& view)
{
    // With a null sink nothing is handed over early, so the returned string holds the complete
    // line.
    return Json(hierarchy, sensitivity, view, nullptr);
}

void WriteSensitivityJson(const THierarchy& hierarchy, const TSensitivity& sensitivity,
                          const TSensitivityView& view, const TTextSink& sink)
{
    // The returned string is empty here and can be ignored, since Finish has already passed the
    // last piece to the sink.
    Json(hierarchy, sensitivity, view, &sink);
}

} // namespace kelm
