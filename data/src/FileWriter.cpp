// SPDX-License-Identifier: MIT
#include "kelm/data/FileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kelm
{

namespace
{

/// Writes into a device or other special file that stands at the path. A FIFO without a
/// reader fails at once instead of blocking.
bool WriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
#else
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
#endif
    return file.write(bytes) == bytes.size() && file.flush() &&
           file.error() == QFileDevice::NoError;
}

} // namespace

void SaveBytes(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    bool written = false;
    if (target.exists() && !target.isFile() && !target.isDir()) {
        // A device (such as /dev/full) is written in place: a scratch file renamed over it
        // would replace the device itself.
        written = WriteInPlace(path, bytes);
    } else {
        // QSaveFile writes a temporary file beside the target and renames it only when every
        // byte is written, so a failure leaves an existing file of that name as it was.
        QSaveFile file(path);
        // In a folder the user may not write to, no scratch file can be made: an existing
        // file that may be written is then replaced in place, as the only way to save there.
        file.setDirectWriteFallback(!QFileInfo(target.absolutePath()).isWritable());
        written =
            file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        if (!written)
            file.cancelWriting();
    }
    if (!written)
        throw std::runtime_error(
            QStringLiteral("Cannot create file %1").arg(target.absoluteFilePath()).toStdString());
}

} // namespace kelm
