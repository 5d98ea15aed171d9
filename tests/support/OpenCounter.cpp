// SPDX-License-Identifier: MIT
// A library for LD_PRELOAD that records the files a process opens: every open of a path
// that starts with $KELM_OPENS_UNDER is appended as a line to the file $KELM_OPENS_LOG.
// The tests count with it how often kelm-cli opens each file of a folder.
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);

// The exported open functions stand in front of the C library's: each looks up the next definition
// of its own name once, reads the optional mode, hands the path to Record, then forwards the call
// and returns the real result unchanged. The path is therefore logged before the outcome is known,
// and a failed open counts too. RTLD_NEXT makes the lookup start after this library; a plain
// lookup could find the wrapper itself and recurse.
OpenFunction RealOpen(const char* name)
{
    return reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, name));
}

void Record(const char* path)
{
    const char* under = std::getenv("KELM_OPENS_UNDER");
    const char* log = std::getenv("KELM_OPENS_LOG");
    // A plain string prefix of the path as the caller passed it: "/tmp/a" matches "/tmp/a/x" and
    // also "/tmp/ab". Without both variables nothing is recorded.
    if (path == nullptr || under == nullptr || log == nullptr ||
        std::strncmp(path, under, std::strlen(under)) != 0)
        return;
    // This local hides the wrapper of the same name, so opening the log does not come back into
    // Record.
    static const OpenFunction open = RealOpen("open");
    // O_APPEND puts each write at the end of the log, also when several processes share it.
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // One write per line: lines of several threads do not mix.
    const size_t length = std::strlen(path);
    // The extra byte holds the newline in place of the terminating zero, since write takes a
    // length.
    char* line = static_cast<char*>(std::malloc(length + 1));
    if (line != nullptr) {
        std::memcpy(line, path, length);
        line[length] = '\n';
        (void)!::write(fd, line, length + 1);
        std::free(line);
    }
    ::close(fd);
}

mode_t ModeOf(int flags, va_list arguments)
{
    // The caller passes a mode only with O_CREAT or O_TMPFILE; reading one otherwise would be
    // undefined. O_TMPFILE consists of several bits, so it is compared as a whole.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t)
                                                                      : 0;
}

} // namespace

extern "C" {

#define KELM_OPEN(name)                                                                            \
    int name(const char* path, int flags, ...)                                                     \
    {                                                                                              \
        static const OpenFunction real = RealOpen(#name);                                          \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = ModeOf(flags, arguments);                                              \
        va_end(arguments);                                                                         \
        Record(path);                                                                              \
        return real(path, flags, mode);                                                            \
    }

#define KELM_OPENAT(name)                                                                          \
    int name(int folder, const char* path, int flags, ...)                                         \
    {                                                                                              \
        static const auto real = reinterpret_cast<OpenAtFunction>(dlsym(RTLD_NEXT, #name));        \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = ModeOf(flags, arguments);                                              \
        va_end(arguments);                                                                         \
        Record(path);                                                                              \
        return real(folder, path, flags, mode);                                                    \
    }

KELM_OPEN(open)
KELM_OPEN(open64)
KELM_OPENAT(openat)
KELM_OPENAT(openat64)

int __open_2(const char* path, int flags)
{
    // Forwards to the wrapper above, which does the recording, so such a call is logged once.
    return open(path, flags);
}

int __open64_2(const char* path, int flags)
{
    return open64(path, flags);
}
}
