// SPDX-License-Identifier: MIT
#include "kelm/data/FileError.h"

#include "kelm/data/NativePath.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace kelm
{

void RaiseCannotOpen(const QString& path, int error)
{
    // Only the message takes the lossy display form; the last argument passes the path on
    // unchanged.
    throw TFileError(QStringLiteral("Cannot open file %1").arg(DisplayPath(path)),
                     error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString(), path);
}

void RaiseCannotOpenMissing(const QString& path)
{
    struct stat info {
    };
    const QByteArray native = EncodePath(path);
    // An empty path counts as ENOENT without calling stat; where stat succeeds, 0 is passed and
    // the error carries no reason.
    RaiseCannotOpen(path, native.isEmpty() || ::stat(native.constData(), &info) != 0
                              ? (native.isEmpty() ? ENOENT : errno)
                              : 0);
}

} // namespace kelm
