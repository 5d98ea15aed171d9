// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>

namespace kelm
{

/// Windows-1251 bytes to text. Every byte value maps to one character and back, the
/// unassigned 0x98 included (to U+0098), so a text read from a file is saved unchanged.
QString FromCp1251(QByteArrayView bytes);

/// FromCp1251 of each text, in one list. The characters of all texts share one block of
/// memory, which each string holds a reference to, so the list takes one allocation rather
/// than one per text; a string written to is copied first, as any shared string is.
QStringList FromCp1251Each(std::span<const QByteArrayView> texts);

/// Text to Windows-1251. A character outside the code page becomes '?'; when unmapped is
/// given it receives the position of the first such character (or -1).
QByteArray ToCp1251(QStringView text, qsizetype* unmapped = nullptr);

} // namespace kelm
