// SPDX-License-Identifier: MIT
#include "ReportText.h"
#include "kelm/analysis/Arithmetic.h"
#include "kelm/data/NativePath.h"
#include "kelm/data/Scrambling.h"
#include "kelm/model/Loading.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/Commands.h"

#include <QFileInfo>

#include <cmath>

namespace kelm
{

namespace
{

/// The Detailed table of the completed matrix. A cell below 1 shows as "1/" and the nearest
/// whole reciprocal (halves to even), computed in extended precision and printed with all
/// its digits; the column heading "О.1" has a Cyrillic О.
void WriteMatrixTable(const TCommandState& state, const TReportWriter& out)
{
    const int n = state.MatrixOrder;
    out.Line(QStringLiteral("[Матрица выборов. Число  объектов ") + FormatInt(n, 0) +
             QLatin1Char(']'));
    QString heading = QStringLiteral("       О.1");
    for (int k = 2; k <= n; ++k)
        heading += PadLeft(ItemLabel(k), 6);
    out.Line(heading);
    for (int i = 0; i < n; ++i) {
        QString row = PadLeft(ItemLabel(i + 1), 4);
        // Four characters for the label and up to seven for a cell; a usual cell takes six.
        row.reserve(4 + 7 * n);
        for (double cell : state.JudgementMatrix[static_cast<size_t>(i)]) {
            if (cell >= 1) {
                out.AppendFixed(row, cell, 6, 0);
            } else {
                // + 0 makes the -0 of a negative cell's small reciprocal the integer 0.
                // rint rounds as nearbyint does, without saving the floating-point state.
                const long double reciprocal = std::rint(Divide(1.0L, cell)) + 0.0L;
                // A cell of 0.2 gives the reciprocal 5 and the text "   1/5", six characters like
                // the whole-number cells. A two-digit reciprocal makes its cell one wider.
                row += QLatin1String("   1/");
                row += FormatWhole(reciprocal);
            }
        }
        out.Line(row);
    }
}

} // namespace

// Cuts the file name before the first "cry" and drops the character in front of it too. For
// "model.cry" the match is at 6, p is 7 and the first 5 characters, "model", remain. Case matters:
// "model.CRY" has no match, p is 0 and the result is empty.
QString ResultNameOf(const QString& path)
{
    const QString bare = QFileInfo(path).fileName();
    const qsizetype p = bare.indexOf(QLatin1String("cry"), 0, Qt::CaseSensitive) + 1;
    return p - 2 > 0 ? bare.left(p - 2) : QString();
}

QString OpenDialogTitle()
{
    return QStringLiteral("Ввод матрицы данных из файла");
}

// Returns the folder the dialog starts in. programFolder must end in a separator, as "Data" is
// appended to it directly.
QString BeginOpenCommand(TCommandState& state, const QString& programFolder)
{
    // A wrong key is told before the file is asked for.
    ScrambleKey();
    state.BaseFolder = programFolder;
    return state.BaseFolder + QStringLiteral("Data");
}

// Loads the whole matrix first, then replays the result into state and pane as far as its stage
// reaches. An error leaves what was already written in place, gives back the normal cursor through
// the guard and skips EnableSave. Without a chosen path only the Save item is enabled.
void mmOpenClick(TCommandState& state, IHost& host, const std::optional<QString>& chosen,
                 const TNumberStyle& style)
{
    if (chosen) {
        BusyCursor busy(host);
        host.ClearPane();
        state.ResultName = ResultNameOf(*chosen);
        const TReportWriter out(host, style);
        const TLoaded<TMatrixModel> loaded = LoadMatrix(*chosen, style, state.Solver);
        const TMatrixModel& model = loaded.Value;
        // Raised before the order and names are assigned, so a matrix that could not be read
        // leaves the previous ones in state.
        if (model.Stage < TMatrixStage::Read)
            RaiseStopped(loaded);
        state.MatrixOrder = model.Order;
        // The goal takes index 0, so the names count from 1, as WriteNameList is told below.
        state.ItemNames = QStringList{model.Goal} + model.Names;
        out.Line(QStringLiteral("       Цель анализа (или критерий оценки) - ") +
                 state.ItemNames[0]);
        if (model.Stage < TMatrixStage::Completed) {
            // The state keeps the fields as read when the matrix could not be completed.
            state.JudgementMatrix = model.Fields;
            RaiseStopped(loaded);
        }
        state.JudgementMatrix = model.Completed;
        if (state.DetailedReport)
            WriteMatrixTable(state, out);
        host.SetCaption(QStringLiteral("KELM.AHP - Анализ данных из файла \"") +
                        DisplayPath(state.ResultName) + QStringLiteral("\"  Nо = ") +
                        FormatInt(state.MatrixOrder, 0));
        if (model.Stage < TMatrixStage::Analysed) {
            // The analysis runs inside the body's update bracket.
            UpdateBracket bracket(host);
            RaiseStopped(loaded);
        }
        mmAnalysisClick(state, host, style, model.Analysis);
    }
    host.EnableSave();
}

// Reports an analysis that is already computed. state.MatrixOrder must equal the number of
// priorities, because the items are sized by the priorities but sorted and named by the order.
// Without convergence a single message replaces the figures and the ranking, and the names still
// follow.
void mmAnalysisClick(TCommandState& state, IHost& host, const TNumberStyle& style,
                     const TMatrixAnalysis& analysis)
{
    const TReportWriter out(host, style);
    UpdateBracket bracket(host);
    const int n = state.MatrixOrder;
    KeepEigenArrays(state, analysis);

    if (!analysis.Converged) {
        out.Line(QStringLiteral("Алгоритм не сошелся!!!"));
    } else {
        WriteAnalysisLines(analysis, state.DetailedReport, true, out);
        out.Line(QString());
        state.RankItems.assign(analysis.Priorities.size(), TRankItem{});
        // Each priority travels with its zero-based index, so the ranking can still name the
        // object after sorting.
        for (size_t i = 0; i < analysis.Priorities.size(); ++i)
            state.RankItems[i] = TRankItem{static_cast<long double>(i), analysis.Priorities[i]};
        SortRankItems(0, n - 1, state.RankItems);
        WriteRanking(state.RankItems, out);
    }
    out.Line(QString());
    out.Line(QStringLiteral("[Критерии (или объекты) оценки]"));
    WriteNameList(state.ItemNames, 1, n, out);
}

} // namespace kelm
