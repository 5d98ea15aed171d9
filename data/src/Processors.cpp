// SPDX-License-Identifier: MIT
#include "kelm/data/Processors.h"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace kelm
{

// Counts the CPUs in the calling thread's affinity mask: pinned to 2 of 8, it gets 2.
int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may return 0 when the count is unknown.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace kelm
