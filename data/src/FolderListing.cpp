// SPDX-License-Identifier: MIT
#include "kelm/data/FolderListing.h"

#include "kelm/data/Descriptors.h"

#include <cerrno>
#include <memory>
#include <system_error>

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
    case DT_LNK:
    case DT_UNKNOWN:
        return PathKind::Missing;
    default:
        return PathKind::Other;
    }
}

} // namespace

TListingError::TListingError(const QString& folder, int error)
    : std::runtime_error(
          QStringLiteral("Cannot open file %1").arg(DisplayPath(folder)).toStdString()),
      reason_(QString::fromStdString(std::generic_category().message(error)))
{
}

std::vector<TFolderEntry> ListFolder(const QString& folder)
{
    const QByteArray native = EncodePath(folder);
    DescriptorSlot slot;
    DIR* dir = nullptr;
    if (OpenRetryingWhenFull([&] {
            dir = native.isEmpty() ? nullptr : ::opendir(native.constData());
            if (native.isEmpty())
                errno = ENOENT;
            return dir == nullptr ? -1 : 0;
        }) < 0)
        throw TListingError(folder, errno);
    const std::unique_ptr<DIR, int (*)(DIR*)> open(dir, ::closedir);
    std::vector<TFolderEntry> entries;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0)
                throw TListingError(folder, errno);
            return entries;
        }
        const QByteArrayView name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        entries.push_back({DecodePath(name), KindOfType(entry->d_type)});
    }
}

} // namespace kelm
