// SPDX-License-Identifier: MIT
// The sensitivity analysis of a hierarchy: the whole analysis with its curves and writers,
// and one criterion alone (what the window recomputes when its criterion changes); the
// hierarchy itself is loaded once.
#include "Fixtures.h"
#include "Registry.h"

#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/Sensitivity.h"
#include "kelm/insight/SensitivityReport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kelm::bench
{

namespace
{

// The point is fixed as decimal separator, whatever the user's locale, because the sample files
// write reciprocals as "0.k". The result is shared and const, so several benchmarks can hold one
// hierarchy without copying it.
std::shared_ptr<const THierarchy> Load(const char* shape)
{
    return std::make_shared<const THierarchy>(LoadHierarchy(
        SampleDir() + QStringLiteral("h%1").arg(QLatin1String(shape)), QLatin1Char('.')));
}

} // namespace

// Registration does real work here: both hierarchies are loaded and analysed before any benchmark
// runs, even those a filter leaves out. The sample folders must therefore be written first.
void RegisterSensitivityBenchmarks()
{
    const TSensitivityOptions curves{true, 20};
    for (const char* shape : {"9x15", "50x100"}) {
        const std::shared_ptr<const THierarchy> h = Load(shape);
        // The lambda holds h by value, which keeps the hierarchy alive after this function has
        // returned. The result is destroyed inside the loop, so freeing it counts in the time.
        benchmark::RegisterBenchmark((std::string("Sensitivity/Analysis/") + shape).c_str(),
                                     [h, curves](benchmark::State& state) {
                                         for (auto _ : state) {
                                             const TSensitivity s = AnalyseSensitivity(*h, curves);
                                             benchmark::DoNotOptimize(s.Criteria.data());
                                         }
                                     })
            ->Unit(benchmark::kMicrosecond);
        // Analysed once, outside any timed loop, so that the writers below are measured on their
        // formatting alone.
        const auto analysed = std::make_shared<const TSensitivity>(AnalyseSensitivity(*h, curves));
        // Capturing by reference is enough for this helper, which is called only within this pass
        // of the loop. The lambda it registers outlives the pass and so copies h, analysed and
        // write. With "Csv" and "9x15" the name becomes Sensitivity/Write/Csv/9x15.
        const auto writer = [&](const char* format, auto write) {
            benchmark::RegisterBenchmark(
                (std::string("Sensitivity/Write/") + format + "/" + shape).c_str(),
                [h, analysed, write](benchmark::State& state) {
                    for (auto _ : state)
                        benchmark::DoNotOptimize(write(*h, *analysed));
                })
                ->Unit(benchmark::kMicrosecond);
        };
        // Each writer returns only the size of its output: that gives the loop a value to keep,
        // while the text itself is built and freed within the timed iteration.
        writer("Text", [](const THierarchy& hierarchy, const TSensitivity& s) {
            return SensitivityText(hierarchy, s, QLatin1Char('.')).size();
        });
        writer("Json", [](const THierarchy& hierarchy, const TSensitivity& s) {
            return SensitivityJson(hierarchy, s).size();
        });
        writer("Csv", [](const THierarchy& hierarchy, const TSensitivity& s) {
            return SensitivityCsv(hierarchy, s).size();
        });
        benchmark::RegisterBenchmark((std::string("Sensitivity/OneCriterion/") + shape).c_str(),
                                     [h, curves](benchmark::State& state) {
                                         for (auto _ : state) {
                                             // The weights, local priorities, overall priorities
                                             // and ranking come ready from the loaded hierarchy,
                                             // so the loop times the one criterion's analysis and
                                             // not their computation.
                                             const TCriterionSensitivity c = AnalyseCriterion(
                                                 h->CriteriaWeights, h->LocalPriorities, h->Overall,
                                                 h->Ranking, 1, curves);
                                             benchmark::DoNotOptimize(c.Curve.data());
                                         }
                                     })
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace kelm::bench
