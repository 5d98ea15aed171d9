// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>

namespace kelm
{

/// Runs work(k, worker) once for every k below count, on the calling thread (worker 0) and
/// on up to threads - 1 helper threads (workers 1, 2, ...), taking the k in increasing
/// order. A helper that the system refuses to start (a process limit, a container's
/// pids.max) is done without: the run goes on with the threads that did start, down to the
/// caller alone. Once stop() says so, no further k is started. The error of the lowest k
/// that failed is raised again after every thread has ended, as one pass would have met it.
void ParallelFor(std::size_t count, std::size_t threads,
                 const std::function<void(std::size_t k, std::size_t worker)>& work,
                 const std::function<bool()>& stop = {});

/// How many steps of niceness below the calling thread ParallelFor's helpers run: 5 unless
/// set, so that a window's event loop keeps its processor while they work. A program with
/// no event loop sets 0, and its helpers run at its own priority: beside other programs
/// they then get a processor's full share, not a third of it. Set before the first run.
void SetHelperNiceness(int steps);

} // namespace kelm
