// SPDX-License-Identifier: MIT
#pragma once

namespace kelm
{

/// The number of processors this process may run on (its affinity mask, which taskset, a
/// container's cpuset or a batch scheduler narrow), at least 1: the default parallelism.
int UsableProcessors();

} // namespace kelm
