// SPDX-License-Identifier: MIT
#include "ReportText.h"
#include "kelm/analysis/Arithmetic.h"
#include "kelm/analysis/MyResource.h"
#include "kelm/data/NativePath.h"
#include "kelm/model/Loading.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/Commands.h"

#include <optional>

namespace kelm
{

namespace
{

/// The folder of a chosen path with its trailing separator. A path that ends in a separator
/// names the folder itself.
QString FolderOf(const QString& chosen)
{
    const QString absolute = AbsolutePath(chosen);
    QString folder = absolute.left(absolute.lastIndexOf(QLatin1Char('/')) + 1);
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

void AppendMatrixBlock(const TCommandState& state, const TReportWriter& out, int position)
{
    const int n = state.MatrixOrder;
    const QString label = position == 0 ? QStringLiteral("K.") : QStringLiteral("O.");

    out.Line(QString());
    if (position == 0) {
        out.Line(QStringLiteral("         Матрица [Критерии-Критерии].  Число  объектов %1")
                     .arg(FormatInt(n, 0)));
    } else {
        out.Line(QStringLiteral("         Матрица [Объекты-Критерий.%1].  Число  объектов %2.")
                     .arg(FormatInt(position, 0), FormatInt(n, 0)));
    }
    QString header = QStringLiteral("       ") + label + QLatin1Char('1');
    for (int k = 2; k <= n; ++k)
        header += QStringLiteral("    ") + label + FormatInt(k, 0);
    out.Line(header);
    for (int i = 1; i <= n; ++i) {
        QString row = label + FormatInt(i, 0);
        row += out.FixedLine(state.JudgementMatrix[i - 1]);
        out.Line(row);
    }
}

} // namespace

void mmGroupClick(TCommandState& state, IHost& host, const std::optional<QString>& chosen,
                  const TNumberStyle& style)
{
    const TReportWriter out(host, style);

    // The bracket is declared first so that it closes last: the end steps, and an error,
    // restore the normal cursor before the pane is repainted.
    std::optional<UpdateBracket> bracket;
    std::optional<BusyCursor> busy;
    if (chosen) {
        busy.emplace(host);
        host.ClearPane();
        state.ResultName = QStringLiteral("Hierarchy");
        host.SetCaption(QStringLiteral("KELM.AHP - Анализ 2-х уровневой иерархии"));
        state.BaseFolder = FolderOf(*chosen);
        state.HierarchyFiles.clear();
        state.HierarchyFiles = HierarchyEntries(state.BaseFolder);
    }

    host.ClearPane();
    bracket.emplace(host);
    const int entries = static_cast<int>(state.HierarchyFiles.size());
    state.CriteriaCount = entries - 1;
    state.CriteriaWeights.resize(entries);

    if (entries > 2) {
        // Every entry is read, completed and analysed first; the report then writes what
        // the values hold, as far as they go.
        const TLoaded<TDecisionTree> loaded =
            LoadHierarchyEntries(state.BaseFolder, state.HierarchyFiles, style, state.Solver);
        const TTreeNode& root = loaded.Value.Root;
        for (int p = 0; p < entries; ++p) {
            const bool present = p == 0 || size_t(p - 1) < root.Children.size();
            const TMatrixModel* matrix =
                present ? &(p == 0 ? root : root.Children[size_t(p - 1)]).Matrix : nullptr;
            if (matrix == nullptr || matrix->Stage < TMatrixStage::Order)
                RaiseStopped(loaded);
            const int n = matrix->Order;
            state.MatrixOrder = n;
            if (p == 1)
                state.ObjectCount = n;
            if (matrix->Stage < TMatrixStage::Read)
                RaiseStopped(loaded);
            if (p == 1) {
                // Sized once the rows have been read: an order line alone says nothing
                // about the file, and the rows exist only as far as its lines go.
                state.ObjectWeights.resize(size_t(n) + 1);
                for (TReal1DArray& row : state.ObjectWeights)
                    row.resize(state.CriteriaCount);
            }
            if (p == 0) {
                state.ItemNames = QStringList{matrix->Goal} + matrix->Names;
                state.CriteriaNameCount = n;
                out.Line(QStringLiteral("       Цель анализа - ") + matrix->Goal);
            }
            if (p == 1) {
                state.ItemNames =
                    state.ItemNames.mid(0, state.CriteriaNameCount + 1) + matrix->Names;
            }
            if (matrix->Stage < TMatrixStage::Completed) {
                state.JudgementMatrix = matrix->Fields;
                RaiseStopped(loaded);
            }
            state.JudgementMatrix = matrix->Completed;
            if (state.DetailedReport)
                AppendMatrixBlock(state, out, p);
            if (matrix->Stage < TMatrixStage::Analysed)
                RaiseStopped(loaded);
            AnalyseHierarchyMatrix(state, out, p, matrix->Analysis);
        }
        WriteHierarchySynthesis(state, out);
    }
    busy.reset();
    bracket.reset();
    host.EnableSave();
}

void AnalyseHierarchyMatrix(TCommandState& state, IHost& host, const TNumberStyle& style,
                            int position, const TMatrixAnalysis& analysis)
{
    AnalyseHierarchyMatrix(state, TReportWriter(host, style), position, analysis);
}

void AnalyseHierarchyMatrix(TCommandState& state, const TReportWriter& out, int position,
                            const TMatrixAnalysis& analysis)
{
    const int n = state.MatrixOrder;
    KeepEigenArrays(state, analysis);
    if (!analysis.Converged) {
        out.Line(QStringLiteral("Алгоритм не сошелся!!!"));
        return;
    }

    if (state.DetailedReport)
        WriteAnalysisLines(analysis, true, false, out);

    // The command keeps the orders to the sizes of the weights; this guards callers that
    // prepare the state themselves.
    if (position == 0) {
        if (static_cast<int>(state.CriteriaWeights.size()) < n + 1)
            Raise(PlatformError::RangeCheck);
        for (int k = 0; k < n; ++k)
            state.CriteriaWeights[k] = ToDouble(analysis.Priorities[k]);
        state.CriteriaWeights[n] = ToDouble(analysis.LambdaMax);
    } else {
        const int column = position - 1;
        if (static_cast<int>(state.ObjectWeights.size()) < n + 1)
            Raise(PlatformError::RangeCheck);
        for (int k = 0; k <= n; ++k) {
            if (static_cast<int>(state.ObjectWeights[k].size()) <= column)
                Raise(PlatformError::RangeCheck);
        }
        for (int k = 0; k < n; ++k)
            state.ObjectWeights[k][column] = ToDouble(analysis.Priorities[k]);
        state.ObjectWeights[n][column] = ToDouble(analysis.LambdaMax);
    }
}

} // namespace kelm
