// SPDX-License-Identifier: MIT
#include "Fixtures.h"
#include "Registry.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"
#include "kelm/reports/CommandState.h"
#include "kelm/reports/Commands.h"

#include <QApplication>
#include <QFileDialog>

#include <benchmark/benchmark.h>

#include <memory>

namespace kelm::bench
{

namespace
{

/// The program's main window, shown on the offscreen platform, so that filling its pane
/// lays the text out and paints it as on a screen.
std::unique_ptr<TForm1> window;

} // namespace

TForm1& Window()
{
    if (!window) {
        window = std::make_unique<TForm1>();
        window->show();
        QApplication::processEvents();
    }
    return *window;
}

void ReleaseWindow()
{
    window.reset();
}

void RegisterPaneBenchmarks()
{
    // The report's lines through the window's host interface, all inside one update bracket
    // as the report body appends them, then the events that paint the pane.
    auto* fill = benchmark::RegisterBenchmark("PaneFill/Detailed", [](benchmark::State& state) {
        const int n = int(state.range(0));
        const QStringList& lines = DetailedReportLines(n);
        TForm1& window = Window();
        IHost& host = window;
        for (auto _ : state) {
            host.ClearPane();
            host.BeginUpdate();
            for (const QString& line : lines)
                host.AppendLine(line);
            host.EndUpdate();
            QApplication::processEvents();
        }
        state.counters["lines"] = double(lines.size());
        state.SetComplexityN(ReportSize(lines));
    });
    for (const int n : ReportOrders)
        fill->Arg(n);
    fill->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

    // Matrix > Detailed in the window, as the user runs it, without the decomposition.
    auto* command = benchmark::RegisterBenchmark(
        "WindowMatrixDetailedWithoutEigen", [](benchmark::State& state) {
            const int n = int(state.range(0));
            TForm1& window = Window();
            window.DialogAnswer = [n](QFileDialog&) {
                return std::optional<QString>(SamplePath(n));
            };
            window.State().Solver = PrecomputedSolver(n);
            for (auto _ : state) {
                window.mmDetailedClick();
                QApplication::processEvents();
            }
            window.State().Solver = AlglibEigenSolver;
            state.SetComplexityN(ReportSize(DetailedReportLines(n)));
        });
    for (const int n : ReportOrders)
        command->Arg(n);
    command->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

} // namespace kelm::bench
