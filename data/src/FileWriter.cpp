// SPDX-License-Identifier: MIT
#include "kelm/data/FileWriter.h"

#include "kelm/data/FileError.h"
#include "kelm/data/NativePath.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelm
{

namespace
{

/// Links followed before giving up, as the kernel does (ELOOP).
constexpr int MaxLinks = 40;

/// A file-size limit (ulimit -f) would kill the process in the middle of a write and leave
/// the temporary file behind; ignored, the write fails with EFBIG instead ("File too large"),
/// which is told like any other failure. A handler the program set is left alone.
void IgnoreFileSizeSignal()
{
    struct sigaction current {
    };
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_DFL)
        std::signal(SIGXFSZ, SIG_IGN);
}

/// errno of a failed write, 0 when every byte went out.
int WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        data += written;
        left -= written;
    }
    return 0;
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : path.left(slash);
}

/// The entry that a write to path reaches, following symbolic links as open() does: a
/// relative link from the link's own folder, a dangling link to the path it names.
/// Returns 0 or the errno; info is filled where the entry exists.
int Resolve(QByteArray& path, bool& exists, struct stat& info)
{
    for (int links = 0; links <= MaxLinks; ++links) {
        if (::lstat(path.constData(), &info) != 0) {
            exists = false;
            return errno == ENOENT ? 0 : errno;
        }
        exists = true;
        if (!S_ISLNK(info.st_mode))
            return 0;
        QByteArray named(qsizetype(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(path.constData(), named.data(), size_t(named.size()));
        if (length < 0)
            return errno;
        named.truncate(length);
        path = named.startsWith('/') ? named : FolderOf(path) + '/' + named;
    }
    return ELOOP;
}

/// A temporary name for a file named name in a folder whose names may have maxLength
/// bytes: ".<name>.XXXXXX", the name shortened (at a character's start) where it would
/// not fit otherwise.
QByteArray ScratchName(const QByteArray& name, long maxLength, std::mt19937& random)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    qsizetype kept = qMin(name.size(), qsizetype(maxLength) - 8);
    while (kept > 0 && kept < name.size() &&
           (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;
    QByteArray scratch = '.' + name.left(qMax<qsizetype>(kept, 0)) + '.';
    std::uniform_int_distribution<int> pick(0, int(sizeof letters) - 2);
    for (int k = 0; k < 6; ++k)
        scratch += letters[pick(random)];
    return scratch;
}

/// Creates a temporary file in the folder of target; returns its descriptor (scratch set to
/// its path) or -1 with errno set.
int CreateScratch(const QByteArray& target, QByteArray& scratch)
{
    const QByteArray folder = FolderOf(target);
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    errno = 0;
    long maxLength = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (maxLength <= 8)
        maxLength = NAME_MAX;
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        scratch = folder + '/' + ScratchName(name, maxLength, random);
        const int fd = ::open(scratch.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

/// Writes into the special file at the path as it stands (a FIFO without a reader fails at
/// once instead of blocking). Returns 0 or the errno.
int WriteInPlace(const QByteArray& target, const QByteArray& bytes)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    IgnoreFileSizeSignal();
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

TStagedFile::TStagedFile(const QString& path, const QByteArray& bytes) : path_(path)
{
    target_ = EncodePath(AbsolutePath(path));
    if (target_.isEmpty())
        Fail(ENOENT);
    bool exists = false;
    struct stat info {
    };
    if (const int error = Resolve(target_, exists, info))
        Fail(error);
    if (exists && S_ISDIR(info.st_mode))
        Fail(EISDIR);
    if (exists && !S_ISREG(info.st_mode)) {
        // A device (such as /dev/null) is written in place: a file renamed over it would
        // replace the device itself.
        device_ = true;
        deviceBytes_ = bytes;
        return;
    }
    // A file the user may not write to is not replaced behind its back.
    if (exists && ::access(target_.constData(), W_OK) != 0)
        Fail(errno);

    const int fd = CreateScratch(target_, scratch_);
    if (fd < 0) {
        const int error = errno;
        scratch_.clear();
        Fail(error);
    }
    int error = 0;
    if (exists) {
        // The owner first: changing it clears the set-user-ID bits that the mode then sets.
        if (::fchown(fd, info.st_uid, info.st_gid) != 0)
            (void)::fchown(fd, uid_t(-1), info.st_gid);
        if (::fchmod(fd, info.st_mode & 07777) != 0)
            error = errno;
    }
    IgnoreFileSizeSignal();
    if (error == 0)
        error = WriteAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(scratch_.constData());
        scratch_.clear();
        Fail(error);
    }
}

TStagedFile::TStagedFile(TStagedFile&& other) noexcept
    : path_(std::move(other.path_)), target_(std::move(other.target_)),
      scratch_(std::move(other.scratch_)), deviceBytes_(std::move(other.deviceBytes_)),
      device_(other.device_)
{
    other.scratch_.clear();
    other.device_ = false;
}

TStagedFile::~TStagedFile()
{
    if (!scratch_.isEmpty())
        ::unlink(scratch_.constData());
}

void TStagedFile::Commit()
{
    if (device_) {
        device_ = false;
        if (const int error = WriteInPlace(target_, deviceBytes_))
            Fail(error);
        return;
    }
    if (scratch_.isEmpty())
        return;
    if (::rename(scratch_.constData(), target_.constData()) != 0) {
        const int error = errno;
        ::unlink(scratch_.constData());
        scratch_.clear();
        Fail(error);
    }
    scratch_.clear();
    // The new name on disk too, where the folder can be opened for it.
    const int folder = ::open(FolderOf(target_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void TStagedFile::Fail(int error) const
{
    throw TFileError(QStringLiteral("Cannot create file %1").arg(DisplayPath(AbsolutePath(path_))),
                     QString::fromLocal8Bit(std::strerror(error)), AbsolutePath(path_));
}

void SaveBytes(const QString& path, const QByteArray& bytes)
{
    TStagedFile(path, bytes).Commit();
}

} // namespace kelm
