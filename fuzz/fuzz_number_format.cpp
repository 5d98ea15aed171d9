// SPDX-License-Identifier: MIT
// The report number formatter on arbitrary 80-bit long doubles, widths and decimals, against
// a slow exact reference: the value's exact decimal expansion (big-integer arithmetic),
// reduced to 18 significant digits with ties to even (as the shortest-free to_chars
// conversion rounds), then rounded at the printed precision with halves away from zero.
//
// Input: 10 bytes of the value (little-endian significand, then sign and exponent), one byte
// for the width, one for the decimals and the separator.
#include "FuzzSupport.h"

#include "kelm/model/NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

/// Non-negative big integer in base 10^9, least significant limb first.
class BigInt
{
public:
    explicit BigInt(std::uint64_t v)
    {
        while (v) {
            limbs_.push_back(std::uint32_t(v % Base));
            v /= Base;
        }
    }
    void Multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t t = std::uint64_t(limb) * factor + carry;
            limb = std::uint32_t(t % Base);
            carry = t / Base;
        }
        while (carry) {
            limbs_.push_back(std::uint32_t(carry % Base));
            carry /= Base;
        }
    }
    void MultiplyPower(std::uint32_t base, int exponent, std::uint32_t chunk, int chunkExponent)
    {
        for (; exponent >= chunkExponent; exponent -= chunkExponent)
            Multiply(chunk);
        for (; exponent > 0; --exponent)
            Multiply(base);
    }
    std::string Decimal() const
    {
        if (limbs_.empty())
            return "0";
        std::string s = std::to_string(limbs_.back());
        for (size_t i = limbs_.size() - 1; i-- > 0;) {
            const std::string part = std::to_string(limbs_[i]);
            s += std::string(9 - part.size(), '0') + part;
        }
        return s;
    }

private:
    static constexpr std::uint64_t Base = 1000000000;
    std::vector<std::uint32_t> limbs_;
};

/// Adds one to a string of decimal digits; may grow it by a leading 1.
void Increment(std::string& digits)
{
    size_t k = digits.size();
    while (k > 0 && digits[k - 1] == '9')
        digits[--k] = '0';
    if (k == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[k - 1];
}

QString Reference(bool negative, std::uint64_t significand, int binaryExponent, int width,
                  int decimals, QChar separator)
{
    // |value| = significand * 2^binaryExponent = digits * 10^-scale exactly.
    BigInt n(significand);
    int scale = 0;
    if (binaryExponent >= 0) {
        n.MultiplyPower(2, binaryExponent, 1u << 29, 29);
    } else {
        n.MultiplyPower(5, -binaryExponent, 1220703125u, 13); // 5^13
        scale = -binaryExponent;
    }
    std::string digits = n.Decimal();

    // 18 significant digits, ties to even: |value| ~ digits * 10^exponent10.
    long exponent10 = -scale;
    if (significand != 0 && digits.size() > 18) {
        const std::string rest = digits.substr(18);
        digits.resize(18);
        exponent10 += long(rest.size());
        const bool above = rest[0] > '5' ||
                           (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool tie = rest[0] == '5' && !above;
        if (above || (tie && (digits.back() - '0') % 2 == 1))
            Increment(digits);
    }

    // Scaled by 10^decimals, rounded half away from zero.
    std::string scaled;
    const long shift = exponent10 + decimals;
    if (shift >= 0) {
        scaled = digits + std::string(size_t(shift), '0');
    } else if (size_t(-shift) <= digits.size()) {
        const size_t keep = digits.size() - size_t(-shift);
        scaled = digits.substr(0, keep);
        if (scaled.empty())
            scaled = "0";
        if (digits[keep] >= '5')
            Increment(scaled);
    } else {
        scaled = "0";
    }
    const size_t first = scaled.find_first_not_of('0');
    scaled = first == std::string::npos ? "0" : scaled.substr(first);
    const bool zero = scaled == "0";
    if (scaled.size() < size_t(decimals) + 1)
        scaled.insert(0, size_t(decimals) + 1 - scaled.size(), '0');

    QString text;
    if (negative && !zero)
        text += QLatin1Char('-');
    const size_t split = scaled.size() - size_t(decimals);
    text += QString::fromLatin1(scaled.substr(0, split));
    if (decimals > 0)
        text += separator + QString::fromLatin1(scaled.substr(split));
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char(' ')) + text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 12)
        return 0;
    std::uint64_t significand;
    std::memcpy(&significand, data, 8);
    const int signExponent = data[8] | (data[9] << 8);
    const bool negative = signExponent & 0x8000;
    const int biased = signExponent & 0x7FFF;
    const int width = data[10] % 25;
    const int decimals = data[11] % 13;
    const QChar separator = (data[11] & 0x80) ? QLatin1Char(',') : QLatin1Char('.');

    // Only the encodings arithmetic produces: the explicit integer bit says whether the
    // exponent is zero (no unnormals or pseudo-denormals).
    if (biased == 0)
        significand &= ~(std::uint64_t(1) << 63);
    else
        significand |= std::uint64_t(1) << 63;
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &significand, 8);
    raw[8] = std::uint8_t(signExponent & 0xFF);
    raw[9] = std::uint8_t(((signExponent >> 8) & 0x7F) | (negative ? 0x80 : 0));
    long double value;
    std::memcpy(&value, raw, sizeof value);

    const QString got = kelm::FormatFixed(value, width, decimals, separator);
    QString expected;
    if (biased == 0x7FFF) {
        const QString word = std::isnan(value) ? QStringLiteral("NAN")
                             : negative        ? QStringLiteral("-INF")
                                               : QStringLiteral("INF");
        expected =
            word.size() >= width ? word : QString(width - word.size(), QLatin1Char(' ')) + word;
    } else {
        // Subnormals share the exponent of the smallest normal.
        const int exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
        expected = Reference(negative, significand, exponent, width, decimals, separator);
    }
    if (got != expected)
        kelm::fuzz::Violation("FormatFixed differs from the exact reference",
                              QStringLiteral("got '%1' expected '%2' (width %3, decimals %4)")
                                  .arg(got, expected)
                                  .arg(width)
                                  .arg(decimals));
    return 0;
}
