// SPDX-License-Identifier: MIT
// One edit of a judgement in the matrix editor, from the typed value to the painted window:
// the grid cell, the priorities with their bars, λmax, CI, CR, GCI, the Alonso-Lamata test
// and the most inconsistent judgement; and the figures alone, without the widgets.
#include "Fixtures.h"
#include "Registry.h"

#include "kelm/app/LiveFigures.h"
#include "kelm/app/MatrixEditor.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

namespace kelm::bench
{

namespace
{

TJudgementMatrix RandomJudgements(int n)
{
    return TJudgementMatrix(RandomReciprocalMatrix(n, 17u + unsigned(n)), n, QStringLiteral("Цель"),
                            {});
}

} // namespace

void RegisterEditorBenchmarks()
{
    for (const int n : {4, 9, 15}) {
        const std::string figures = "EditorFigures/" + std::to_string(n);
        benchmark::RegisterBenchmark(figures.c_str(), [n](benchmark::State& state) {
            TJudgementMatrix matrix = RandomJudgements(n);
            int step = 0;
            for (auto _ : state) {
                matrix.SetJudgement(0, n - 1, (step++ % 2) ? 3.0 : 1.0 / 5);
                benchmark::DoNotOptimize(ComputeLiveFigures(matrix));
            }
        })->Unit(benchmark::kMicrosecond);

        const std::string edit = "EditorEdit/" + std::to_string(n);
        benchmark::RegisterBenchmark(edit.c_str(), [n](benchmark::State& state) {
            auto editor = std::make_unique<TMatrixEditor>(QLatin1Char('.'));
            editor->setAttribute(Qt::WA_DeleteOnClose, false);
            editor->SetMatrix(RandomJudgements(n), QString());
            editor->show();
            QApplication::processEvents();
            QAbstractItemModel* grid =
                editor->findChild<QTableView*>(QStringLiteral("GridView"))->model();
            const QModelIndex cell = grid->index(0, n - 1);
            int step = 0;
            for (auto _ : state) {
                // The commit of a typed cell, then the events that repaint the window.
                grid->setData(cell, (step++ % 2) ? QStringLiteral("3") : QStringLiteral("1/5"),
                              Qt::EditRole);
                QApplication::processEvents();
            }
        })->Unit(benchmark::kMillisecond);
    }
}

} // namespace kelm::bench
