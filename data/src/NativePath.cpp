// SPDX-License-Identifier: MIT
#include "kelm/data/NativePath.h"

#include "kelm/data/FileError.h"
#include "kelm/data/FolderListing.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace kelm
{

namespace
{

// Converts file paths between the raw bytes that the system calls take and QString, and answers
// questions about paths through stat, getcwd and realpath. DecodePath turns a byte that is no
// valid UTF-8 into a lone surrogate from U+DC80 to U+DCFF, byte 0xE9 into U+DCE9 for example, and
// EncodePath turns it back, so such names survive the round trip. The functions that query the
// system encode on the way in and decode on the way out, while ParentOf and DisplayPath work on
// the text alone.
constexpr char16_t EscapeBase = 0xDC80;

bool IsEscape(char16_t c)
{
    return c >= EscapeBase && c <= EscapeBase + 0x7F;
}

/// The length of the valid UTF-8 sequence at bytes[i], 0 when there is none.
qsizetype ValidSequence(QByteArrayView bytes, qsizetype i, char32_t& code)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    qsizetype length = 0;
    char32_t minimum = 0;
    // Bytes 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only begin overlong
    // forms, so none of them is a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (qsizetype k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x02, then 0x82, then 0x20AC.
        code = (code << 6) | (at(i + k) & 0x3F);
    }
    // Overlong forms, encoded surrogates and code points beyond U+10FFFF are no UTF-8.
    if (code < minimum || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

void AppendUtf8(QByteArray& out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

QString CurrentFolder()
{
    QByteArray buffer(PATH_MAX, '\0');
    // ERANGE means the buffer is too small, so it doubles and tries again; any other error yields
    // the root folder.
    while (::getcwd(buffer.data(), size_t(buffer.size())) == nullptr) {
        if (errno != ERANGE)
            return QStringLiteral("/");
        buffer.resize(buffer.size() * 2);
    }
    // The view is built from the bare pointer so that it ends at the first NUL, not at the end of
    // the buffer.
    return DecodePath(QByteArrayView(buffer.constData()));
}

// Follows links and removes dot segments through realpath; empty when the path cannot be resolved.
// The result is allocated by realpath, so it must be freed here.
QString Resolved(const QString& path)
{
    char* resolved = ::realpath(EncodePath(path).constData(), nullptr);
    if (resolved == nullptr)
        return {};
    const QString result = DecodePath(QByteArrayView(resolved));
    std::free(resolved);
    return result;
}

} // namespace

QString DecodePath(QByteArrayView bytes)
{
    QString path;
    path.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            path += QChar(char16_t(b));
            ++i;
            continue;
        }
        char32_t code = 0;
        const qsizetype length = ValidSequence(bytes, i, code);
        if (length == 0) {
            // Only this one byte is consumed, as the next may start a valid sequence: C3 28
            // becomes U+DCC3 and "(".
            path += QChar(char16_t(EscapeBase + (b - 0x80)));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            path += QChar(QChar::highSurrogate(code));
            path += QChar(QChar::lowSurrogate(code));
        } else {
            path += QChar(char16_t(code));
        }
        i += length;
    }
    return path;
}

QByteArray EncodePath(QStringView path)
{
    // Without surrogates (escaped bytes, lone ones or pairs) the bytes are the text's UTF-8.
    if (std::none_of(path.begin(), path.end(), [](QChar c) { return c.isSurrogate(); }))
        return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        // Pairs must be taken before escapes, since a pair's low half can lie in the escape range:
        // U+1F480 is D83D DC80.
        if (QChar::isHighSurrogate(c) && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(c, path[i + 1].unicode()));
            ++i;
        } else if (IsEscape(c)) {
            bytes += char(0x80 + (c - EscapeBase));
        } else if (QChar::isSurrogate(c)) {
            // Other lone surrogates stand for no byte, so they become the replacement character
            // and do not round-trip.
            AppendUtf8(bytes, 0xFFFD);
        } else {
            AppendUtf8(bytes, c);
        }
    }
    return bytes;
}

// For showing only: all escaped bytes look alike afterwards, so the result cannot be encoded back.
// Other control characters become hexadecimal, 0x1B as "\x1B".
QString DisplayPath(QStringView path)
{
    QString shown;
    shown.reserve(path.size());
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        if (IsEscape(u))
            shown += QChar(QChar::ReplacementCharacter);
        else if (u == '\n')
            shown += QLatin1String("\\n");
        else if (u == '\r')
            shown += QLatin1String("\\r");
        else if (u == '\t')
            shown += QLatin1String("\\t");
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            shown += QStringLiteral("\\x") +
                     QStringLiteral("%1").arg(uint(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

// Links are followed, so a link to a folder is a Folder. Every failure of stat counts as Missing,
// a dangling link or a denied search included.
PathKind KindOf(const QString& path)
{
    struct stat info {
    };
    if (path.isEmpty() || ::stat(EncodePath(path).constData(), &info) != 0)
        return PathKind::Missing;
    if (S_ISDIR(info.st_mode))
        return PathKind::Folder;
    return S_ISREG(info.st_mode) ? PathKind::File : PathKind::Other;
}

QString AbsolutePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    // Noted beforehand because cleanPath drops a trailing slash. It also removes ".." as text,
    // without following links.
    const bool trailing = path.endsWith(QLatin1Char('/'));
    QString absolute =
        path.startsWith(QLatin1Char('/')) ? path : CurrentFolder() + QLatin1Char('/') + path;
    // Text only: QDir::cleanPath keeps every other character, lone surrogates included.
    absolute = QDir::cleanPath(absolute);
    if (trailing && !absolute.endsWith(QLatin1Char('/')))
        absolute += QLatin1Char('/');
    return absolute;
}

QString CanonicalPath(const QString& path)
{
    const QString absolute = AbsolutePath(path);
    if (absolute.isEmpty())
        return {};
    const QString whole = Resolved(absolute);
    if (!whole.isEmpty())
        return whole;
    // The path may name something not yet created, so its folder is resolved and the last name put
    // back: with "/a/link" leading to "/b", "/a/link/new" gives "/b/new". Trailing slashes go
    // first, or that name would be empty.
    QString trimmed = absolute;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QString folder = Resolved(ParentOf(trimmed));
    if (folder.isEmpty())
        return {};
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) +
           trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ParentOf(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    // "/a/b/" gives "/a" and "/a" gives "/"; a name without a slash also gives "/", so relative
    // paths should be made absolute first.
    return slash <= 0 ? QStringLiteral("/") : trimmed.left(slash);
}

bool SameEntry(const QString& a, const QString& b)
{
    struct stat first {
    };
    struct stat second {
    };
    // Inode numbers are unique only within a device, so both must match. Hard links and followed
    // symbolic links compare equal; a path that stat cannot read equals nothing, not even itself.
    return !a.isEmpty() && !b.isEmpty() && ::stat(EncodePath(a).constData(), &first) == 0 &&
           ::stat(EncodePath(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

QStringList ListFolder(const QString& folder)
{
    QStringList names;
    for (TFolderEntry& entry : ListFolderEntries(folder))
        names.append(std::move(entry.Name));
    return names;
}

} // namespace kelm
