// SPDX-License-Identifier: MIT
#include "Fixtures.h"
#include "Registry.h"

#include "kelm/reports/CommandState.h"
#include "kelm/reports/Commands.h"

#include <benchmark/benchmark.h>

namespace kelm::bench
{

namespace
{

// The solver is a parameter so that the same loop serves the runs with ALGLIB and those with a
// precomputed decomposition. One host and one command state serve all iterations; the host answers
// the open dialog with path each time, so every iteration is a complete command.
void RunMatrixCommand(benchmark::State& state, const QString& path, bool detailed,
                      const EigenSolver& solver)
{
    LinesHost host = HostAnswering(path);
    TCommandState command;
    command.DetailedReport = detailed;
    command.Solver = solver;
    for (auto _ : state) {
        host.RunMatrix(command);
        benchmark::DoNotOptimize(host.Pane.size());
    }
    // Both counters are read after the loop, outside the timed part, from the pane as the last
    // iteration left it.
    state.counters["lines"] = double(host.Pane.size());
    state.counters["chars"] = double(ReportSize(host.Pane));
}

// The shape names both the input and the benchmark: "9x15" reads h9x15/00.cry and registers
// Hierarchy/Summary/9x15 or Hierarchy/Detailed/9x15. The command state keeps its default solver
// here.
void RegisterHierarchy(const char* shape, bool detailed)
{
    // Resolved at registration, so the sample folder must be set before. The lambda below keeps
    // its own copy of the path, because it runs after this function has returned.
    const QString path = SampleDir() + QStringLiteral("h%1/00.cry").arg(QLatin1String(shape));
    const std::string name =
        std::string("Hierarchy/") + (detailed ? "Detailed/" : "Summary/") + shape;
    benchmark::RegisterBenchmark(name.c_str(), [path, detailed](benchmark::State& state) {
        LinesHost host = HostAnswering(path);
        TCommandState command;
        command.DetailedReport = detailed;
        for (auto _ : state) {
            host.RunHierarchy(command);
            benchmark::DoNotOptimize(host.Pane.size());
        }
        state.counters["lines"] = double(host.Pane.size());
    })->Unit(benchmark::kMillisecond);
}

} // namespace

void RegisterReportBenchmarks()
{
    // The whole command in process, with ALGLIB: what kelm-cli does after its start-up.
    for (const bool detailed : {false, true}) {
        const std::string level = detailed ? "Detailed" : "Summary";
        benchmark::RegisterBenchmark(("MatrixCommand/" + level + "/9").c_str(),
                                     [detailed](benchmark::State& state) {
                                         RunMatrixCommand(state, SamplePath(9), detailed,
                                                          AlglibEigenSolver);
                                     })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("MatrixCommand/Detailed/820", [](benchmark::State& state) {
        RunMatrixCommand(state, SamplePath(820), true, AlglibEigenSolver);
    })->Unit(benchmark::kMillisecond);

    // Everything but the decomposition: reading, completion, the matrix table and the report
    // text, with a solver that hands out a decomposition computed beforehand. The complexity
    // fit is over the report's size in characters.
    for (const bool detailed : {false, true}) {
        const std::string level = detailed ? "Detailed" : "Summary";
        // The local variable hides the namespace of the same name only for plain uses: a name
        // before :: is looked up among namespaces and types alone, so benchmark::kMillisecond
        // below still resolves.
        auto* benchmark = benchmark::RegisterBenchmark(
            ("MatrixCommandWithoutEigen/" + level).c_str(), [detailed](benchmark::State& state) {
                const int n = int(state.range(0));
                // The solver is made as an argument, before the timed loop is entered.
                RunMatrixCommand(state, SamplePath(n), detailed, PrecomputedSolver(n));
                // N is the size of the Detailed report at both levels, so the Summary times are
                // fitted over the same sizes as the Detailed ones. It is set after the loop and
                // adds nothing to the time.
                state.SetComplexityN(ReportSize(DetailedReportLines(n)));
            });
        // Each order becomes a run of its own, which reads it back as state.range(0).
        for (const int n : ReportOrders)
            benchmark->Arg(n);
        benchmark->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    }

    for (const bool detailed : {false, true}) {
        RegisterHierarchy("9x15", detailed);
        RegisterHierarchy("50x100", detailed);
    }
}

} // namespace kelm::bench
