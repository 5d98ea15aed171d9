// SPDX-License-Identifier: MIT
#include "kelm/data/Descriptors.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>

#include <sys/resource.h>

namespace kelm
{

namespace
{

/// Descriptors left to the rest of the program: the standard streams, Qt's own, a listing.
constexpr long Reserve = 12;

struct Share {
    std::mutex Mutex;
    std::condition_variable Released;
    long Held = 0;
    /// How many slots may be held at once; lowered to what was held when an open still ran
    /// out of descriptors.
    long Limit = 0;
    /// Releases so far, so that a waiting open knows when another reader has closed a file.
    unsigned long long Releases = 0;
};

/// Slots for the soft descriptor limit less the reserve, at least one.
long InitialLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1 << 20;
    const long open = long(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
    return std::max(1L, open - Reserve);
}

Share& TheShare()
{
    static Share share{{}, {}, 0, InitialLimit(), 0};
    return share;
}

} // namespace

DescriptorSlot::DescriptorSlot()
{
    Share& share = TheShare();
    std::unique_lock lock(share.Mutex);
    share.Released.wait(lock, [&] { return share.Held < share.Limit; });
    ++share.Held;
}

DescriptorSlot::~DescriptorSlot()
{
    Share& share = TheShare();
    {
        std::lock_guard lock(share.Mutex);
        --share.Held;
        ++share.Releases;
    }
    share.Released.notify_all();
}

int OpenRetryingWhenFull(const std::function<int()>& open)
{
    Share& share = TheShare();
    for (;;) {
        const int fd = open();
        if (fd >= 0 || (errno != EMFILE && errno != ENFILE))
            return fd;
        const int error = errno;
        std::unique_lock lock(share.Mutex);
        // This caller's own slot is among those held: another one must be open to wait for.
        if (share.Held <= 1) {
            errno = error;
            return fd;
        }
        // Fewer at once from now on, so that the others do not run into the limit too.
        share.Limit = std::max(1L, std::min(share.Limit, share.Held - 1));
        // A release between the failed open and here is missed; the next one is waited
        // for, and one comes, since every holder closes its file.
        const unsigned long long releases = share.Releases;
        share.Released.wait(lock, [&] { return share.Releases != releases; });
    }
}

} // namespace kelm
