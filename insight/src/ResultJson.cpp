// SPDX-License-Identifier: MIT
#include "kelm/insight/Json.h"
#include "kelm/insight/Results.h"

#include "JsonLine.h"
#include "ResultLabels.h"
#include "ResultParts.h"

#include "kelm/data/NativePath.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace kelm
{

namespace
{

// Turns a loaded matrix, a synthesised hierarchy or an error into one JSON object on a line of
// text. Matrix output is appended by hand through JsonLine into a reusable buffer, so commas and
// quotes sit in the literals, while the hierarchy and error outputs go through JsonWriter. Each
// object opens with kelm and command, then the input path. Results that could not be computed are
// written as null under their usual keys, so the set of keys does not depend on success. The
// ranking, figures, path, crossings and opening writers are shared with other outputs and append
// to a JsonWriter that the caller owns.
std::string Line(JsonWriter& json)
{
    return json.TakeLine();
}

} // namespace

// Expects object numbers counted from 1 in ranking, best first. With ranking {2, 1} and priorities
// {0.3, 0.7} the first object written has rank 1, item 2, label "O.2" and priority 0.7. The
// priority is indexed directly, so an item must lie within priorities; a missing name only gives
// an empty string, through QStringList::value.
void WriteRanking(JsonWriter& json, const std::vector<int>& ranking,
                  const std::vector<long double>& priorities, const QStringList& names)
{
    json.BeginArray();
    for (size_t k = 0; k < ranking.size(); ++k) {
        const int item = ranking[k];
        // ObjectLabel's text, without a QString.
        char label[16] = "O.";
        // The 14 characters after "O." hold any 32-bit int, at most 11 with its sign. to_chars
        // writes no terminator, so the label's length comes from the returned end pointer.
        const char* labelEnd = std::to_chars(label + 2, label + sizeof label, item).ptr;
        json.BeginObject()
            .Member("rank", int(k) + 1)
            .Member("item", item)
            .Member("label", std::string_view(label, size_t(labelEnd - label)))
            .Member("name", names.value(item - 1))
            .Member("priority", priorities[size_t(item - 1)])
            .EndObject();
    }
    json.EndArray();
}

void WriteFigures(JsonWriter& json, const TMatrixAnalysis& analysis)
{
    // Both branches write the same four keys in the same order, so a reader can look them up
    // without first testing for convergence.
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
    // Taken from the original path, not from the text just written, because PathText replaces the
    // very code units that the bytes have to preserve.
    const std::string bytes = PathBytes(path);
    if (!bytes.empty())
        json.Key(std::string(key) + "_bytes").String(bytes);
}

QString PathText(QString path)
{
    const auto escaped = [](QChar c) { return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF; };
    // Looked at first without writing, so that the common path is shared, not copied.
    if (std::none_of(std::as_const(path).begin(), std::as_const(path).end(), escaped))
        return path;
    // The parameter is a by-value copy, so writing here detaches it and leaves the caller's string
    // alone. Each matching code unit is replaced one for one, which keeps the length.
    for (QChar& c : path)
        if (escaped(c))
            c = QChar(0xFFFD);
    return path;
}

std::string PathBytes(const QString& path)
{
    const bool exact = std::none_of(path.begin(), path.end(), [](QChar c) {
        return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
    });
    // An empty result tells callers to leave out the bytes key, since PathText then returns the
    // path unchanged.
    if (exact)
        return {};
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char byte : EncodePath(path)) {
        // The cast matters where char is signed: a byte such as 0xE9 would otherwise shift to a
        // negative index. Here it gives 14 and 9, so "e9".
        hex += digits[static_cast<unsigned char>(byte) >> 4];
        hex += digits[static_cast<unsigned char>(byte) & 15];
    }
    return hex;
}

std::string MatrixJson(const TMatrixDocument& document)
{
    // Kept per thread so that repeated calls reuse its storage. The result is copied into a string
    // of its own because the next call on the same thread writes into this buffer again.
    thread_local std::string buffer;
    return std::string(MatrixJson(document, buffer));
}

