// SPDX-License-Identifier: MIT
#include "kelm/insight/MethodsWriters.h"

namespace kelm
{

namespace
{

// Writes the comparison of methods as JSON text, for one matrix or for a whole hierarchy. Both
// entry points share the writers of the methods and consistency blocks, which append to the
// caller's JsonWriter. These blocks are values, so they must be called right after a Key. A figure
// that was not computed keeps its key in the methods and overall blocks, with null as its value.
// The text is taken once the outermost object is closed.
void WriteStrings(JsonWriter& json, const QStringList& texts)
{
    json.BeginArray();
    for (const QString& text : texts)
        json.String(text);
    json.EndArray();
}

/// The role of a hierarchy matrix and, for an objects matrix, its criterion (from 1).
void WriteRole(JsonWriter& json, const THierarchyMatrix& matrix)
{
    // Adds members to an object the caller has already opened. Criterion 0 gives the role
    // "criteria" and no criterion member; Criterion 2 gives "objects" and 2.
    json.Member("file", matrix.File);
    json.Member("role", matrix.Criterion == 0 ? "criteria" : "objects");
    if (matrix.Criterion > 0)
        json.Member("criterion", matrix.Criterion);
}

} // namespace

// Every method gets the same five keys whether or not the analysis converged, so that a reader
// meets one shape.
void WriteMethods(JsonWriter& json, const TMethodsComparison& methods)
{
    json.BeginObject();
    for (const PriorityMethod method : PriorityMethods) {
        json.Key(MethodKey(method)).BeginObject();
        if (methods.Converged) {
            const TMethodResult& m = methods[method];
            json.Member("priorities", m.Priorities)
                .Member("lambda", m.Lambda)
                .Member("ci", m.ConsistencyIndex)
                .Member("ranking", m.Ranking)
                .Member("ranking_differs", m.RankingDiffers);
        } else {
            // This list has to match the members of the converged branch: a key added only there
            // would vanish from the output without convergence.
            for (const char* key : {"priorities", "lambda", "ci", "ranking", "ranking_differs"})
                json.Key(key).Null();
        }
        json.EndObject();
    }
    json.EndObject();
}

void WriteConsistency(JsonWriter& json, const TConsistency& c)
{
    // Three outcomes: true, false, or null when there is no verdict, which must not be read as a
    // failed one.
    const auto flag = [&](const char* key, std::optional<bool> value) {
        json.Key(key);
        if (value)
            json.Bool(*value);
        else
            json.Null();
    };
    json.BeginObject()
        .Member("lambda_max", c.LambdaMax)
        .Member("ci", c.ConsistencyIndex)
        .Member("cr", c.ConsistencyRatio)
        .Member("cr_saaty_2005", c.CrSaaty2005)
        .Member("cr_donegan_dodd", c.CrDoneganDodd)
        .Member("cr_alonso_lamata", c.CrAlonsoLamata)
        .Member("saaty_cr_threshold", c.SaatyCrThreshold)
        .Member("alonso_lamata_threshold", c.AlonsoLamataThreshold)
        .Member("alonso_lamata_cr", c.AlonsoLamataCr);
    flag("alonso_lamata_acceptable", c.AlonsoLamataAcceptable);
    json.Member("gci", c.Gci).Member("gci_threshold", c.GciThreshold);
    flag("gci_acceptable", c.GciAcceptable);
    // The chain ends on a key, whose value comes from one of the two branches below: an array of
    // three numbers, or null.
    json.Member("koczkodaj", c.Koczkodaj).Key("koczkodaj_triad");
    if (c.KoczkodajTriad)
        json.Ints({(*c.KoczkodajTriad)[0], (*c.KoczkodajTriad)[1], (*c.KoczkodajTriad)[2]});
    else
        json.Null();
    json.EndObject();
}

std::string MethodsJson(const TMatrixDocument& document, const TMethodsComparison& methods,
                        const TConsistency& consistency)
{
    JsonWriter json;
    json.BeginObject()
        .Member("kelm", 1)
        .Member("command", "methods")
        .Member("file", document.File)
        .Member("order", document.Analysis.Order)
        .Key("names");
    // Supplies the value for the "names" key on which the chain above stopped. The "methods" and
    // "consistency" keys below are completed in the same way.
    WriteStrings(json, document.Names);
    json.Member("reciprocal", document.Analysis.Reciprocal)
        .Member("converged", document.Analysis.Converged)
        .Key("methods");
    WriteMethods(json, methods);
    json.Key("consistency");
    WriteConsistency(json, consistency);
    json.EndObject();
    return json.Text();
}

// The methods must come from this same hierarchy: results and matrices are paired by position
// alone.
std::string HierarchyMethodsJson(const THierarchy& hierarchy, const THierarchyMethods& methods)
{
    JsonWriter json;
    json.BeginObject()
        .Member("kelm", 1)
        .Member("command", "methods")
        .Member("folder", hierarchy.Folder)
        .Key("criteria");
    WriteStrings(json, hierarchy.Criteria);
    json.Key("objects");
    WriteStrings(json, hierarchy.Objects);
    json.Key("matrices").BeginArray();
    // One index runs through three lists, so methods.Matrices and methods.Consistency need an
    // entry for each matrix of the hierarchy.
    for (size_t p = 0; p < hierarchy.Matrices.size(); ++p) {
        const THierarchyMatrix& matrix = hierarchy.Matrices[p];
        json.BeginObject();
        WriteRole(json, matrix);
        json.Member("order", matrix.Analysis.Order)
            .Member("reciprocal", matrix.Analysis.Reciprocal)
            .Member("converged", matrix.Analysis.Converged)
            .Key("methods");
        WriteMethods(json, methods.Matrices[p]);
        json.Key("consistency");
        WriteConsistency(json, methods.Consistency[p]);
        json.EndObject();
    }
    json.EndArray();
    // Two passes over the same methods: the first writes "overall" with the priorities, the second
    // "overall_ranking" with the item numbers. A method without a result gets null in both.
    for (const bool ranking : {false, true}) {
        json.Key(ranking ? "overall_ranking" : "overall").BeginObject();
        for (const PriorityMethod method : PriorityMethods) {
            json.Key(MethodKey(method));
            const size_t m = size_t(method);
            if (ranking && methods.OverallRanking[m])
                json.Ints(*methods.OverallRanking[m]);
            else if (!ranking && methods.Overall[m])
                json.Numbers(*methods.Overall[m]);
            else
                json.Null();
        }
        json.EndObject();
    }
    json.EndObject();
    return json.Text();
}

} // namespace kelm
