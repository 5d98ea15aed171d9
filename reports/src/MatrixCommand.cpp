// SPDX-License-Identifier: MIT
#include "ReportText.h"
#include "kelm/analysis/Arithmetic.h"
#include "kelm/data/Completion.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/NativePath.h"
#include "kelm/data/Scrambling.h"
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
        for (double cell : state.JudgementMatrix[static_cast<size_t>(i)]) {
            if (cell >= 1) {
                row += out.Fixed(cell, 6, 0);
            } else {
                const long double reciprocal = std::nearbyint(Divide(1.0L, cell));
                row += QStringLiteral("   1/") + FormatWhole(reciprocal);
            }
        }
        out.Line(row);
    }
}

} // namespace

QString ResultNameOf(const QString& path)
{
    const QString bare = QFileInfo(path).fileName();
    const qsizetype p = bare.indexOf(QLatin1String("cry"), 0, Qt::CaseSensitive) + 1;
    return p - 2 > 0 ? bare.left(p - 2) : QString();
}

void mmOpenClick(TCommandState& state, IHost& host)
{
    // A wrong key is told before the file is asked for.
    ScrambleKey();
    state.BaseFolder = host.ProgramFolder();
    const std::optional<QString> chosen = host.ChooseMatrixFile(
        QStringLiteral("Ввод матрицы данных из файла"), state.BaseFolder + QStringLiteral("Data"));
    if (chosen) {
        BusyCursor busy(host);
        host.ClearPane();
        state.ResultName = ResultNameOf(*chosen);
        const TReportWriter out(host);
        TMatrixFile file = ReadMatrixFile(*chosen, SeparatorByte(out.Separator()));
        state.MatrixOrder = file.Order;
        state.JudgementMatrix = std::move(file.RawMatrix);
        state.ItemNames = QStringList{file.Goal} + file.Names;
        out.Line(QStringLiteral("       Цель анализа (или критерий оценки) - ") +
                 state.ItemNames[0]);
        CompleteJudgementMatrix(state.JudgementMatrix, state.MatrixOrder);
        if (state.DetailedReport)
            WriteMatrixTable(state, out);
        host.SetCaption(QStringLiteral("KELM.AHP - Анализ данных из файла \"") +
                        DisplayPath(state.ResultName) + QStringLiteral("\"  Nо = ") +
                        FormatInt(state.MatrixOrder, 0));
        WriteMatrixAnalysis(state, out);
    }
    host.EnableSave();
}

void mmAnalysisClick(TCommandState& state, IHost& host)
{
    WriteMatrixAnalysis(state, TReportWriter(host));
}

void WriteMatrixAnalysis(TCommandState& state, const TReportWriter& out)
{
    UpdateBracket bracket(out.Host());
    const bool detailed = state.DetailedReport;
    const int n = state.MatrixOrder;
    const TPriorityResult result = ComputePriorities(state, true);

    if (!result.Converged) {
        out.Line(QStringLiteral("Алгоритм не сошелся!!!"));
    } else {
        WriteAnalysisLines(state, result, detailed, true, out);
        out.Line(QString());
        state.RankItems.assign(result.Priorities.size(), TRankItem{});
        for (size_t i = 0; i < result.Priorities.size(); ++i)
            state.RankItems[i] = TRankItem{static_cast<long double>(i), result.Priorities[i]};
        SortRankItems(0, n - 1, state.RankItems);
        WriteRanking(state.RankItems, out);
    }
    out.Line(QString());
    out.Line(QStringLiteral("[Критерии (или объекты) оценки]"));
    WriteNameList(state.ItemNames, 1, n, out);
}

} // namespace kelm
