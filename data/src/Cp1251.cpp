// SPDX-License-Identifier: MIT
#include "kelm/data/Cp1251.h"

#include <algorithm>
#include <array>
#include <new>
#include <tuple>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kelm
{

namespace
{

/// The characters of the bytes 0x80 to 0xFF. The one byte the code page leaves unassigned,
/// 0x98, stands for the C1 control character of the same value, so that every byte reads
/// as one character and writes back as the same byte.
constexpr std::array<char16_t, 128> HighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

/// The character of every byte, so that a text converts without a branch per byte.
constexpr std::array<char16_t, 256> Characters = [] {
    std::array<char16_t, 256> characters{};
    for (int b = 0; b < 256; ++b)
        characters[size_t(b)] = b < 0x80 ? char16_t(b) : HighHalf[size_t(b - 0x80)];
    return characters;
}();

/// (character, byte) pairs of the high half, sorted by character, for the way back.
struct ReverseTable {
    std::array<std::pair<char16_t, unsigned char>, 128> Pairs{};

    ReverseTable()
    {
        for (int i = 0; i < 128; ++i)
            Pairs[i] = {HighHalf[i], static_cast<unsigned char>(0x80 + i)};
        std::sort(Pairs.begin(), Pairs.end());
    }

    /// The byte of c, or -1 when the code page has no such character.
    int ByteOf(char16_t c) const
    {
        const auto it =
            std::lower_bound(Pairs.begin(), Pairs.end(), std::pair{c, (unsigned char)0});
        return it != Pairs.end() && it->first == c ? it->second : -1;
    }
};

const ReverseTable& Reverse()
{
    static const ReverseTable table;
    return table;
}

} // namespace

namespace
{

/// The characters of bytes into out, which has room for them.
void ConvertInto(QByteArrayView bytes, char16_t* out)
{
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
#ifdef __SSE2__
    // Eight bytes at a time where each is ASCII or one of the letters 0xC0 to 0xFF (U+0410
    // to U+044F in order), as the names and goals of a Russian user's files are.
    const __m128i zero = _mm_setzero_si128();
    for (; end - in >= 8; in += 8, out += 8) {
        const __m128i wide =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in)), zero);
        const __m128i high = _mm_cmpgt_epi16(wide, _mm_set1_epi16(0x7F));
        const __m128i letters = _mm_cmpgt_epi16(wide, _mm_set1_epi16(0xBF));
        if (_mm_movemask_epi8(_mm_xor_si128(high, letters)) != 0) {
            for (int k = 0; k < 8; ++k)
                out[k] = Characters[static_cast<unsigned char>(in[k])];
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_add_epi16(wide, _mm_and_si128(letters, _mm_set1_epi16(0x350))));
    }
#endif
    for (; in != end; ++in)
        *out++ = Characters[static_cast<unsigned char>(*in)];
}

} // namespace

QString FromCp1251(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    ConvertInto(bytes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

QStringList FromCp1251Each(std::span<const QByteArrayView> texts)
{
    QStringList converted;
    converted.reserve(qsizetype(texts.size()));
    // Every non-empty text with its terminator, one after the other in one block.
    qsizetype characters = 0;
    int holders = 0;
    for (const QByteArrayView text : texts) {
        if (!text.isEmpty()) {
            characters += text.size() + 1;
            ++holders;
        }
    }
    QTypedArrayData<char16_t>* block = nullptr;
    char16_t* next = nullptr;
    if (holders > 0) {
        std::tie(block, next) = QTypedArrayData<char16_t>::allocate(characters);
        if (block == nullptr)
            throw std::bad_alloc();
        // One reference for each string made below: none is taken one by one.
        block->ref_.storeRelaxed(holders);
    }
    for (const QByteArrayView text : texts) {
        if (text.isEmpty()) {
            converted.append(FromCp1251(text));
            continue;
        }
        ConvertInto(text, next);
        next[text.size()] = u'\0';
        converted.append(QString(QString::DataPointer(block, next, text.size())));
        next += text.size() + 1;
    }
    return converted;
}

QByteArray ToCp1251(QStringView text, qsizetype* unmapped)
{
    if (unmapped)
        *unmapped = -1;
    QByteArray bytes;
    bytes.reserve(text.size());
    const ReverseTable& reverse = Reverse();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int b = c < 0x80 ? int(c) : reverse.ByteOf(c);
        if (b < 0) {
            if (unmapped && *unmapped < 0)
                *unmapped = i;
            // A character beyond the BMP is one character, written as one '?'.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            b = '?';
        }
        bytes.append(static_cast<char>(b));
    }
    return bytes;
}

} // namespace kelm