// The caller supplies the buffer and should keep it alive and unchanged while it uses the returned
// view.
std::string_view MatrixJson(const TMatrixDocument& document, std::string& buffer)
{
    const TMatrixAnalysis& analysis = document.Analysis;
    json::JsonLine line(buffer);
    line << "{\"kelm\": 1, \"command\": \"matrix\", \"file\": ";
    line.String(PathText(document.File));
    if (const std::string bytes = PathBytes(document.File); !bytes.empty()) {
        line << ", \"file_bytes\": ";
        line.String(bytes);
    }
    line << ", \"goal\": ";
    line.String(document.Goal) << ", \"order\": ";
    line.Int(analysis.Order) << ", \"names\": [";
    // The count comes from the analysis, not from the list of names, so a short list is filled up
    // with empty strings and the array still has Order entries.
    for (int k = 0; k < analysis.Order; ++k) {
        if (k > 0)
            line << ", ";
        line.String(document.Names.value(k));
    }
    line << "], \"matrix\": [";
    for (size_t i = 0; i < analysis.Matrix.size(); ++i) {
        if (i > 0)
            line << ", ";
        line.Numbers(analysis.Matrix[i]);
    }
    line << "], \"reciprocal\": ";
    line.Bool(analysis.Reciprocal) << ", \"converged\": ";
    line.Bool(analysis.Converged) << ", \"eigenvalues\": ";
    // The names, matrix and reciprocal flag are already out, as they do not depend on convergence.
    // The remaining keys become null here and this branch closes the object itself.
    if (!analysis.Converged) {
        line << "null, \"lambda_max\": null, \"priorities\": null, \"ci\": null, \"cr\": null, "
                "\"ranking\": null}";
        return line.Finish();
    }
    line << "[";
    // EigenRe and EigenIm are parallel arrays; entry j of both makes one eigenvalue, so EigenIm
    // must be at least as long as EigenRe.
    for (size_t j = 0; j < analysis.EigenRe.size(); ++j) {
        if (j > 0)
            line << ", ";
        line << "{\"re\": ";
        line.Number(analysis.EigenRe[j]) << ", \"im\": ";
        line.Number(analysis.EigenIm[j]) << "}";
    }
    line << "], \"lambda_max\": ";
    line.Number(analysis.LambdaMax) << ", \"priorities\": ";
    line.Numbers(analysis.Priorities) << ", \"ci\": ";
    line.Number(analysis.ConsistencyIndex) << ", \"cr\": ";
    line.Optional(analysis.ConsistencyRatio) << ", \"ranking\": [";
    for (size_t k = 0; k < analysis.Ranking.size(); ++k) {
        const int item = analysis.Ranking[k];
        if (k > 0)
            line << ", ";
        line << "{\"rank\": ";
        line.Int(int(k) + 1) << ", \"item\": ";
        line.Int(item) << ", \"label\": \"O.";
        line.Int(item) << "\", \"name\": ";
        line.String(document.Names.value(item - 1)) << ", \"priority\": ";
        line.Number(analysis.Priorities[size_t(item - 1)]) << "}";
    }
    line << "]}";
    return line.Finish();
}

std::string HierarchyJson(const THierarchy& hierarchy)
{
    JsonWriter json;
    json.BeginObject().Member("kelm", 1).Member("command", "hierarchy");
    WritePath(json, "folder", hierarchy.Folder);
    // The goal is written only for an analysed hierarchy, whereas criteria, objects and matrices
    // are listed in either case, so a partial result still shows what was read.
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
        // Criterion 0 marks the matrix that compares the criteria themselves. Another value is the
        // number of the criterion under which the objects are compared, and is written beside the
        // role.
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
    // Without an analysis the four synthesis keys are null, and the object is closed here because
    // the code below is skipped.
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
    // The key matches the one a successful result uses for its input, "folder" or "file", so a
    // reader can match an error to its input in the same way.
    WritePath(json, hierarchy ? "folder" : "file", input);
    json.Member("error", message).EndObject();
    return Line(json);
}

std::string MatrixResultJson(const QString& path, const TNumberStyle& style,
                             const EigenSolver& solver)
{
    // Only the separator of the number style is used, for reading the file; the JSON output does
    // not depend on the style.
    return MatrixJson(LoadMatrix(path, style.Separator, solver));
}

std::string HierarchyResultJson(const QString& path, const TNumberStyle& style,
                                const EigenSolver& solver)
{
    return HierarchyJson(LoadHierarchy(path, style.Separator, solver));
}

// Keeps the order of the vector, which LineCrossings sorts by x. The i, j and ahead_above values
// are object numbers counted from 1, the last being whichever of i and j leads for larger x.
void WriteCrossings(JsonWriter& json, const std::vector<TCrossing>& crossings)
{
    json.BeginArray();
    for (const TCrossing& crossing : crossings)
        json.BeginObject()
            .Member("x", crossing.X)
            .Member("i", crossing.I)
            .Member("j", crossing.J)
            .Member("ahead_above", crossing.AheadAbove)
            .EndObject();
    json.EndArray();
}

// Leaves the object open, so the caller adds its own members and must call EndObject. Without a
// goal the key is omitted altogether, not written as null.
void BeginCriteriaResult(JsonWriter& json, std::string_view command, const QString& folder,
                         const std::optional<QString>& goal, const QStringList& criteria,
                         const QStringList& objects)
{
    json.BeginObject().Member("kelm", 1).Member("command", command).Member("folder", folder);
    if (goal)
        json.Member("goal", *goal);
    json.Member("criteria", criteria).Member("objects", objects);
}

} // namespace kelm
