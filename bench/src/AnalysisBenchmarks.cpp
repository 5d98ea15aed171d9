// SPDX-License-Identifier: MIT
#include "Fixtures.h"
#include "Registry.h"

#include "kelm/analysis/Priorities.h"

#include <benchmark/benchmark.h>

namespace kelm::bench
{

namespace
{

// Times the priority computation and the bare eigen solver on the same random reciprocal matrix,
// for two solvers and each order in AnalysisOrders. The order is also the seed, so both solvers
// get equal input. The lambdas copy the matrix and the solver because they run after Register has
// returned. The names built here are the keys by which the closing summary table looks up its
// times, so the two must change together.
void Register(const std::string& name, int n, const EigenSolver& solver)
{
    const TReal2DArray matrix = RandomReciprocalMatrix(n, std::uint32_t(n));
    // Changes only how the console prints the time; the summary converts each run back to seconds.
    const auto unit = n >= 100 ? benchmark::kMillisecond : benchmark::kMicrosecond;

    benchmark::RegisterBenchmark(("ComputePriorities/" + name + "/" + std::to_string(n)).c_str(),
                                 [matrix, n, solver](benchmark::State& state) {
                                     // Prepared outside the timed loop, so copying the matrix into
                                     // the state is not counted.
                                     TAnalysisState analysis;
                                     analysis.JudgementMatrix = matrix;
                                     analysis.MatrixOrder = n;
                                     analysis.Solver = solver;
                                     for (auto _ : state) {
                                         const TPriorityResult result =
                                             ComputePriorities(analysis, true);
                                         if (!result.Converged)
                                             state.SkipWithError("no convergence");
                                         benchmark::DoNotOptimize(result.LambdaMax);
                                     }
                                 })
        ->Unit(unit);

    benchmark::RegisterBenchmark(("Eigen/" + name + "/" + std::to_string(n)).c_str(),
                                 [matrix, n, solver](benchmark::State& state) {
                                     TReal1DArray wr, wi;
                                     TReal2DArray vl, vr;
                                     for (auto _ : state) {
                                         if (!solver(matrix, n, wr, wi, vl, vr))
                                             state.SkipWithError("no convergence");
                                         benchmark::DoNotOptimize(wr.data());
                                     }
                                 })
        ->Unit(unit);
}

} // namespace

void RegisterAnalysisBenchmarks()
{
    for (const int n : AnalysisOrders) {
        Register("ALGLIB", n, AlglibEigenSolver);
        Register("LAPACK", n, LapackEigenSolver);
    }
}

} // namespace kelm::bench
