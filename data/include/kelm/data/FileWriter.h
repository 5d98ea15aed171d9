// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace kelm
{

/// Creates or replaces the file at path with bytes. A regular file is replaced only once it
/// is written completely; a device standing at the path is written in place, never
/// replaced. A failure raises "Cannot create file <full path>".
void SaveBytes(const QString& path, const QByteArray& bytes);

} // namespace kelm
