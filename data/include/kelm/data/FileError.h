// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <stdexcept>

namespace kelm
{

/// An error of the file system: the message the user sees, and the system's reason for it
/// (such as "Permission denied"), which a front end shows beside the message; empty where
/// the system gives none.
class TFileError : public std::runtime_error
{
public:
    TFileError(const QString& message, const QString& reason)
        : std::runtime_error(message.toStdString()), reason_(reason)
    {
    }
    const QString& Reason() const { return reason_; }

private:
    QString reason_;
};

/// "Cannot open file <path>" with the reason of the system's error number (0: none).
[[noreturn]] void RaiseCannotOpen(const QString& path, int error);

} // namespace kelm
