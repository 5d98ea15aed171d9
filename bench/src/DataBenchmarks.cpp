// SPDX-License-Identifier: MIT
#include "Fixtures.h"
#include "Registry.h"

#include "kelm/data/Completion.h"
#include "kelm/data/MatrixFile.h"

#include <benchmark/benchmark.h>

namespace kelm::bench
{

// Times reading a matrix file, copying its raw matrix and completing that matrix, at orders 9 and
// 820. The sample files must exist before registration, since each is also read here once,
// untimed, to supply the raw matrix. The lambdas hold their own copies of the path and the matrix
// because they run after this function has returned. The cost of completion alone is the
// CompleteJudgementMatrix time less the CopyMatrix time of the same order.
void RegisterDataBenchmarks()
{
    for (const int n : {9, 820}) {
        // SampleDir ends in a slash, so the name is simply appended: m9.cry for order 9.
        const QString path = SampleDir() + QStringLiteral("m%1.cry").arg(n);
        benchmark::RegisterBenchmark(("ReadMatrixFile/" + std::to_string(n)).c_str(),
                                     [path](benchmark::State& state) {
                                         for (auto _ : state)
                                             benchmark::DoNotOptimize(ReadMatrixFile(path));
                                     })
            ->Unit(benchmark::kMicrosecond);

        // The raw matrix is copied in every iteration, since completion works in place;
        // the copy alone is measured beside it.
        const TMatrixFile file = ReadMatrixFile(path);
        benchmark::RegisterBenchmark(("CopyMatrix/" + std::to_string(n)).c_str(),
                                     [raw = file.RawMatrix](benchmark::State& state) {
                                         for (auto _ : state) {
                                             TReal2DArray m = raw;
                                             // Without this the optimizer could drop a copy that
                                             // nothing reads.
                                             benchmark::DoNotOptimize(m.data());
                                         }
                                     })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("CompleteJudgementMatrix/" + std::to_string(n)).c_str(),
                                     [raw = file.RawMatrix, n](benchmark::State& state) {
                                         for (auto _ : state) {
                                             TReal2DArray m = raw;
                                             CompleteJudgementMatrix(m, n);
                                             benchmark::DoNotOptimize(m.data());
                                         }
                                     })
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace kelm::bench
