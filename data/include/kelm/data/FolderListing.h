// SPDX-License-Identifier: MIT
#pragma once

// A folder's entries with what the listing tells of each, for callers that go through many
// entries and should not look at each one again.

#include "kelm/data/NativePath.h"

#include <QString>

#include <functional>
#include <vector>

namespace kelm
{

/// One entry of a folder: its name (bytes as DecodePath gives them) and its kind as the
/// listing tells it. Symbolic links and entries of a file system that does not tell are
/// Missing: only a look at the path (KindOf) can say what they are.
struct TFolderEntry {
    QString Name;
    PathKind Kind = PathKind::Missing;
};

/// Every entry of a folder but "." and "..", in the order the file system lists them. A
/// folder that cannot be opened or read to its end raises TFileError "Cannot open file
/// <folder>" with the system's reason: a listing is never cut short in silence. Its
/// descriptor is one of the readers' share (DescriptorSlot).
std::vector<TFolderEntry> ListFolderEntries(const QString& folder);
/// The same entries handed to take one by one as the listing gives them, so that a caller
/// may start on the first ones while the rest are listed.
void ListFolderEntries(const QString& folder, const std::function<void(TFolderEntry&&)>& take);

} // namespace kelm
