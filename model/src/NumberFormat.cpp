// SPDX-License-Identifier: MIT
#include "kelm/model/NumberFormat.h"

#include <QLocale>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

namespace kelm
{

namespace
{

// The value's magnitude as its first 18 significant decimal digits and the decimal exponent
// of the first one: |value| ~ 0.d1d2...d18 * 10^(exponent + 1).
struct Decimal18 {
    char digits[18];
    int exponent = 0;
};

Decimal18 ToDecimal18(long double magnitude)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
    // "d.ddddddddddddddddde+XX"
    Decimal18 d;
    d.digits[0] = buffer[0];
    for (int k = 1; k < 18; ++k)
        d.digits[k] = buffer[k + 1];
    const char* exponent = buffer + 20;
    if (*exponent == '+')
        ++exponent;
    std::from_chars(exponent, result.ptr, d.exponent);
    return d;
}

/// The exact way: the 18 digits as text, rounded digit by digit.
QString FormatFixedByDigits(long double value, int width, int decimals, QChar separator)
{
    const bool negative = std::signbit(value);
    const Decimal18 d = ToDecimal18(std::fabs(value));

    // Digit k of d (0-based) has the place value 10^(exponent - k). Keep the digits down to
    // the place 10^-decimals and round the rest half away from zero.
    const int integerDigits = d.exponent + 1;  // digits before the decimal point
    const int kept = integerDigits + decimals; // how many of the 18 digits stay
    // Digits of the result, most significant first, with room for a carry.
    std::string out;
    if (kept >= 18) {
        out.assign(d.digits, 18);
        out.append(static_cast<size_t>(kept - 18), '0');
    } else if (kept >= 0) {
        out.assign(d.digits, static_cast<size_t>(kept));
        if (d.digits[kept] >= '5') {
            int k = kept - 1;
            while (k >= 0 && out[static_cast<size_t>(k)] == '9')
                out[static_cast<size_t>(k--)] = '0';
            if (k >= 0)
                ++out[static_cast<size_t>(k)];
            else
                out.insert(out.begin(), '1');
        }
    }
    // out now holds the result scaled by 10^decimals; it may be shorter than the decimals.
    if (out.size() < static_cast<size_t>(decimals) + 1)
        out.insert(out.begin(), static_cast<size_t>(decimals) + 1 - out.size(), '0');
    const bool zero = out.find_first_not_of('0') == std::string::npos;

    QString text;
    text.reserve(static_cast<qsizetype>(out.size()) + 2);
    if (negative && !zero)
        text += QLatin1Char('-');
    const size_t split = out.size() - static_cast<size_t>(decimals);
    // Leading zeros of the integer part go, one stays.
    size_t first = 0;
    while (first + 1 < split && out[first] == '0')
        ++first;
    text += QLatin1String(out.data() + first, static_cast<qsizetype>(split - first));
    if (decimals > 0) {
        text += separator;
        text += QLatin1String(out.data() + split, decimals);
    }
    return PadLeft(text, width);
}

/// Powers of ten exact in extended precision, for the decimals the reports print.
constexpr long double kPowersOfTen[] = {1.0L,     10.0L,     100.0L,    1000.0L,
                                        10000.0L, 100000.0L, 1000000.0L};

/// Right-aligns the characters in width, never cutting, in one allocation.
QString Aligned(const char16_t* text, qsizetype length, int width)
{
    const qsizetype size = std::max<qsizetype>(length, width);
    QString result(size, QLatin1Char(' '));
    std::copy(text, text + length, reinterpret_cast<char16_t*>(result.data()) + (size - length));
    return result;
}

/// The floor of a number, as a number and as an integer.
struct Whole {
    long double Value;
    std::uint64_t Digits;
};

/// The floor of 0 <= x < 2^62. On the x87's 64-bit significand without floorl or a
/// conversion to an integer, each of which switches the rounding mode twice and takes longer
/// than all the rest of a number: x + 2^63 has the significand 2^63 + x rounded to the
/// nearest whole number.
Whole FloorOf(long double x)
{
    if constexpr (std::numeric_limits<long double>::digits == 64 &&
                  std::endian::native == std::endian::little) {
        constexpr long double Shift = 0x1p63L;
        const long double shifted = x + Shift;
        std::uint64_t significand = 0;
        std::memcpy(&significand, &shifted, sizeof significand);
        const long double nearest = shifted - Shift;
        const bool above = nearest > x;
        return {above ? nearest - 1 : nearest,
                (significand - (std::uint64_t(1) << 63)) - (above ? 1 : 0)};
    } else {
        const long double floor = std::floor(x);
        return {floor, static_cast<std::uint64_t>(floor)};
    }
}

/// Where the value takes the usual case of the reports, in integers: |value| * 10^decimals
/// lies well inside the 64-bit significand and is not close to a half, so the reduction to
/// 18 significant digits (a relative change below 5e-18) cannot move it across the half that
/// decides the rounding. Writes the characters, unpadded, to end at end and returns where
/// they begin; nullptr where the value needs the exact way.
char16_t* FixedFast(long double value, int decimals, QChar separator, char16_t* end)
{
    if (decimals < 0 || decimals >= int(std::size(kPowersOfTen)))
        return nullptr;
    const long double scaled = std::fabs(value) * kPowersOfTen[decimals];
    if (!(scaled < 1e15L))
        return nullptr;
    const Whole whole = FloorOf(scaled);
    const long double fraction = scaled - whole.Value;
    const long double distance = std::fabs(fraction - 0.5L);
    // The scaled product is off by at most one rounding (2^-64 relatively), the 18-digit
    // reduction by 5e-18 relatively: a margin of 1e-17 of the value covers both.
    if (!(distance > scaled * 1e-17L + 1e-30L))
        return nullptr;
    std::uint64_t digits = whole.Digits + (fraction > 0.5L ? 1 : 0);

    char16_t* p = end;
    const bool zero = digits == 0;
    for (int k = 0; k < decimals; ++k) {
        *--p = char16_t(u'0' + digits % 10);
        digits /= 10;
    }
    if (decimals > 0)
        *--p = separator.unicode();
    do {
        *--p = char16_t(u'0' + digits % 10);
        digits /= 10;
    } while (digits != 0);
    if (std::signbit(value) && !zero)
        *--p = u'-';
    return p;
}

/// At most 16 integer digits, the separator, 6 decimals and a sign.
constexpr size_t FastRoom = 32;

} // namespace

