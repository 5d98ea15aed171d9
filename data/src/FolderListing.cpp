// SPDX-License-Identifier: MIT
#include "kelm/data/FolderListing.h"

#include "kelm/data/Descriptors.h"
#include "kelm/data/FileError.h"

#include <cerrno>
#include <memory>

#include <dirent.h>

namespace kelm
{

namespace
{

PathKind KindOfType(unsigned char type)
{
    switch (type) {
    case DT_DIR:
        return PathKind::Folder;
    case DT_REG:
        return PathKind::File;
    // The entry type does not say what a link points to, and some file systems report no type at
    // all, so both give Missing: the listing alone does not settle the kind.
    case DT_LNK:
    case DT_UNKNOWN:
        return PathKind::Missing;
    default:
        return PathKind::Other;
    }
}

} // namespace

std::vector<TFolderEntry> ListFolderEntries(const QString& folder)
{
    std::vector<TFolderEntry> entries;
    // Entries stay in the order readdir gives them, unsorted; an error midway throws, so no
    // partial list is returned.
    ListFolderEntries(folder, [&](TFolderEntry&& entry) { entries.push_back(std::move(entry)); });
    return entries;
}

void ListFolderEntries(const QString& folder, const std::function<void(TFolderEntry&&)>& take)
{
    const QByteArray native = EncodePath(folder);
    // Declared before the directory handle, so it is destroyed only after closedir has run, also
    // when take throws.
    DescriptorSlot slot;
    DIR* dir = nullptr;
    if (OpenRetryingWhenFull([&] {
            dir = native.isEmpty() ? nullptr : ::opendir(native.constData());
            if (native.isEmpty())
                errno = ENOENT;
            return dir == nullptr ? -1 : 0;
        }) < 0)
        RaiseCannotOpen(folder, errno);
    const std::unique_ptr<DIR, int (*)(DIR*)> open(dir, ::closedir);
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart, and
        // take may have changed it in the previous round.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0)
                RaiseCannotOpen(folder, errno);
            return;
        }
        const QByteArrayView name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        take({DecodePath(name), KindOfType(entry->d_type)});
    }
}

} // namespace kelm
