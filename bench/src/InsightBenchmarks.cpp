// SPDX-License-Identifier: MIT
// The decision-support figures at order 15: what the matrix editor recomputes on every edit
// (consistency measures and the judgement rows without the revisions' effects), the whole
// diagnosis, and the diagnosis with Harker's and the optimal values; the diagnosis of large
// matrices (every processor the process may use: wall time).
#include "Fixtures.h"
#include "Registry.h"

#include "kelm/insight/Consistency.h"
#include "kelm/insight/Diagnosis.h"
#include "kelm/insight/Methods.h"

#include <benchmark/benchmark.h>

namespace kelm::bench
{

void RegisterInsightBenchmarks()
{
    constexpr int n = 15;
    const TMatrixAnalysis analysis = AnalyseMatrix(RandomReciprocalMatrix(n, n), n);

    benchmark::RegisterBenchmark("Insight/LiveFigures/15", [analysis](benchmark::State& state) {
        for (auto _ : state) {
            const TMatrixAnalysis fresh = AnalyseMatrix(analysis.Matrix, n);
            const TConsistency consistency = MeasureConsistency(fresh);
            const TDiagnosis rows = DiagnoseMatrix(fresh, {false, false});
            benchmark::DoNotOptimize(consistency.Gci);
            benchmark::DoNotOptimize(rows.Judgements.data());
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Insight/Methods/15", [analysis](benchmark::State& state) {
        for (auto _ : state) {
            const TMethodsComparison methods = CompareMethods(analysis);
            const TConsistency consistency = MeasureConsistency(analysis);
            benchmark::DoNotOptimize(methods.Methods.data());
            benchmark::DoNotOptimize(consistency.Koczkodaj);
        }
    })->Unit(benchmark::kMicrosecond);
    for (const bool allValues : {false, true})
        benchmark::RegisterBenchmark(
            allValues ? "Insight/Diagnose/AllValues/15" : "Insight/Diagnose/15",
            [analysis, allValues](benchmark::State& state) {
                for (auto _ : state) {
                    const TDiagnosis d = DiagnoseMatrix(analysis, {true, allValues});
                    benchmark::DoNotOptimize(d.Judgements.data());
                }
            })
            ->Unit(benchmark::kMillisecond);

    // The diagnosis at large orders, as kelm-cli diagnose runs it.
    const struct {
        int Order;
        bool AllValues;
    } large[] = {{50, false}, {100, false}, {200, false}, {50, true}};
    for (const auto& [order, allValues] : large) {
        const std::string name =
            std::string(allValues ? "Insight/Diagnose/AllValues/" : "Insight/Diagnose/") +
            std::to_string(order);
        benchmark::RegisterBenchmark(
            name.c_str(),
            [order, allValues](benchmark::State& state) {
                const TMatrixAnalysis big =
                    AnalyseMatrix(RandomReciprocalMatrix(order, order), order);
                for (auto _ : state) {
                    const TDiagnosis d = DiagnoseMatrix(big, {true, allValues});
                    benchmark::DoNotOptimize(d.Judgements.data());
                }
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
}

} // namespace kelm::bench
