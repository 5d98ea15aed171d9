// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <stdexcept>

namespace kelm
{

/// An error of the file system: the message the user sees, and the system's reason for it
/// (such as "Permission denied"), which a front end shows beside the message; empty where
/// the system gives none. Path is the file it is about, where the raiser named it (kelm-cli
/// prints "kelm-cli: PATH: reason" before the message).
class TFileError : public std::runtime_error
{
public:
    TFileError(const QString& message, const QString& reason, const QString& path = QString())
        : std::runtime_error(message.toStdString()), reason_(reason), path_(path)
    {
    }
    const QString& Reason() const { return reason_; }
    const QString& Path() const { return path_; }

private:
    QString reason_;
    QString path_;
};

/// "Cannot open file <path>" with the reason of the system's error number (0: none).
[[noreturn]] void RaiseCannotOpen(const QString& path, int error);
/// The same for a path that was found missing, with the reason stat() gives for it now.
[[noreturn]] void RaiseCannotOpenMissing(const QString& path);

} // namespace kelm
