// SPDX-License-Identifier: MIT
#pragma once

namespace kelm::bench
{

/// Orders of the analysis benchmarks, ALGLIB beside LAPACK.
inline constexpr int AnalysisOrders[] = {3, 9, 15, 100, 400, 820};

/// Registers every benchmark of the suite; the sample files must be written first.
void RegisterAll();

void RegisterDataBenchmarks();
void RegisterAnalysisBenchmarks();
void RegisterReportBenchmarks();
void RegisterPaneBenchmarks();
void RegisterInsightBenchmarks();
/// Closes the window of the pane benchmarks; it must go before the application object.
void ReleaseWindow();

inline void RegisterAll()
{
    RegisterDataBenchmarks();
    RegisterAnalysisBenchmarks();
    RegisterReportBenchmarks();
    RegisterPaneBenchmarks();
    RegisterInsightBenchmarks();
}

} // namespace kelm::bench
