// SPDX-License-Identifier: MIT
#include "kelm/data/FileError.h"

#include "kelm/data/NativePath.h"

#include <cstring>

namespace kelm
{

void RaiseCannotOpen(const QString& path, int error)
{
    throw TFileError(QStringLiteral("Cannot open file %1").arg(DisplayPath(path)),
                     error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString());
}

} // namespace kelm
