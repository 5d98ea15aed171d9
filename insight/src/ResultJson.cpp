// SPDX-License-Identifier: MIT
#include "kelm/insight/Json.h"
#include "kelm/insight/Results.h"

#include "ResultLabels.h"
#include "ResultParts.h"

#include "kelm/data/NativePath.h"

#include <algorithm>

namespace kelm
{

namespace
{

void WriteMatrix(JsonWriter& json, const TReal2DArray& matrix)
{
    json.BeginArray();
    for (const TReal1DArray& row : matrix)
        json.Numbers(row);
    json.EndArray();
}

void WriteEigenvalues(JsonWriter& json, const TMatrixAnalysis& analysis)
{
    json.BeginArray();
    for (size_t j = 0; j < analysis.EigenRe.size(); ++j)
        json.BeginObject()
            .Member("re", analysis.EigenRe[j])
            .Member("im", analysis.EigenIm[j])
            .EndObject();
    json.EndArray();
}

std::string Line(const JsonWriter& json)
{
    return json.Text() + '\n';
}

} // namespace

void WriteRanking(JsonWriter& json, const std::vector<int>& ranking,
                  const std::vector<long double>& priorities, const QStringList& names)
{
    json.BeginArray();
    for (size_t k = 0; k < ranking.size(); ++k) {
        const int item = ranking[k];
        json.BeginObject()
            .Member("rank", int(k) + 1)
            .Member("item", item)
            .Member("label", ObjectLabel(item))
            .Member("name", names.value(item - 1))
            .Member("priority", priorities[size_t(item - 1)])
            .EndObject();
    }
    json.EndArray();
}

void WriteFigures(JsonWriter& json, const TMatrixAnalysis& analysis)
{
    if (!analysis.Converged) {
        json.Key("lambda_max").Null().Key("priorities").Null().Key("ci").Null().Key("cr").Null();
        return;
    }
    json.Member("lambda_max", analysis.LambdaMax)
        .Member("priorities", analysis.Priorities)
        .Member("ci", analysis.ConsistencyIndex)
        .Member("cr", analysis.ConsistencyRatio);
}

void WritePath(JsonWriter& json, std::string_view key, const QString& path)
{
    json.Member(key, PathText(path));
    const std::string bytes = PathBytes(path);
    if (!bytes.empty())
        json.Key(std::string(key) + "_bytes").String(bytes);
}

QString PathText(QString path)
{
    for (QChar& c : path)
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            c = QChar(0xFFFD);
    return path;
}

std::string PathBytes(const QString& path)
{
    const bool exact = std::none_of(path.begin(), path.end(), [](QChar c) {
        return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
    });
    if (exact)
        return {};
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char byte : EncodePath(path)) {
        hex += digits[static_cast<unsigned char>(byte) >> 4];
        hex += digits[static_cast<unsigned char>(byte) & 15];
    }
    return hex;
}

std::string MatrixJson(const TMatrixDocument& document)
{
    const TMatrixAnalysis& analysis = document.Analysis;
    JsonWriter json;
    json.BeginObject().Member("kelm", 1).Member("command", "matrix");
    WritePath(json, "file", document.File);
    json.Member("goal", document.Goal).Member("order", analysis.Order).Key("names").BeginArray();
    for (int k = 0; k < analysis.Order; ++k)
        json.String(document.Names.value(k));
    json.EndArray().Key("matrix");
    WriteMatrix(json, analysis.Matrix);
    json.Member("reciprocal", analysis.Reciprocal).Member("converged", analysis.Converged);
    json.Key("eigenvalues");
    if (analysis.Converged)
        WriteEigenvalues(json, analysis);
    else
        json.Null();
    WriteFigures(json, analysis);
    json.Key("ranking");
    if (analysis.Converged)
        WriteRanking(json, analysis.Ranking, analysis.Priorities, document.Names);
    else
        json.Null();
    json.EndObject();
    return Line(json);
}

std::string HierarchyJson(const THierarchy& hierarchy)
{
    JsonWriter json;
    json.BeginObject().Member("kelm", 1).Member("command", "hierarchy");
    WritePath(json, "folder", hierarchy.Folder);
    json.Key("goal");
    if (hierarchy.Analysed)
        json.String(hierarchy.Goal);
    else
        json.Null();
    json.Key("criteria").BeginArray();
    for (const QString& name : hierarchy.Criteria)
        json.String(name);
    json.EndArray().Key("objects").BeginArray();
    for (const QString& name : hierarchy.Objects)
        json.String(name);
    json.EndArray().Key("matrices").BeginArray();
    for (const THierarchyMatrix& matrix : hierarchy.Matrices) {
        const TMatrixAnalysis& analysis = matrix.Analysis;
        json.BeginObject();
        WritePath(json, "file", matrix.File);
        if (matrix.Criterion == 0)
            json.Member("role", "criteria");
        else
            json.Member("role", "criterion").Member("criterion", matrix.Criterion);
        json.Member("order", analysis.Order)
            .Member("reciprocal", analysis.Reciprocal)
            .Member("converged", analysis.Converged);
        WriteFigures(json, analysis);
        json.EndObject();
    }
    json.EndArray();
    if (!hierarchy.Analysed) {
        json.Key("criteria_weights").Null().Key("local_priorities").Null();
        json.Key("overall").Null().Key("ranking").Null().EndObject();
        return Line(json);
    }
    json.Member("criteria_weights", hierarchy.CriteriaWeights).Key("local_priorities");
    json.BeginArray();
    for (const std::vector<long double>& row : hierarchy.LocalPriorities)
        json.Numbers(row);
    json.EndArray().Member("overall", hierarchy.Overall).Key("ranking");
    WriteRanking(json, hierarchy.Ranking, hierarchy.Overall, hierarchy.Objects);
    json.EndObject();
    return Line(json);
}

std::string ErrorJson(bool hierarchy, const QString& input, const QString& message)
{
    JsonWriter json;
    json.BeginObject().Member("kelm", 1).Member("command", hierarchy ? "hierarchy" : "matrix");
    WritePath(json, hierarchy ? "folder" : "file", input);
    json.Member("error", message).EndObject();
    return Line(json);
}

std::string MatrixResultJson(const QString& path, const TNumberStyle& style,
                             const EigenSolver& solver)
{
    return MatrixJson(LoadMatrix(path, style.Separator, solver));
}

std::string HierarchyResultJson(const QString& path, const TNumberStyle& style,
                                const EigenSolver& solver)
{
    return HierarchyJson(LoadHierarchy(path, style.Separator, solver));
}

} // namespace kelm
