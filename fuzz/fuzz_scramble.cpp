// SPDX-License-Identifier: MIT
// Arbitrary bytes as a plain text through Scramble, then back through Unscramble and the
// reader's lines; and the same bytes as a file through Unscramble against a byte-by-byte
// model of loading. A text that Scramble accepts reads back as written; a refused one is
// refused at its first NUL or at the first byte that would scramble to NUL, CR or LF.
#include "FuzzSupport.h"

#include "kelm/data/MatrixFile.h"
#include "kelm/data/Scrambling.h"

#include <vector>

namespace
{

using kelm::fuzz::Violation;

bool Unstorable(char plain, char key)
{
    const char scrambled = char(plain ^ key);
    return plain == '\0' || scrambled == '\0' || scrambled == '\r' || scrambled == '\n';
}

/// Loading as the file format defines it, step by step on bytes.
QByteArray ModelUnscramble(const QByteArray& file, const QByteArray& key)
{
    QByteArray normalised;
    for (qsizetype i = 0; i < file.size(); ++i) {
        const char b = file[i];
        if (b == '\r' && i + 1 < file.size() && file[i + 1] == '\n') {
            normalised += "\r\n";
            ++i;
        } else if (b == '\r' || b == '\n') {
            normalised += "\r\n";
        } else {
            normalised += b;
        }
    }
    QByteArray plain;
    for (qsizetype p = 0; p < normalised.size() && normalised[p] != '\0'; ++p)
        plain += char(normalised[p] ^ key[p % 6]);
    const qsizetype nul = plain.indexOf('\0');
    return nul < 0 ? plain : plain.left(nul);
}

/// The reader's lines of a plain text: split at CR LF only, each cut after 4096 bytes.
std::vector<QByteArray> ModelLines(const QByteArray& plain)
{
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = plain.indexOf("\r\n", start);
        lines.push_back(plain.mid(start, (end < 0 ? plain.size() : end) - start).left(4096));
        if (end < 0)
            return lines;
        start = end + 2;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray key = kelm::ScrambleKey();

    if (kelm::Unscramble(bytes) != ModelUnscramble(bytes, key))
        Violation("Unscramble differs from the loading steps", QString::fromLatin1(bytes.toHex()));

    kelm::ScrambleRefusal refusal;
    const QByteArray scrambled = kelm::Scramble(bytes, &refusal);
    qsizetype firstBad = -1;
    for (qsizetype p = 0; p < bytes.size() && firstBad < 0; ++p)
        if (Unstorable(bytes[p], key[p % 6]))
            firstBad = p;
    if (refusal.Offset != firstBad)
        Violation("Scramble refused the wrong byte", QString::fromLatin1(bytes.toHex()));
    if (firstBad >= 0) {
        const QByteArray before = bytes.left(firstBad);
        const int line = int(before.count("\r\n")) + 1;
        const qsizetype lastBreak = before.lastIndexOf("\r\n");
        const int column = int(firstBad - (lastBreak < 0 ? 0 : lastBreak + 2)) + 1;
        if (refusal.Line != line || refusal.Column != column || !scrambled.isEmpty())
            Violation("Scramble's refusal names the wrong place",
                      QString::fromLatin1(bytes.toHex()));
        return 0;
    }
    if (scrambled.size() != bytes.size())
        Violation("Scramble changed the length", QString::fromLatin1(bytes.toHex()));

    const QByteArray& expected = bytes;
    if (kelm::Unscramble(scrambled) != expected)
        Violation("an accepted text does not read back", QString::fromLatin1(bytes.toHex()));

    // The same through a file and the reader's lines.
    static const QString path = kelm::fuzz::ScratchFile("kelm-fuzz-scramble");
    kelm::fuzz::WriteScratch(path, scrambled.constData(), size_t(scrambled.size()));
    kelm::TMatrixTextReader reader;
    reader.LoadFile(path);
    const std::vector<QByteArray> lines = ModelLines(expected);
    for (size_t k = 0; k < lines.size(); ++k)
        if (reader.Line(int(k)) != lines[k])
            Violation("the reader's line differs", QString::fromLatin1(bytes.toHex()));
    if (!reader.Line(int(lines.size())).isEmpty() || !reader.Line(-1).isEmpty())
        Violation("the reader has a line past the text", QString::fromLatin1(bytes.toHex()));
    return 0;
}
