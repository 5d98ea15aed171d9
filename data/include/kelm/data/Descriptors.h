// SPDX-License-Identifier: MIT
#pragma once

// The readers' share of the process's file descriptors. Many threads reading files at once
// must not run the process out of descriptors (RLIMIT_NOFILE): a reader holds a
// DescriptorSlot for as long as its descriptor is open, and at most the limit less a reserve
// for the rest of the program are held at once. An open that still fails for want of
// descriptors (EMFILE, ENFILE: others opened files meanwhile) is tried again once another
// reader has closed its file; only where no reader holds one is it a failure.

#include <functional>

namespace kelm
{

/// One descriptor of the readers' share, waited for where all are taken.
class DescriptorSlot
{
public:
    DescriptorSlot();
    ~DescriptorSlot();
    DescriptorSlot(const DescriptorSlot&) = delete;
    DescriptorSlot& operator=(const DescriptorSlot&) = delete;
};

/// Runs open (which returns a descriptor, or -1 with errno) until it gives a descriptor or
/// fails for another reason than the number of open files, waiting for another slot's
/// release before each new try. The caller holds a DescriptorSlot. Returns open's last
/// result, errno as it left it.
int OpenRetryingWhenFull(const std::function<int()>& open);

} // namespace kelm
