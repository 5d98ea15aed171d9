// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <stdexcept>

namespace kelm
{

/// An error about a file, with the system's reason where it gave one: what() is the
/// message as the commands raise it ("Cannot open file <path>"), Path the path it was about
/// and Error its errno (0 when the program refused the file itself, such as a FIFO, and the
/// system said nothing). A front end may show the reason beside the message; the message
/// stays as it is.
class TFileError : public std::runtime_error
{
public:
    TFileError(const QString& message, const QString& path, int error)
        : std::runtime_error(message.toStdString()), path_(path), error_(error)
    {
    }

    const QString& Path() const { return path_; }
    int Error() const { return error_; }

private:
    QString path_;
    int error_;
};

} // namespace kelm