QString FormatFixed(long double value, int width, int decimals, QChar separator)
{
    if (std::isnan(value))
        return PadLeft(QStringLiteral("NAN"), width);
    if (std::isinf(value))
        return PadLeft(value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"), width);
    char16_t buffer[FastRoom];
    char16_t* const end = buffer + FastRoom;
    if (const char16_t* begin = FixedFast(value, decimals, separator, end))
        return Aligned(begin, end - begin, width);
    return FormatFixedByDigits(value, width, decimals, separator);
}

void AppendFixed(QString& line, long double value, int width, int decimals, QChar separator)
{
    char16_t buffer[FastRoom];
    char16_t* const end = buffer + FastRoom;
    const char16_t* begin =
        std::isfinite(value) ? FixedFast(value, decimals, separator, end) : nullptr;
    if (begin == nullptr) {
        line += FormatFixed(value, width, decimals, separator);
        return;
    }
    const qsizetype length = end - begin;
    if (length < width)
        line.append(QString(width - length, QLatin1Char(' ')));
    line.append(QStringView(begin, length));
}

QString FormatWhole(long double whole)
{
    // glibc prints every digit of a long double exactly; the largest magnitude of the
    // format has 4933 of them.
    // rint rounds as nearbyint does (the current rounding mode), without saving and
    // restoring the floating-point environment around it, which takes longer than the rest.
    const long double rounded = std::rint(whole);
    if (std::fabs(rounded) < 1e18L) {
        char digits[24];
        char* start = digits;
        if (std::signbit(rounded))
            *start++ = '-'; // "-0" too, as printf writes it
        const auto result = std::to_chars(start, digits + sizeof digits,
                                          static_cast<std::uint64_t>(std::fabs(rounded)));
        return QString::fromLatin1(digits, result.ptr - digits);
    }
    char buffer[4950];
    const int length = std::snprintf(buffer, sizeof buffer, "%.0Lf", rounded);
    return QString::fromLatin1(buffer, std::clamp(length, 0, int(sizeof buffer) - 1));
}

QChar UserDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

QString PadLeft(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    return Aligned(reinterpret_cast<const char16_t*>(text.constData()), text.size(), width);
}

QString FormatInt(long long value, int width)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return PadLeft(QString::fromLatin1(buffer, result.ptr - buffer), width);
}

} // namespace kelm
