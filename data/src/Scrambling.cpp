// SPDX-License-Identifier: MIT
#include "kelm/data/Scrambling.h"

#include "kelm/data/NativePath.h"

#include <QtGlobal>

#include <algorithm>
#include <stdexcept>

#ifndef KELM_SCRAMBLE_KEY
#error "KELM_SCRAMBLE_KEY must be defined by the build"
#endif

namespace kelm
{

namespace
{

constexpr bool IsValidKey(const char* key)
{
    qsizetype n = 0;
    for (; key[n] != '\0'; ++n) {
        if (key[n] < 'a' || key[n] > 'z')
            return false;
    }
    return n == ScrambleKeyLength;
}

static_assert(IsValidKey(KELM_SCRAMBLE_KEY),
              "KELM_SCRAMBLE_KEY must be six lowercase ASCII letters");

/// The wrong value as the message shows it: cut after a few characters (it may be of any
/// length), its control characters escaped so that it cannot break the message's line.
QString ShownValue(const QByteArray& value)
{
    constexpr qsizetype Shown = 32;
    const QString quoted = QLatin1Char('\'') + DisplayPath(DecodePath(value.left(Shown)));
    if (value.size() <= Shown)
        return quoted + QLatin1Char('\'');
    return quoted + QStringLiteral("...' (%1 bytes)").arg(value.size());
}

} // namespace

QByteArray ScrambleKey()
{
    // Asked for every file read: the common case without an allocation.
    if (qEnvironmentVariableIsEmpty("KELM_SCRAMBLE_KEY"))
        return QByteArrayLiteral(KELM_SCRAMBLE_KEY);
    const QByteArray fromEnvironment = qgetenv("KELM_SCRAMBLE_KEY");
    if (fromEnvironment.isEmpty())
        return QByteArrayLiteral(KELM_SCRAMBLE_KEY);
    if (!IsValidKey(fromEnvironment.constData()))
        throw std::runtime_error(
            (QStringLiteral("KELM_SCRAMBLE_KEY must be six lowercase ASCII letters, not ") +
             ShownValue(fromEnvironment))
                .toStdString());
    return fromEnvironment;
}

QByteArray Unscramble(const QByteArray& fileBytes)
{
    const QByteArray key = ScrambleKey();

    // Line breaks of the scrambled bytes become CR LF: CR LF stays, a lone CR or a lone LF
    // becomes CR LF. The writing tool's stream did this when the file was read as text.
    // A file normally holds no CR or LF at all and is taken over as it is.
    const char* in = fileBytes.constData();
    const qsizetype size = fileBytes.size();
    QByteArray text;
    if (std::none_of(in, in + size, [](char b) { return b == '\r' || b == '\n'; })) {
        text = fileBytes;
    } else {
        text.resize(size * 2);
        char* out = text.data();
        qsizetype n = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char b = in[i];
            if (b == '\r' || b == '\n') {
                out[n++] = '\r';
                out[n++] = '\n';
                if (b == '\r' && i + 1 < size && in[i + 1] == '\n')
                    ++i;
            } else {
                out[n++] = b;
            }
        }
        text.truncate(n);
    }

    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);

    // The key positions count the bytes as they stand now, inserted line breaks included.
    char* plain = text.data();
    const char* k = key.constData();
    for (qsizetype p = 0, j = 0; p < text.size(); ++p) {
        plain[p] = static_cast<char>(plain[p] ^ k[j]);
        if (++j == ScrambleKeyLength)
            j = 0;
    }

    const qsizetype plainNul = text.indexOf('\0');
    if (plainNul >= 0)
        text.truncate(plainNul);
    return text;
}

char ScrambledByte(char b, qsizetype offset, const QByteArray& key)
{
    return static_cast<char>(b ^ key[offset % key.size()]);
}

bool IsStorableAt(char b, qsizetype offset, const QByteArray& key)
{
    const char scrambled = ScrambledByte(b, offset, key);
    return b != '\0' && scrambled != '\0' && scrambled != '\r' && scrambled != '\n';
}

QByteArray Scramble(const QByteArray& plainBytes, ScrambleRefusal* refusal)
{
    const QByteArray key = ScrambleKey();
    if (refusal)
        *refusal = ScrambleRefusal{};

    QByteArray scrambled(plainBytes.size(), Qt::Uninitialized);
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype p = 0; p < plainBytes.size(); ++p) {
        const char b = plainBytes[p];
        if (!IsStorableAt(b, p, key)) {
            if (refusal)
                *refusal = ScrambleRefusal{p, line, int(p - lineStart) + 1};
            return {};
        }
        scrambled[p] = ScrambledByte(b, p, key);
        // Reading splits lines at CR LF only.
        if (b == '\n' && p > 0 && plainBytes[p - 1] == '\r') {
            ++line;
            lineStart = p + 1;
        }
    }
    return scrambled;
}

} // namespace kelm
