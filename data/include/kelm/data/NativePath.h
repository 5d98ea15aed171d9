// SPDX-License-Identifier: MIT
#pragma once

// Paths as the file system has them: bytes, which need not be UTF-8 (Cyrillic names copied
// from Windows arrive in Windows-1251). A QString holds such a path without loss: valid
// UTF-8 decodes as usual, and every byte that is not part of valid UTF-8 becomes the lone
// low surrogate U+DC80 + byte, which no valid text holds. Every opening, listing and
// checking of a path goes through these functions; only the display of a path is lossy.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelm
{

/// The bytes of a path as text; EncodePath gives the same bytes back, whatever they were.
QString DecodePath(QByteArrayView bytes);
/// The bytes a path stands for. A lone surrogate that DecodePath cannot have made is
/// written as U+FFFD.
QByteArray EncodePath(QStringView path);

/// A path for messages and captions: an escaped byte shows as U+FFFD, and the control
/// characters (C0, DEL and C1, U+0080 to U+009F) as "\n", "\r", "\t" or "\xNN", so that a
/// path never breaks a message's line nor sends a terminal a command.
QString DisplayPath(QStringView path);

/// What stands at a path, symbolic links followed.
enum class PathKind { Missing, Folder, File, Other };
PathKind KindOf(const QString& path);

/// The path made absolute against the current folder, "." and ".." and repeated
/// separators resolved as text (symbolic links are kept).
QString AbsolutePath(const QString& path);

/// The path with every symbolic link, "." and ".." resolved. Where the last entry does not
/// exist, its folder is resolved and the name appended; an empty string where even the
/// folder does not exist.
QString CanonicalPath(const QString& path);

/// The folder part of an absolute path, without a trailing separator ("/" for an entry of
/// the root).
QString ParentOf(const QString& path);

/// Whether both paths exist and are the same file (hard links and symbolic links alike).
bool SameEntry(const QString& a, const QString& b);

/// The names of every entry of a folder but "." and "..", in the order the file system
/// lists them. A folder that cannot be listed (or read to its end) raises TFileError
/// "Cannot open file <folder>" with the system's reason.
QStringList ListFolder(const QString& folder);

} // namespace kelm
