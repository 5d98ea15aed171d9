// SPDX-License-Identifier: MIT
#include "kelm/insight/IncompleteDocument.h"

#include "kelm/data/NativePath.h"
#include "kelm/insight/Applicability.h"
#include "kelm/insight/Consistency.h"
#include "kelm/insight/Json.h"
#include "kelm/model/GroupLoading.h"
#include "kelm/model/NumberFormat.h"

#include <algorithm>

namespace kelm
{

namespace
{

// Builds and reports the analysis of a comparison matrix with unknown cells. LoadIncompleteMatrix
// fills the gaps by three methods and analyses the completion of the requested one; it gives
// nothing when the path holds no such matrix. MissingText and WithMissingJson then set the results
// of all three methods side by side, while WithoutMissing drops diagnosis rows about unknown
// cells. The text table relies on Completions keeping the order in which loading pushed them.
bool OnScale(long double v)
{
    // The slack absorbs rounding: WithMissingJson passes doubles, and 1/9 as a double need not
    // equal 1.0L / 9.
    return v >= 1.0L / 9 - 1e-12L && v <= 9 + 1e-12L;
}

QString Fixed(long double v, QChar separator)
{
    return FormatFixed(v, 10, 6, separator);
}

} // namespace

std::optional<TIncompleteDocument> LoadIncompleteMatrix(const QString& path, QChar separator,
                                                        TMissingMethod method)
{
    // Only a regular file is read twice: a pipe (standard input) gives its bytes once, to
    // the usual loading.
    if (KindOf(path) != PathKind::File)
        return std::nullopt;
    TMemberMatrix matrix;
    try {
        matrix = LoadMemberMatrix(path, TNumberStyle(separator));
    } catch (const std::exception&) {
        // A failed load gives the same empty result as a complete matrix. Later steps stand
        // outside the try, so their exceptions reach the caller.
        return std::nullopt;
    }
    if (!HasMissing(matrix.Known))
        return std::nullopt;
    TIncompleteDocument incomplete;
    incomplete.Known = matrix.Known;
    incomplete.Method = method;
    // Only cells above the diagonal are listed, row by row and zero-based: with the judgements of
    // items 1 and 3 and of items 2 and 4 unknown, Missing is (0,2), (1,3).
    for (int i = 0; i < matrix.Order; ++i)
        for (int j = i + 1; j < matrix.Order; ++j)
            if (!matrix.Known[std::size_t(i)][std::size_t(j)])
                incomplete.Missing.emplace_back(i, j);
    // This order is a contract: the requested method's enum value indexes the list below, and
    // MissingText has fixed column headings and expects the first entry to be llsm.
    for (const TMissingMethod m :
         {TMissingMethod::Llsm, TMissingMethod::Harker, TMissingMethod::Optimal})
        incomplete.Completions.push_back(
            CompleteMissing(m, matrix.Completed, matrix.Known, matrix.Order));
    // A reference into Completions, so the vector must not grow while it is in use.
    const TReal2DArray& completed = incomplete.Completions[std::size_t(method)].Completed;
    RequirePositive(completed, matrix.Order);
    incomplete.Document.File = path;
    incomplete.Document.Goal = matrix.Goal;
    incomplete.Document.Names = matrix.Names;
    incomplete.Document.Analysis = AnalyseMatrix(completed, matrix.Order);
    return incomplete;
}

TDiagnosis WithoutMissing(TDiagnosis diagnosis, const TIncompleteDocument& incomplete)
{
    std::vector<TJudgementDiagnosis> kept;
    std::optional<size_t> best;
    for (size_t k = 0; k < diagnosis.Judgements.size(); ++k) {
        const TJudgementDiagnosis& row = diagnosis.Judgements[k];
        if (!incomplete.Known[size_t(row.Row)][size_t(row.Column)])
            continue;
        // Before the push, kept.size() is the index this row will get. If row 1 of four is dropped
        // and BestRevision is 2, it becomes 1. If the best row itself is dropped, best stays
        // empty.
        if (diagnosis.BestRevision == k)
            best = kept.size();
        kept.push_back(row);
    }
    diagnosis.Judgements = std::move(kept);
    diagnosis.BestRevision = best;
    return diagnosis;
}

QStringList MissingText(const TIncompleteDocument& incomplete, QChar separator)
{
    QStringList lines;
    const TMatrixAnalysis& analysis = incomplete.Document.Analysis;
    lines << QString();
    lines << QStringLiteral("Пропущенные суждения (%1), восполнены методом %2")
                 .arg(incomplete.Missing.size())
                 .arg(QString::fromLatin1(MissingMethodName(incomplete.Method)));
    // Each heading ends where its column does: a label of 12 characters, then 10 for each number
    // from Fixed.
    lines << QStringLiteral("  Суждение        llsm    harker   optimal");
    bool offScale = false;
    for (const auto& [i, j] : incomplete.Missing) {
        QString line = QStringLiteral("  a%1,%2").arg(i + 1).arg(j + 1).leftJustified(12);
        bool off = false;
        for (const TCompletion& c : incomplete.Completions) {
            const long double v = c.Completed[size_t(i)][size_t(j)];
            line += Fixed(v, separator);
            off = off || !OnScale(v);
        }
        if (off)
            line += QStringLiteral("  вне шкалы 1/9…9");
        offScale = offScale || off;
        lines << line;
    }
    lines << QStringLiteral("  Приоритеты");
    for (int k = 0; k < analysis.Order; ++k) {
        QString line = QStringLiteral("  %1").arg(k + 1).leftJustified(12);
        for (const TCompletion& c : incomplete.Completions)
            line += Fixed(c.Weights[size_t(k)], separator);
        line += QStringLiteral("  ") + incomplete.Document.Names.value(k);
        lines << line;
    }
    // The dash fills the llsm column, for which no λmax is printed. The loop starts at 1 and
    // dereferences LambdaMax unchecked, so every later completion must have it set.
    QString lambda = QStringLiteral("  λmax").leftJustified(12) + QStringLiteral("         -");
    for (size_t m = 1; m < incomplete.Completions.size(); ++m)
        lambda += Fixed(*incomplete.Completions[m].LambdaMax, separator);
    lines << lambda;
    if (offScale)
        lines << QStringLiteral("  Значения вне шкалы 1/9…9 говорят о несогласованности "
                                "известных суждений.");
    // Both indices describe only the chosen method's completed matrix, not the other columns.
    const std::optional<long double> gci =
        GeometricConsistencyIndex(analysis.Matrix, analysis.Order);
    QString cr = QStringLiteral("  CR ≈ ");
    cr += analysis.ConsistencyRatio ? FormatFixed(*analysis.ConsistencyRatio, 0, 6, separator)
                                    : QStringLiteral("-");
    cr += QStringLiteral(" (приближённо, по восполненной матрице), GCI ");
    cr += gci ? FormatFixed(*gci, 0, 6, separator) : QStringLiteral("-");
    lines << cr;
    return lines;
}

std::string WithMissingJson(const std::string& object, const TIncompleteDocument& incomplete)
{
    const TMatrixAnalysis& analysis = incomplete.Document.Analysis;
    JsonWriter json;
    json.BeginObject()
        .Member("cr_approximate", true)
        .Member("gci", GeometricConsistencyIndex(analysis.Matrix, analysis.Order))
        .Key("missing")
        .BeginObject()
        .Member("method", MissingMethodName(incomplete.Method))
        .Key("cells")
        .BeginArray();
    // Cells are written one-based, so (0,2) becomes [1, 3]. The "values" of each completion follow
    // the same order, which is how a reader pairs them.
    for (const auto& [i, j] : incomplete.Missing)
        json.Ints({i + 1, j + 1});
    json.EndArray().Key("completions").BeginObject();
    for (const TCompletion& c : incomplete.Completions) {
        json.Key(MissingMethodName(c.Method)).BeginObject().Key("values").BeginArray();
        // Reset for each method, unlike in MissingText, where one flag covers the whole table.
        bool offScale = false;
        for (const auto& [i, j] : incomplete.Missing) {
            const double v = c.Completed[size_t(i)][size_t(j)];
            json.Number(v);
            offScale = offScale || !OnScale(v);
        }
        json.EndArray()
            .Member("priorities", c.Weights)
            .Member("lambda_max", c.LambdaMax)
            .Member("off_scale", offScale)
            .EndObject();
    }
    json.EndObject().EndObject().EndObject();
    // The members are spliced in before the last closing brace of object, after a comma, so object
    // must already hold at least one member.
    return WithMembers(object, json.Text());
}

} // namespace kelm
