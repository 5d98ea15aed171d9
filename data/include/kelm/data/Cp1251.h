// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace kelm
{

/// Windows-1251 bytes to text. Every byte value maps to one character and back, the
/// unassigned 0x98 included (to U+0098), so a text read from a file is saved unchanged.
QString FromCp1251(QByteArrayView bytes);

/// Text to Windows-1251. A character outside the code page becomes '?'; when unmapped is
/// given it receives the position of the first such character (or -1).
QByteArray ToCp1251(QStringView text, qsizetype* unmapped = nullptr);

} // namespace kelm
