// SPDX-License-Identifier: MIT
#include "kelm/data/Descriptors.h"

#include <algorithm>
#include <atomic>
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

/// Held and released without the lock while there is room (a lock taken twice a file by
/// every reader would hold them up); the lock and the condition only for those who wait.
struct Share {
    std::mutex Mutex;
    std::condition_variable Released;
    std::atomic<long> Held{0};
    /// How many slots may be held at once; lowered to what was held when an open still ran
    /// out of descriptors.
    std::atomic<long> Limit{0};
    /// Releases so far, so that a waiting open knows when another reader has closed a file.
    std::atomic<unsigned long long> Releases{0};
    /// Threads waiting on Released.
    std::atomic<long> Waiting{0};
};

/// Takes a slot where one is free.
bool TryHold(Share& share)
{
    long held = share.Held.load();
    while (held < share.Limit.load())
        if (share.Held.compare_exchange_weak(held, held + 1))
            return true;
    return false;
}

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
    // Never destroyed: readers may still close files while the program ends.
    static Share* share = [] {
        auto* made = new Share;
        made->Limit = InitialLimit();
        return made;
    }();
    return *share;
}

} // namespace

DescriptorSlot::DescriptorSlot()
{
    Share& share = TheShare();
    if (TryHold(share))
        return;
    std::unique_lock lock(share.Mutex);
    ++share.Waiting;
    share.Released.wait(lock, [&] { return TryHold(share); });
    --share.Waiting;
}

DescriptorSlot::~DescriptorSlot()
{
    Share& share = TheShare();
    --share.Held;
    ++share.Releases;
    if (share.Waiting.load() > 0) {
        // Taken so that a waiter between its check and its wait cannot miss this.
        {
            const std::lock_guard lock(share.Mutex);
        }
        share.Released.notify_all();
    }
}

int OpenRetryingWhenFull(const std::function<int()>& open)
{
    Share& share = TheShare();
    for (;;) {
        const unsigned long long releases = share.Releases.load();
        const int fd = open();
        if (fd >= 0 || (errno != EMFILE && errno != ENFILE))
            return fd;
        const int error = errno;
        // This caller's own slot is among those held: another one must be open to wait for.
        const long held = share.Held.load();
        if (held <= 1) {
            errno = error;
            return fd;
        }
        // Fewer at once from now on, so that the others do not run into the limit too.
        long limit = share.Limit.load();
        while (limit > std::max(1L, held - 1) &&
               !share.Limit.compare_exchange_weak(limit, std::max(1L, held - 1))) {
        }
        // A release since the open was tried is not missed: it changed Releases.
        std::unique_lock lock(share.Mutex);
        ++share.Waiting;
        share.Released.wait(lock, [&] { return share.Releases.load() != releases; });
        --share.Waiting;
    }
}

} // namespace kelm
