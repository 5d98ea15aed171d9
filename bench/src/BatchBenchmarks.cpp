// SPDX-License-Identifier: MIT
// What batch does for each order-9 file, piece by piece: reading the file, writing its JSON
// line, and the whole path from the file to the line in one thread.
#include "Fixtures.h"
#include "Registry.h"

#include "kelm/data/MatrixFile.h"
#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/insight/Results.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace kelm::bench
{

void RegisterBatchBenchmarks()
{
    const QString path = SampleDir() + QStringLiteral("m9.cry");
    // As batch reads a file that its folder's listing told to be a regular file.
    benchmark::RegisterBenchmark("Batch/Read/9", [path](benchmark::State& state) {
        for (auto _ : state) {
            TMatrixTextReader reader('.');
            reader.LoadFile(path, true);
            TMatrixFile file;
            file.Order = reader.ReadOrder();
            reader.ReadMatrixRows(file.Order, file.RawMatrix);
            file.Goal = reader.ReadGoal(file.Order);
            file.Names = reader.ReadNames(file.Order);
            benchmark::DoNotOptimize(file);
        }
    })->Unit(benchmark::kMicrosecond);
    // The floor of reading: the system calls alone, one open, one read and one close of the
    // same file, as a C program makes them.
    benchmark::RegisterBenchmark("Batch/OpenReadClose/9", [path](benchmark::State& state) {
        const QByteArray native = path.toUtf8();
        static char buffer[64 * 1024];
        for (auto _ : state) {
            const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
            ::close(fd);
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Batch/Json/9", [path](benchmark::State& state) {
        const TMatrixDocument document = LoadMatrix(path, QLatin1Char('.'));
        for (auto _ : state)
            benchmark::DoNotOptimize(MatrixJson(document));
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Batch/ReadToJson/9", [path](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(MatrixResultJson(path, QLatin1Char('.')));
    })->Unit(benchmark::kMicrosecond);
}

} // namespace kelm::bench
