// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace kelm
{

/// The length of every scrambling key: the key restarts every six bytes.
inline constexpr int ScrambleKeyLength = 6;

/// The scrambling key of the matrix files: the build's KELM_SCRAMBLE_KEY, or the
/// environment variable of that name when it is set and not empty. A value that is not six
/// lowercase ASCII letters raises an error; it never falls back to the build's key.
QByteArray ScrambleKey();

/// The plain text of a matrix file's bytes: line breaks normalised to CR LF, cut at the
/// first NUL, XORed with the key (restarting every six bytes) and cut at the first NUL again.
QByteArray Unscramble(const QByteArray& fileBytes);

/// The byte that the plain byte b becomes at offset of a text under key: the key restarts
/// every six bytes, counted over the whole text, line breaks included.
char ScrambledByte(char b, qsizetype offset, const QByteArray& key);

/// Whether the plain byte b reads back as written at offset of a text under key: it must not
/// be NUL (at which reading ends the text), nor scramble to NUL, CR or LF, which reading cuts
/// at or reads as a line break.
bool IsStorableAt(char b, qsizetype offset, const QByteArray& key);

/// Where a plain text cannot be written so that it reads back as written.
struct ScrambleRefusal {
    qsizetype Offset = -1; ///< byte offset in the plain bytes, -1 when the text is fine
    int Line = 0;          ///< 1-based
    int Column = 0;        ///< 1-based byte column within the line
};

/// Scrambles plain bytes. A byte that the key at its position would turn into NUL, CR or LF,
/// and a NUL (at which reading ends the text), cannot be stored; the first such byte is
/// reported in refusal (its line counted at CR LF, as reading does) and nothing is returned.
QByteArray Scramble(const QByteArray& plainBytes, ScrambleRefusal* refusal = nullptr);

} // namespace kelm
