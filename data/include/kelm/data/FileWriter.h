// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace kelm
{

/// A file written completely under a temporary name beside the file it is to replace, so
/// that the old file stays as it was until Commit puts the new one in its place at once.
///
/// The path is followed through symbolic links to the entry they name, a dangling link
/// included (the file it names is created, as cp does); the links stay. A device or other
/// special file standing there is written in place at Commit, never replaced. The new file
/// keeps an existing file's permission bits (and its owner where the process may set it).
///
/// Every failure raises TFileError (kelm/data/FileError.h) "Cannot create file <full
/// path>" with the system's reason, and leaves no temporary file: where none can be made
/// beside the file (a folder the user may not write to), the old file is not touched.
class TStagedFile
{
public:
    TStagedFile(const QString& path, const QByteArray& bytes);
    TStagedFile(TStagedFile&& other) noexcept;
    TStagedFile& operator=(TStagedFile&&) = delete;
    TStagedFile(const TStagedFile&) = delete;
    TStagedFile& operator=(const TStagedFile&) = delete;
    /// Removes the temporary file unless Commit put it in place.
    ~TStagedFile();

    /// Puts the new file in place of the old one (renames the temporary file over it).
    void Commit();

private:
    [[noreturn]] void Fail(int error) const;

    QString path_;           ///< as given, for the message
    QByteArray target_;      ///< the entry to replace or create, links followed
    QByteArray scratch_;     ///< the temporary file; empty once committed or for a device
    QByteArray deviceBytes_; ///< what a device at the path gets at Commit
    bool device_ = false;
};

/// Creates or replaces the file at path with bytes, as a TStagedFile committed at once.
void SaveBytes(const QString& path, const QByteArray& bytes);

} // namespace kelm
