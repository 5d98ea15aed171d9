// SPDX-License-Identifier: MIT
#include "kelm/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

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

} // namespace

QString FormatFixed(long double value, int width, int decimals, QChar separator)
{
    if (std::isnan(value))
        return PadLeft(QStringLiteral("NAN"), width);
    if (std::isinf(value))
        return PadLeft(value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"), width);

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

QString PadLeft(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

QString FormatInt(long long value, int width)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return PadLeft(QString::fromLatin1(buffer, result.ptr - buffer), width);
}

} // namespace kelm
