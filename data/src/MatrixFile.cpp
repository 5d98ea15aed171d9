// SPDX-License-Identifier: MIT
#include "kelm/data/MatrixFile.h"

#include "kelm/analysis/PlatformErrors.h"
#include "kelm/data/Cp1251.h"
#include "kelm/data/FieldError.h"
#include "kelm/data/Scrambling.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kelm
{

namespace
{

constexpr qsizetype FieldWidth = TMatrixTextReader::FieldWidth;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Converts one five-character field: blanks, an optional sign directly before the number,
/// digits, optionally the separator and more digits (together at least one character), an
/// optional exponent whose digits may be missing (it then counts as 0), blanks. With hint,
/// an error names the other separator where the field would read with it.
double ConvertField(QByteArrayView field, char separator, bool acceptMissing, bool hint = true);

/// The decimal separator, "." or ",", other than separator with which field reads as a
/// number; NUL when there is none.
char OtherSeparatorOf(QByteArrayView field, char separator)
{
    for (const char other : {'.', ','}) {
        if (other == separator || !field.contains(other))
            continue;
        try {
            // No hint of its own: a field holding both separators would ask back and forth.
            ConvertField(field, other, false, false);
            return other;
        } catch (const std::exception&) {
        }
    }
    return '\0';
}

double ConvertField(QByteArrayView field, char separator, bool acceptMissing, bool hint)
{
    const auto invalid = [&] {
        if (acceptMissing && IsMissingField(field))
            return MissingJudgement;
        throw TFieldError(
            QStringLiteral("'%1' is not a valid floating point value").arg(FromCp1251(field)),
            QLatin1Char(hint ? OtherSeparatorOf(field, separator) : '\0'));
    };
    const qsizetype n = field.size();
    qsizetype i = 0;
    while (i < n && field[i] == ' ')
        ++i;

    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // The common field at once: blanks, then digits with at most one separator among them
    // up to its end. The value is that of the general way below: the digits as an integer
    // over a power of ten, both exact doubles.
    {
        std::int64_t digits = 0;
        int count = 0;
        int fraction = -1;
        qsizetype k = i;
        for (; k < n; ++k) {
            const char c = field[k];
            if (IsDigit(c)) {
                digits = digits * 10 + (c - '0');
                ++count;
                fraction += fraction >= 0;
            } else if (c == separator && separator != '\0' && fraction < 0) {
                fraction = 0;
            } else {
                break;
            }
        }
        if (k == n && count > 0 && count <= 15)
            return double(digits) / powersOfTen[std::max(fraction, 0)];
    }

    bool negative = false;
    if (i < n && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    const qsizetype intStart = i;
    while (i < n && IsDigit(field[i]))
        ++i;
    const QByteArrayView intDigits = field.sliced(intStart, i - intStart);

    bool hasSeparator = false;
    QByteArrayView fracDigits;
    if (i < n && separator != '\0' && field[i] == separator) {
        hasSeparator = true;
        const qsizetype fracStart = ++i;
        while (i < n && IsDigit(field[i]))
            ++i;
        fracDigits = field.sliced(fracStart, i - fracStart);
    }
    if (intDigits.isEmpty() && !hasSeparator)
        return invalid();

    bool expNegative = false;
    QByteArrayView expDigits;
    if (i < n && (field[i] == 'E' || field[i] == 'e')) {
        ++i;
        if (i < n && (field[i] == '+' || field[i] == '-')) {
            expNegative = field[i] == '-';
            ++i;
        }
        const qsizetype expStart = i;
        while (i < n && IsDigit(field[i]))
            ++i;
        expDigits = field.sliced(expStart, i - expStart);
    }
    while (i < n && field[i] == ' ')
        ++i;
    if (i != n)
        return invalid();

    const auto isZero = [](QByteArrayView digits) {
        return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
    };
    if (isZero(intDigits) && isZero(fracDigits))
        return negative ? -0.0 : 0.0;

    // Up to 15 digits without an exponent: the digits as an integer and the power of ten
    // are exact doubles, so their quotient is the correctly rounded value, as from_chars
    // would give it, without building a text.
    if (expDigits.isEmpty() && intDigits.size() + fracDigits.size() <= 15) {
        std::int64_t digits = 0;
        for (const char c : intDigits)
            digits = digits * 10 + (c - '0');
        for (const char c : fracDigits)
            digits = digits * 10 + (c - '0');
        const double value = double(digits) / powersOfTen[fracDigits.size()];
        return negative ? -value : value;
    }

    // The number in the one notation std::from_chars reads whatever the C locale says.
    std::string text;
    if (negative)
        text += '-';
    text.append(intDigits.data(), intDigits.size());
    text += '.';
    text.append(fracDigits.data(), fracDigits.size());
    if (!expDigits.isEmpty()) {
        text += expNegative ? "e-" : "e";
        text.append(expDigits.data(), expDigits.size());
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size())
        return value;
    if (ec != std::errc::result_out_of_range)
        return invalid();

    // Beyond the range of a double: too large overflows, too small reads as zero. The
    // decimal exponent of the leading digit tells which.
    qint64 exponent = 0;
    for (const char c : expDigits)
        exponent = std::min<qint64>(exponent * 10 + (c - '0'), 1'000'000);
    if (expNegative)
        exponent = -exponent;
    const QByteArrayView significant = intDigits.sliced(
        std::min(intDigits.size(), qsizetype(std::find_if(intDigits.begin(), intDigits.end(),
                                                          [](char c) { return c != '0'; }) -
                                             intDigits.begin())));
    qint64 magnitude = exponent;
    if (!significant.isEmpty())
        magnitude += significant.size();
    else
        magnitude -=
            std::find_if(fracDigits.begin(), fracDigits.end(), [](char c) { return c != '0'; }) -
            fracDigits.begin();
    if (magnitude > 0)
        Raise(PlatformError::Overflow);
    return negative ? -0.0 : 0.0;
}

/// The values of the fields last converted on this thread, by their five bytes and the
/// separator: a matrix file repeats a few texts ("    1", "0.333") over and over, and
/// converting them is most of reading its rows. Only numbers are kept (no error, no
/// missing judgement), so a field found here reads as ConvertField would read it.
class FieldCache
{
public:
    /// The field's value, converted once for each text.
    double Convert(QByteArrayView field, char separator, bool acceptMissing)
    {
        if (field.size() != FieldWidth)
            return ConvertField(field, separator, acceptMissing);
        return ConvertWhole(field.data(), SeparatorBits(separator), separator, acceptMissing);
    }

    /// The key bits of a separator, for ConvertWhole.
    static std::uint64_t SeparatorBits(char separator)
    {
        return std::uint64_t(static_cast<unsigned char>(separator)) << 40 | std::uint64_t(1) << 48;
    }

    /// Convert for the FieldWidth bytes at field, with separatorBits from SeparatorBits.
    double ConvertWhole(const char* field, std::uint64_t separatorBits, char separator,
                        bool acceptMissing)
    {
        // Put together in registers: five bytes stored and read back as eight would stall.
        std::uint32_t head = 0;
        std::memcpy(&head, field, 4);
        const std::uint64_t key =
            head | std::uint64_t(static_cast<unsigned char>(field[4])) << 32 | separatorBits;
        Entry& entry = entries_[(key * 0x9E3779B97F4A7C15ull) >> (64 - SlotBits)];
        if (entry.Key == key) [[likely]]
            return entry.Value;
        return Miss(entry, key, field, separator, acceptMissing);
    }

private:
    static constexpr int SlotBits = 8;
    struct Entry {
        std::uint64_t Key = 0; ///< 0: empty (a kept key has bit 48 set)
        double Value = 0;
    };

    /// A text not held: converted, and kept in entry when it is a number. Out of line, so
    /// that the loop over a row's fields keeps to its registers.
    [[gnu::noinline]] static double Miss(Entry& entry, std::uint64_t key, const char* field,
                                         char separator, bool acceptMissing)
    {
        const double value =
            ConvertField(QByteArrayView(field, FieldWidth), separator, acceptMissing);
        if (!std::isnan(value))
            entry = Entry{key, value};
        return value;
    }

    Entry entries_[1 << SlotBits];
};

} // namespace

bool IsMissingField(QByteArrayView field)
{
    int marks = 0;
    for (const char c : field) {
        if (c == '?')
            ++marks;
        else if (c != ' ')
            return false;
    }
    return marks == 1;
}

TMatrixTextReader::TMatrixTextReader(char decimalSeparator, bool acceptMissing)
    : separator_(decimalSeparator), acceptMissing_(acceptMissing)
{
}

QByteArray TMatrixTextReader::LineAt(qint64 k) const
{
    if (k < 0 || k >= qint64(lines_.size()))
        return {};
    const auto [start, length] = lines_[size_t(k)];
    return text_.sliced(start, length);
}

QByteArrayView TMatrixTextReader::LineViewAt(qint64 k) const
{
    if (k < 0 || k >= qint64(lines_.size()))
        return {};
    const auto [start, length] = lines_[size_t(k)];
    return QByteArrayView(text_).sliced(start, length);
}

QByteArray TMatrixTextReader::Line(int k) const
{
    return LineAt(k);
}

std::optional<int> TMatrixTextReader::ParseOrder(QByteArrayView line)
{
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && line[i] == ' ')
        ++i;

    if (i < n && (line[i] == '$' || line[i] == 'x' || line[i] == 'X' ||
                  (line[i] == '0' && i + 1 < n && (line[i + 1] == 'x' || line[i + 1] == 'X')))) {
        i += line[i] == '0' ? 2 : 1;
        if (i == n)
            return std::nullopt;
        std::uint64_t value = 0;
        for (; i < n; ++i) {
            const int digit = HexValue(line[i]);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + std::uint64_t(digit);
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        // A 32-bit two's-complement pattern: FFFFFFFF is -1.
        return static_cast<int>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (i < n && (line[i] == '+' || line[i] == '-')) {
        negative = line[i] == '-';
        ++i;
    }
    if (i == n)
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < n; ++i) {
        if (!IsDigit(line[i]))
            return std::nullopt;
        value = value * 10 + (line[i] - '0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        return static_cast<int>(-value);
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<int>(value);
}

int TMatrixTextReader::ReadOrder() const
{
    const QByteArrayView line = LineViewAt(0);
    const std::optional<int> order = ParseOrder(line);
    if (!order)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value")
                                     .arg(FromCp1251(line))
                                     .toStdString());
    return *order;
}

void TMatrixTextReader::ReadMatrixRows(int N, TReal2DArray& matrix) const
{
    if (N < 0)
        Raise(PlatformError::RangeCheck);

    // No line holds more than MaxLineLength / FieldWidth + 1 fields, so a larger order fails
    // at a field anyway: the rows grow only as far as the lines fill them.
    const qsizetype fieldsPerLine = MaxOrderInALine;
    thread_local FieldCache cache;
    FieldCache& fields = cache;
    const char separator = separator_;
    const bool acceptMissing = acceptMissing_;
    TReal2DArray rows;
    try {
        rows.reserve(size_t(std::min<qint64>(N, qint64(lines_.size()))));
        const std::uint64_t separatorBits = FieldCache::SeparatorBits(separator_);
        for (qint64 i = 0; i < N; ++i) {
            const QByteArrayView line = LineViewAt(i + 1);
            if (line.size() >= qint64(N) * FieldWidth) {
                // The common row: every field whole within the line.
                TReal1DArray row(static_cast<size_t>(N));
                const char* field = line.data();
                for (double& value : row) {
                    value = fields.ConvertWhole(field, separatorBits, separator, acceptMissing);
                    field += FieldWidth;
                }
                rows.push_back(std::move(row));
                continue;
            }
            TReal1DArray row;
            row.reserve(size_t(std::min<qint64>(N, fieldsPerLine)));
            for (qint64 j = 0; j < N; ++j) {
                const qint64 from = j * FieldWidth;
                const QByteArrayView field =
                    from < line.size() ? line.sliced(from, std::min(FieldWidth, line.size() - from))
                                       : QByteArrayView();
                row.push_back(fields.Convert(field, separator, acceptMissing));
            }
            rows.push_back(std::move(row));
        }
    } catch (const std::length_error&) {
        // More rows or fields than a vector can hold: as good as memory running out.
        Raise(PlatformError::OutOfMemory);
    }
    matrix = std::move(rows);
}

QString TMatrixTextReader::ReadGoal(int N) const
{
    return FromCp1251(LineViewAt(qint64(N) + 1));
}

QStringList TMatrixTextReader::ReadNames(int N) const
{
    QVarLengthArray<QByteArrayView, 32> lines;
    lines.reserve(qsizetype(std::clamp<qint64>(N, 0, qint64(lines_.size()))));
    for (qint64 k = 1; k <= N; ++k)
        lines.append(LineViewAt(qint64(N) + 1 + k));
    return FromCp1251Each(lines);
}

TMatrixFile ReadMatrixFile(const QString& path, char decimalSeparator, bool acceptMissing)
{
    TMatrixTextReader reader(decimalSeparator, acceptMissing);
    reader.LoadFile(path);
    TMatrixFile file;
    file.Order = reader.ReadOrder();
    reader.ReadMatrixRows(file.Order, file.RawMatrix);
    file.Goal = reader.ReadGoal(file.Order);
    file.Names = reader.ReadNames(file.Order);
    return file;
}

char SeparatorByte(QChar decimalSeparator)
{
    qsizetype unmapped = -1;
    const QByteArray bytes = ToCp1251(QStringView(&decimalSeparator, 1), &unmapped);
    return unmapped >= 0 ? '\0' : bytes[0];
}

} // namespace kelm
