// SPDX-License-Identifier: MIT
#include "kelm/insight/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kelm
{

namespace
{

// Shares the indices below count among the calling thread, as worker 0, and up to threads - 1
// helpers, each taking the next index from an atomic counter. A true stop() ends a worker before
// its next item. Exceptions are kept by index, and the lowest one is rethrown after all helpers
// have joined.
std::atomic<int> helperNiceness{5};

/// The calling thread's niceness, or nullopt where it cannot be told.
std::optional<int> OwnNiceness()
{
    // -1 is also a valid niceness, so only errno, cleared beforehand, tells a failure from it.
    errno = 0;
    const int niceness = ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
    if (niceness == -1 && errno != 0)
        return std::nullopt;
    return niceness;
}

} // namespace

void SetHelperNiceness(int steps)
{
    helperNiceness = std::max(steps, 0);
}

void ParallelFor(std::size_t count, std::size_t threads,
                 const std::function<void(std::size_t, std::size_t)>& work,
                 const std::function<bool()>& stop)
{
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    // Helpers yield to the thread that started them (a window's event loop, say).
    const int steps = helperNiceness;
    const std::optional<int> own = steps > 0 ? OwnNiceness() : std::nullopt;
    const auto run = [&](std::size_t worker) {
        // Capped at 19, the weakest priority: 17 with 5 steps gives 19.
        if (worker > 0 && own)
            ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), std::min(*own + steps, 19));
        for (std::size_t k = next++; k < count; k = next++) {
            if (stop && stop())
                return;
            try {
                work(k, worker);
            } catch (...) {
                // Each index is handed out once, so no two workers write the same slot.
                errors[k] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min(count, std::max<std::size_t>(threads, 1));
    try {
        helpers.reserve(wanted > 0 ? wanted - 1 : 0);
        for (std::size_t worker = 1; worker < wanted; ++worker)
            helpers.emplace_back(run, worker);
    } catch (const std::system_error&) {
        // No more threads to be had: those that started share the work.
    } catch (const std::bad_alloc&) {
    }
    // Runs even if no helper could be started, so the work still gets done.
    run(0);
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

} // namespace kelm
