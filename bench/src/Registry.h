// SPDX-License-Identifier: MIT
#pragma once

namespace kelm
{
class TForm1;
}

namespace kelm::bench
{

/// Orders of the analysis benchmarks, ALGLIB beside LAPACK.
inline constexpr int AnalysisOrders[] = {3, 9, 15, 100, 400, 820};

/// Registers every benchmark of the suite; the sample files must be written first.
void RegisterAll();

void RegisterDataBenchmarks();
void RegisterBatchBenchmarks();
void RegisterAnalysisBenchmarks();
void RegisterReportBenchmarks();
void RegisterPaneBenchmarks();
void RegisterInsightBenchmarks();
void RegisterAnalysisWindowBenchmarks();
void RegisterEditorBenchmarks();
/// The program's main window of the window benchmarks, shown on the offscreen platform.
TForm1& Window();
void RegisterSensitivityBenchmarks();
void RegisterTreeBenchmarks();
/// Closes the window of the pane benchmarks; it must go before the application object.
void ReleaseWindow();

inline void RegisterAll()
{
    RegisterDataBenchmarks();
    RegisterBatchBenchmarks();
    RegisterAnalysisBenchmarks();
    RegisterReportBenchmarks();
    RegisterPaneBenchmarks();
    RegisterInsightBenchmarks();
    RegisterAnalysisWindowBenchmarks();
    RegisterSensitivityBenchmarks();
    RegisterTreeBenchmarks();
    RegisterEditorBenchmarks();
}

} // namespace kelm::bench
