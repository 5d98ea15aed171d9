// SPDX-License-Identifier: MIT
#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kelm
{

void ParallelFor(std::size_t count, std::size_t threads,
                 const std::function<void(std::size_t, std::size_t)>& work,
                 const std::function<bool()>& stop)
{
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    const auto run = [&](std::size_t worker) {
        // Helpers yield to the thread that started them (a window's event loop, say).
        if (worker > 0)
            ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), 5);
        for (std::size_t k = next++; k < count; k = next++) {
            if (stop && stop())
                return;
            try {
                work(k, worker);
            } catch (...) {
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
    run(0);
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

} // namespace kelm
