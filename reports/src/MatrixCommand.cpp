// SPDX-License-Identifier: MIT
#include "ReportText.h"
#include "kelm/analysis/Arithmetic.h"
#include "kelm/data/Completion.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/NativePath.h"
#include "kelm/data/Scrambling.h"
#include "kelm/reports/Commands.h"
#include "kelm/reports/NumberFormat.h"

#include <QFileInfo>

#include <cmath>

namespace kelm
{

namespace
{

/// The Detailed table of the completed matrix. A cell below 1 shows as "1/" and the nearest
/// whole reciprocal (halves to even), computed in extended precision and printed with all
/// its digits; the column heading "О.1" has a Cyrillic О.
void WriteMatrixTable(const TCommandState& state, IHost& host, QChar separator)
{
    const int n = state.MatrixOrder;
    host.AppendLine(QStringLiteral("[Матрица выборов. Число  объектов ") + FormatInt(n, 0) +
                    QLatin1Char(']'));
    QString heading = QStringLiteral("       О.1");
    for (int k = 2; k <= n; ++k)
        heading += PadLeft(ItemLabel(k), 6);
    host.AppendLine(heading);
    for (int i = 0; i < n; ++i) {
        QString row = PadLeft(ItemLabel(i + 1), 4);
        for (double cell : state.JudgementMatrix[static_cast<size_t>(i)]) {
            if (cell >= 1) {
                row += FormatFixed(cell, 6, 0, separator);
            } else {
                const long double reciprocal = std::nearbyint(Divide(1.0L, cell));
                row += QStringLiteral("   1/") + FormatWhole(reciprocal);
            }
        }
        host.AppendLine(row);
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
        const QChar separator = host.DecimalSeparator();
        TMatrixFile file = ReadMatrixFile(*chosen, SeparatorByte(separator));
        state.MatrixOrder = file.Order;
        state.JudgementMatrix = std::move(file.RawMatrix);
        state.ItemNames = QStringList{file.Goal} + file.Names;
        host.AppendLine(QStringLiteral("       Цель анализа (или критерий оценки) - ") +
                        state.ItemNames[0]);
        CompleteJudgementMatrix(state.JudgementMatrix, state.MatrixOrder);
        if (state.DetailedReport)
            WriteMatrixTable(state, host, separator);
        host.SetCaption(QStringLiteral("KELM.AHP - Анализ данных из файла \"") +
                        DisplayPath(state.ResultName) + QStringLiteral("\"  Nо = ") +
                        FormatInt(state.MatrixOrder, 0));
        mmAnalysisClick(state, host);
    }
    host.EnableSave();
}

void mmAnalysisClick(TCommandState& state, IHost& host)
{
    UpdateBracket bracket(host);
    const QChar sep = host.DecimalSeparator();
    const bool detailed = state.DetailedReport;
    const int n = state.MatrixOrder;
    const TPriorityResult result = ComputePriorities(state, true);

    if (!result.Converged) {
        host.AppendLine(QStringLiteral("Алгоритм не сошелся!!!"));
    } else {
        WriteAnalysisLines(state, result, detailed, true, host, sep);
        host.AppendLine(QString());
        state.RankItems.assign(result.Priorities.size(), TRankItem{});
        for (size_t i = 0; i < result.Priorities.size(); ++i)
            state.RankItems[i] = TRankItem{static_cast<long double>(i), result.Priorities[i]};
        SortRankItems(0, n - 1, state.RankItems);
        WriteRanking(state.RankItems, host, sep);
    }
    host.AppendLine(QString());
    host.AppendLine(QStringLiteral("[Критерии (или объекты) оценки]"));
    WriteNameList(state.ItemNames, 1, n, host);
}

} // namespace kelm
