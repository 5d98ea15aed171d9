// SPDX-License-Identifier: MIT
#include "kelm/insight/DiagnosisWriters.h"

#include "kelm/insight/Json.h"

namespace kelm
{

namespace
{

// Writes consistency diagnoses as JSON, one document for a single matrix and one for a hierarchy
// of them. Both public functions open the root object, put their own header members first and pass
// each matrix to WriteDiagnosisMembers, which adds members to an object that its caller has opened
// and will close. The helpers share the caller's JsonWriter, so the order of calls is the order of
// keys in the output. Results lost to non-convergence become nulls, which keeps their keys
// present. Row and column indices are held from zero and written from one.
void WriteEffect(JsonWriter& json, const std::optional<TRevisionEffect>& effect)
{
    if (effect && effect->Converged) {
        json.Member("lambda_after", effect->LambdaMax)
            .Member("cr_after", effect->ConsistencyRatio)
            .Member("ranking_after", effect->Ranking)
            .Member("ranking_changes", effect->RankingChanges);
    } else {
        for (const char* key : {"lambda_after", "cr_after", "ranking_after", "ranking_changes"})
            json.Key(key).Null();
    }
}

void WriteJudgement(JsonWriter& json, const TJudgementDiagnosis& row, const TDiagnosisPrint& print)
{
    json.BeginObject()
        .Member("i", row.Row + 1)
        .Member("j", row.Column + 1)
        .Member("value", row.Value)
        .Member("epsilon", row.Epsilon)
        .Member("deviation", row.Deviation)
        .Member("harker_derivative", row.HarkerDerivative)
        .Member("consistent_value", row.ConsistentValue)
        .Member("implied_value", row.ImpliedValue)
        .Member("suggestion", row.Suggestion)
        .Member("cell", SuggestionCell(row.SuggestionStep, row.SuggestionInverse, print.Style))
        .Member("changes", row.Changes);
    WriteEffect(json, row.Effect);
    // Unlike the effect members, these two keys are left out when not asked for, not set to null.
    if (print.AllValues)
        json.Member("harker_value", row.HarkerValue).Member("optimal_value", row.OptimalValue);
    json.EndObject();
}

void WriteBest(JsonWriter& json, const TDiagnosis& diagnosis, const TDiagnosisPrint& print)
{
    json.Key("best_revision");
    if (!diagnosis.BestRevision) {
        json.Null();
        return;
    }
    // BestRevision indexes the full Judgements list, not the part cut by Top, so the best revision
    // is written even when its row is not among those shown.
    const TJudgementDiagnosis& row = diagnosis.Judgements[*diagnosis.BestRevision];
    json.BeginObject()
        .Member("i", row.Row + 1)
        .Member("j", row.Column + 1)
        .Member("value", row.Value)
        .Member("suggestion", row.Suggestion)
        .Member("cell", SuggestionCell(row.SuggestionStep, row.SuggestionInverse, print.Style));
    WriteEffect(json, row.Effect);
    json.EndObject();
}

/// The members from "order" on, shared by a matrix file and each matrix of a hierarchy.
void WriteDiagnosisMembers(JsonWriter& json, const TMatrixAnalysis& analysis,
                           const QStringList& names, const TDiagnosis& diagnosis,
                           const TDiagnosisPrint& print)
{
    json.Member("order", analysis.Order).Key("names").BeginArray();
    for (const QString& name : names)
        json.String(name);
    json.EndArray()
        .Member("reciprocal", analysis.Reciprocal)
        .Member("converged", diagnosis.Converged);
    // The flag comes from the diagnosis while the numbers come from the analysis, so both
    // arguments must describe the same matrix.
    if (diagnosis.Converged) {
        json.Member("lambda_max", analysis.LambdaMax)
            .Member("cr", analysis.ConsistencyRatio)
            .Member("priorities", analysis.Priorities)
            .Member("ranking", analysis.Ranking);
    } else {
        for (const char* key : {"lambda_max", "cr", "priorities", "ranking"})
            json.Key(key).Null();
    }
    json.Key("judgements").BeginArray();
    const size_t count = diagnosis.Judgements.size();
    // Clamping to zero comes before the cast, since a negative Top would otherwise turn into a
    // huge size_t and show every row. With 10 judgements, Top 3 gives 3, Top 50 gives 10 and Top
    // -2 gives an empty array.
    const size_t shown = print.Top ? std::min(count, size_t(std::max(0, *print.Top))) : count;
    for (size_t k = 0; k < shown; ++k)
        WriteJudgement(json, diagnosis.Judgements[k], print);
    json.EndArray();
    WriteBest(json, diagnosis, print);
}

} // namespace

std::string DiagnosisJson(const TMatrixDocument& document, const TDiagnosis& diagnosis,
                          const TDiagnosisPrint& print)
{
    JsonWriter json;
    json.BeginObject()
        .Member("kelm", 1)
        .Member("command", "diagnose")
        .Member("file", document.File);
    WriteDiagnosisMembers(json, document.Analysis, document.Names, diagnosis, print);
    json.EndObject();
    return json.Text();
}

std::string HierarchyDiagnosisJson(const THierarchy& hierarchy,
                                   const std::vector<THierarchyMatrixDiagnosis>& diagnoses,
                                   const TDiagnosisPrint& print)
{
    JsonWriter json;
    json.BeginObject()
        .Member("kelm", 1)
        .Member("command", "diagnose")
        .Member("folder", hierarchy.Folder)
        .Member("ranking", hierarchy.Ranking)
        .Key("matrices")
        .BeginArray();
    // Matrices and diagnoses are matched by position, and the loop ends with the shorter list.
    for (size_t p = 0; p < hierarchy.Matrices.size() && p < diagnoses.size(); ++p) {
        const THierarchyMatrix& matrix = hierarchy.Matrices[p];
        const THierarchyMatrixDiagnosis& entry = diagnoses[p];
        json.BeginObject()
            .Member("file", matrix.File)
            .Member("role", matrix.Criterion == 0 ? "criteria" : "objects");
        // Criterion 0 marks the matrix that compares the criteria, and it gets no "criterion" key.
        // Other numbers are written as stored, without the +1 given to judgement indices.
        if (matrix.Criterion > 0)
            json.Member("criterion", matrix.Criterion);
        WriteDiagnosisMembers(json, matrix.Analysis,
                              matrix.Criterion == 0 ? hierarchy.Criteria : hierarchy.Objects,
                              entry.Diagnosis, print);
        // The two optional results are tested separately, so either can be null on its own.
        json.Key("overall_after");
        if (entry.OverallAfter)
            json.Numbers(*entry.OverallAfter);
        else
            json.Null();
        json.Key("overall_ranking_after");
        if (entry.OverallRankingAfter)
            json.Ints(*entry.OverallRankingAfter);
        else
            json.Null();
        json.Member("overall_ranking_changes", entry.OverallRankingChanges).EndObject();
    }
    json.EndArray().EndObject();
    return json.Text();
}

} // namespace kelm
