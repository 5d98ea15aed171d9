// SPDX-License-Identifier: MIT
#include "kelm/data/FileWriter.h"

#include "kelm/data/NativePath.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelm
{

namespace
{

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

/// Writes into the file at the path as it stands: a device or other special file (a FIFO
/// without a reader fails at once instead of blocking), or a file in a folder where no
/// scratch file can be made.
bool WriteInPlace(const QByteArray& target, int flags, const QByteArray& bytes)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool written = WriteAll(fd, bytes);
    return ::close(fd) == 0 && written;
}

/// Writes a scratch file beside the target and renames it over the target only once every
/// byte is on disk, so that a failure leaves an existing file as it was.
bool ReplaceWhole(const QByteArray& target, mode_t mode, const QByteArray& bytes)
{
    QByteArray scratch = target + ".XXXXXX";
    const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(scratch.constData(), target.constData()) == 0)
        return true;
    ::unlink(scratch.constData());
    return false;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

void SaveBytes(const QString& path, const QByteArray& bytes)
{
    // The path's own bytes, whatever their encoding.
    const QString absolute = AbsolutePath(path);
    QByteArray target = EncodePath(absolute);
    struct stat info {
    };
    const bool exists = !target.isEmpty() && ::stat(target.constData(), &info) == 0;
    bool written = false;
    if (exists && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        // A device (such as /dev/full) is written in place: a scratch file renamed over it
        // would replace the device itself.
        written = WriteInPlace(target, O_NONBLOCK, bytes);
    } else if (!target.isEmpty() && (!exists || ::access(target.constData(), W_OK) == 0)) {
        // A symbolic link stays: the file it names is replaced.
        if (char* resolved = exists ? ::realpath(target.constData(), nullptr) : nullptr) {
            target = resolved;
            std::free(resolved);
        }
        const QByteArray folder = target.left(target.lastIndexOf('/') + 1);
        if (::access(folder.isEmpty() ? "." : folder.constData(), W_OK) == 0)
            written = ReplaceWhole(target, exists ? info.st_mode & 07777 : NewFileMode(), bytes);
        else if (exists && S_ISREG(info.st_mode))
            // In a folder the user may not write to, no scratch file can be made: an existing
            // file that may be written is then replaced in place, as the only way to save
            // there.
            written = WriteInPlace(target, O_TRUNC, bytes);
    }
    if (!written)
        throw std::runtime_error(
            QStringLiteral("Cannot create file %1").arg(DisplayPath(absolute)).toStdString());
}

} // namespace kelm
