// SPDX-License-Identifier: MIT
#include "ReportText.h"
#include "kelm/analysis/Arithmetic.h"
#include "kelm/analysis/MyResource.h"
#include "kelm/analysis/Priorities.h"
#include "kelm/data/Completion.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/NativePath.h"
#include "kelm/data/Scrambling.h"
#include "kelm/model/Loading.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/Commands.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace kelm
{

namespace
{

/// Every entry of the folder but "." and "..": hidden ones, sub-folders, symbolic links
/// (also broken ones) and special files alike, as full paths ordered by name without
/// regard to case, the way the user's locale compares them.
QStringList FolderEntries(const QString& folder)
{
    // Listed by their bytes: a name that is not UTF-8 must neither drop out nor change.
    QStringList names = FolderNames(folder);
    std::sort(names.begin(), names.end());
    names = InNameOrder(names);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(folder + name);
    return paths;
}

/// The folder of a chosen path with its trailing separator. A path that ends in a separator
/// names the folder itself.
QString FolderOf(const QString& chosen)
{
    const QString absolute = AbsolutePath(chosen);
    QString folder = absolute.left(absolute.lastIndexOf(QLatin1Char('/')) + 1);
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

/// The weights are sized from the number of entries and from the first object matrix, so a
/// matrix of another order would leave its priorities nowhere to go: the run stops before
/// anything is stored.
[[noreturn]] void RaiseWrongOrder(const QString& path, int order, int expected)
{
    throw std::runtime_error(
        QStringLiteral("Matrix file %1 has order %2, expected %3")
            .arg(DisplayPath(path), FormatInt(order, 0), FormatInt(expected, 0))
            .toStdString());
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

void mmGroupClick(TCommandState& state, IHost& host)
{
    // A wrong key is told before anything else, also where no entry would be read.
    ScrambleKey();
    state.BaseFolder = host.ProgramFolder();
    const TReportWriter out(host);
    TMatrixTextReader reader(SeparatorByte(out.Separator()));

    // The bracket is declared first so that it closes last: the end steps, and an error,
    // restore the normal cursor before the pane is repainted.
    std::optional<UpdateBracket> bracket;
    std::optional<BusyCursor> busy;
    const std::optional<QString> chosen = host.ChooseMatrixFile(
        QStringLiteral("Ввод матрицы данных из файла"), state.BaseFolder + QStringLiteral("Data"));
    if (chosen) {
        busy.emplace(host);
        host.ClearPane();
        state.ResultName = QStringLiteral("Hierarchy");
        host.SetCaption(QStringLiteral("KELM.AHP - Анализ 2-х уровневой иерархии"));
        state.BaseFolder = FolderOf(*chosen);
        state.HierarchyFiles = FolderEntries(state.BaseFolder);
    }

    host.ClearPane();
    bracket.emplace(host);
    const int entries = static_cast<int>(state.HierarchyFiles.size());
    state.CriteriaCount = entries - 1;
    state.CriteriaWeights.resize(entries);

    if (entries > 2) {
        for (int p = 0; p < entries; ++p) {
            const QString& path = state.HierarchyFiles[p];
            reader.LoadFile(path);
            const int n = reader.ReadOrder();
            state.MatrixOrder = n;
            if (p == 0 && n != state.CriteriaCount)
                RaiseWrongOrder(path, n, state.CriteriaCount);
            if (p >= 2 && n != state.ObjectCount)
                RaiseWrongOrder(path, n, state.ObjectCount);
            if (p == 1)
                state.ObjectCount = n;
            reader.ReadMatrixRows(n, state.JudgementMatrix);
            if (p == 1) {
                // Sized once the rows have been read: an order line alone says nothing
                // about the file, and the rows exist only as far as its lines go.
                state.ObjectWeights.resize(size_t(n) + 1);
                for (TReal1DArray& row : state.ObjectWeights)
                    row.resize(state.CriteriaCount);
            }
            if (p == 0) {
                const QString goal = reader.ReadGoal(n);
                state.ItemNames = QStringList{goal} + reader.ReadNames(n);
                state.CriteriaNameCount = n;
                out.Line(QStringLiteral("       Цель анализа - ") + goal);
            }
            if (p == 1) {
                state.ItemNames =
                    state.ItemNames.mid(0, state.CriteriaNameCount + 1) + reader.ReadNames(n);
            }
            CompleteJudgementMatrix(state.JudgementMatrix, n);
            if (state.DetailedReport)
                AppendMatrixBlock(state, out, p);
            AnalyseHierarchyMatrix(state, out, p);
        }
        WriteHierarchySynthesis(state, out);
    }
    busy.reset();
    bracket.reset();
    host.EnableSave();
}

void AnalyseHierarchyMatrix(TCommandState& state, IHost& host, int position)
{
    AnalyseHierarchyMatrix(state, TReportWriter(host), position);
}

void AnalyseHierarchyMatrix(TCommandState& state, const TReportWriter& out, int position)
{
    const int n = state.MatrixOrder;
    const TPriorityResult result = ComputePriorities(state, state.DetailedReport);
    if (!result.Converged) {
        out.Line(QStringLiteral("Алгоритм не сошелся!!!"));
        return;
    }

    if (state.DetailedReport)
        WriteAnalysisLines(state, result, true, false, out);

    // The command keeps the orders to the sizes of the weights; this guards callers that
    // prepare the state themselves.
    if (position == 0) {
        if (static_cast<int>(state.CriteriaWeights.size()) < n + 1)
            Raise(PlatformError::RangeCheck);
        for (int k = 0; k < n; ++k)
            state.CriteriaWeights[k] = ToDouble(result.Priorities[k]);
        state.CriteriaWeights[n] = ToDouble(result.LambdaMax);
    } else {
        const int column = position - 1;
        if (static_cast<int>(state.ObjectWeights.size()) < n + 1)
            Raise(PlatformError::RangeCheck);
        for (int k = 0; k <= n; ++k) {
            if (static_cast<int>(state.ObjectWeights[k].size()) <= column)
                Raise(PlatformError::RangeCheck);
        }
        for (int k = 0; k < n; ++k)
            state.ObjectWeights[k][column] = ToDouble(result.Priorities[k]);
        state.ObjectWeights[n][column] = ToDouble(result.LambdaMax);
    }
}

} // namespace kelm
