// SPDX-License-Identifier: MIT
#include "kelm/data/MatrixWriter.h"

#include "kelm/analysis/Arithmetic.h"
#include "kelm/data/Completion.h"
#include "kelm/data/Cp1251.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/Scrambling.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kelm
{

namespace
{

constexpr qsizetype FieldWidth = 5;
/// How close a value off Saaty's scale must read back, relative to it.
constexpr double Tolerance = 1e-12;

char32_t CharacterAt(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

/// Characters, a pair of surrogates counting as one, in text[from, to).
int CharacterCount(QStringView text, qsizetype from, qsizetype to)
{
    int count = 0;
    for (qsizetype i = from; i < to; ++i, ++count) {
        if (CharacterAt(text, i) > 0xFFFF)
            ++i;
    }
    return count;
}

bool Close(double read, double wanted)
{
    return read == wanted || std::fabs(read - wanted) <= Tolerance * std::fabs(wanted);
}

/// What the completion leaves in an upper cell and its lower partner for the upper field
/// value x (the lower field being empty); nullopt when it would raise an error.
std::optional<std::pair<double, double>> Completed(double x)
{
    try {
        if (!(x >= 1)) {
            const double lower = ToDouble(static_cast<long double>(x) * 10);
            return std::pair{ToDouble(Divide(1, lower)), lower};
        }
        return std::pair{x, ToDouble(Divide(1, x))};
    } catch (const ArithmeticError&) {
        return std::nullopt;
    }
}

/// A number as a field may hold it, with "." for the decimal separator.
struct Candidate {
    std::string Text;
    double Upper = 0; ///< the upper cell it completes to
    double Lower = 0;
};

std::string Formatted(double x, std::chars_format format, int precision)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

/// "1.5e+20" as the field grammar writes it shortest: "1.5E20".
std::string FieldExponent(const std::string& scientific)
{
    const size_t e = scientific.find('e');
    std::string text = scientific.substr(0, e) + 'E';
    size_t k = e + 1;
    if (scientific[k] == '-')
        text += '-';
    if (scientific[k] == '+' || scientific[k] == '-')
        ++k;
    while (k + 1 < scientific.size() && scientific[k] == '0')
        ++k;
    return text + scientific.substr(k);
}

/// A fixed-point text that is too long for its field without the zero before the point:
/// "0.1234" as ".1234", "-0.123" as "-.123" (both read back the same).
std::string WithoutLeadingZero(std::string text, qsizetype width)
{
    const size_t zero = text.front() == '-' ? 1 : 0;
    if (text.size() > size_t(width) && text.size() > zero + 1 && text[zero] == '0' &&
        text[zero + 1] == '.')
        text.erase(zero, 1);
    return text;
}

/// What a field text (with "." for the separator) reads back as; nullopt for what the
/// reader would not take as a field or texts too long for the field.
std::optional<double> ReadBack(const std::string& text, bool withSeparator, qsizetype width)
{
    if (text.empty() || text.size() > size_t(width) ||
        (!withSeparator && text.find('.') != std::string::npos))
        return std::nullopt;
    std::string reading = text;
    const size_t digits = reading.front() == '-' ? 1 : 0;
    if (digits < reading.size() && reading[digits] == '.')
        reading.insert(digits, 1, '0');
    double x = 0;
    const auto [end, ec] = std::from_chars(reading.data(), reading.data() + reading.size(), x);
    if (ec != std::errc() || end != reading.data() + reading.size())
        return std::nullopt;
    return x;
}

/// The texts of at most width characters that an upper value v may be written as, the
/// ones that read back exactly first, each kind shortest first. Empty for a value that is
/// no judgement.
std::vector<Candidate> CandidatesFor(double v, bool withSeparator, qsizetype width)
{
    std::vector<std::string> texts;
    if (std::isfinite(v) && v >= 1) {
        for (int decimals = 0; decimals <= 3; ++decimals)
            texts.push_back(Formatted(v, std::chars_format::fixed, decimals));
        for (int decimals = 0; decimals <= 2; ++decimals)
            texts.push_back(FieldExponent(Formatted(v, std::chars_format::scientific, decimals)));
    } else if (v > 0.1 && v < 1) {
        // The judgement 1/k is written as k/10.
        const double x = ToDouble(Divide(1, static_cast<long double>(v) * 10));
        for (int decimals = 1; decimals <= 4; ++decimals)
            texts.push_back(
                WithoutLeadingZero(Formatted(x, std::chars_format::fixed, decimals), width));
    }
    std::vector<Candidate> exact;
    std::vector<Candidate> close;
    for (const std::string& text : texts) {
        const std::optional<double> x = ReadBack(text, withSeparator, width);
        if (!x)
            continue;
        const auto completed = Completed(*x);
        if (!completed)
            continue;
        const Candidate candidate{text, completed->first, completed->second};
        if (candidate.Upper == v)
            exact.push_back(candidate);
        else if (Close(candidate.Upper, v))
            close.push_back(candidate);
    }
    exact.insert(exact.end(), close.begin(), close.end());
    return exact;
}

/// The texts of at most width characters that read back as the field value x, the exact
/// ones first, shortest kind first. Empty when five characters cannot hold x.
std::vector<std::string> FieldTextsFor(double x, bool withSeparator, qsizetype width)
{
    if (x == 0)
        return {"0"};
    std::vector<std::string> texts;
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    if (ec == std::errc()) {
        const std::string shortest(buffer, end);
        texts.push_back(shortest.find('e') == std::string::npos
                            ? WithoutLeadingZero(shortest, width)
                            : FieldExponent(shortest));
    }
    for (int decimals = 0; decimals <= 4; ++decimals)
        texts.push_back(
            WithoutLeadingZero(Formatted(x, std::chars_format::fixed, decimals), width));
    for (int decimals = 0; decimals <= 2; ++decimals)
        texts.push_back(FieldExponent(Formatted(x, std::chars_format::scientific, decimals)));
    std::vector<std::string> exact;
    std::vector<std::string> close;
    for (const std::string& text : texts) {
        const std::optional<double> read = ReadBack(text, withSeparator, width);
        if (read && *read == x)
            exact.push_back(text);
        else if (read && Close(*read, x))
            close.push_back(text);
    }
    exact.insert(exact.end(), close.begin(), close.end());
    return exact;
}

/// Whether completing an upper field and its lower partner, or a diagonal field alone,
/// raises no error.
bool Completes(double upper, double lower, bool diagonal)
{
    TReal2DArray cells = diagonal ? TReal2DArray{{upper}} : TReal2DArray{{1, upper}, {lower, 1}};
    try {
        CompleteJudgementMatrix(cells, diagonal ? 1 : 2);
        return true;
    } catch (const ArithmeticError&) {
        return false;
    }
}

/// Whether the separator can stand inside a field's number without changing how it reads.
bool UsableSeparator(char separator)
{
    return separator != '\0' && !(separator >= '0' && separator <= '9') && separator != ' ' &&
           separator != '+' && separator != '-' && separator != 'E' && separator != 'e';
}

TMatrixRefusal CellRefusal(MatrixRefusalReason reason, size_t row, size_t column,
                           char32_t character = 0)
{
    TMatrixRefusal refusal;
    refusal.Reason = reason;
    refusal.Row = int(row) + 1;
    refusal.Column = int(column) + 1;
    refusal.Character = character;
    return refusal;
}

TMatrixRefusal TextRefusal(MatrixRefusalReason reason, int order, int item, int column,
                           char32_t character)
{
    TMatrixRefusal refusal;
    refusal.Reason = reason;
    refusal.Line = order + 2 + item;
    refusal.Item = item;
    refusal.Column = column;
    refusal.Character = character;
    return refusal;
}

/// The Windows-1251 bytes of the goal (item 0) or a name, or why it cannot be a line.
std::variant<QByteArray, TMatrixRefusal> LineBytes(const QString& text, int order, int item)
{
    int column = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        ++column;
        const char32_t c = CharacterAt(text, i);
        const qsizetype length = c > 0xFFFF ? 2 : 1;
        if (c == 0 || c == '\r' || c == '\n')
            return TextRefusal(MatrixRefusalReason::LineBreak, order, item, column, c);
        qsizetype unmapped = -1;
        ToCp1251(QStringView(text).mid(i, length), &unmapped);
        if (unmapped >= 0)
            return TextRefusal(MatrixRefusalReason::NotInCodePage, order, item, column, c);
        if (column > TMatrixTextReader::MaxLineLength)
            return TextRefusal(MatrixRefusalReason::LineTooLong, order, item, column, c);
        i += length - 1;
    }
    return ToCp1251(text);
}

/// The characters that the field of column may take: five, or what the longest line the
/// reader keeps leaves of them.
qsizetype FieldWidthAt(size_t column)
{
    return std::min(FieldWidth, TMatrixTextReader::MaxLineLength - FieldWidth * qsizetype(column));
}

/// Writes a field at the end of text: the first of texts (numbers with "." for the
/// separator) that has a place in the field where the key lets every byte read back,
/// right-aligned if it can. Returns which text, or the character of the first clash.
std::variant<size_t, char32_t> AppendField(QByteArray& text, const QByteArray& key,
                                           const std::vector<std::string>& texts, qsizetype width,
                                           char separator)
{
    const qsizetype start = text.size();
    char32_t clash = 0;
    for (size_t t = 0; t < texts.size(); ++t) {
        QByteArray number = QByteArray::fromStdString(texts[t]);
        number.replace('.', separator);
        for (qsizetype blanks = width - number.size(); blanks >= 0; --blanks) {
            qsizetype k = 0;
            while (k < number.size() && IsStorableAt(number[k], start + blanks + k, key))
                ++k;
            if (k == number.size()) {
                text += QByteArray(blanks, ' ') + number +
                        QByteArray(FieldWidth - blanks - number.size(), ' ');
                return t;
            }
            if (clash == 0)
                clash = FromCp1251(number.sliced(k, 1)).front().unicode();
        }
    }
    return clash;
}

/// Writes the field of cell (row, column) at the end of text: the first text of v that has
/// a place in the field where the key lets every byte read back. Returns the lower partner
/// that the completion makes of it.
std::variant<double, TMatrixRefusal> AppendUpperField(QByteArray& text, const QByteArray& key,
                                                      double v, size_t row, size_t column,
                                                      char separator)
{
    const qsizetype width = FieldWidthAt(column);
    const std::vector<Candidate> candidates = CandidatesFor(v, UsableSeparator(separator), width);
    if (candidates.empty()) {
        const bool judgement = std::isfinite(v) && (v >= 1 || (v > 0.1 && v < 1));
        return CellRefusal(judgement ? MatrixRefusalReason::CannotHold
                                     : MatrixRefusalReason::NotAJudgement,
                           row, column);
    }
    std::vector<std::string> texts;
    for (const Candidate& candidate : candidates)
        texts.push_back(candidate.Text);
    const auto placed = AppendField(text, key, texts, width, separator);
    if (const auto* clash = std::get_if<char32_t>(&placed))
        return CellRefusal(MatrixRefusalReason::FieldClash, row, column, *clash);
    return candidates[std::get<size_t>(placed)].Lower;
}

/// Writes the field of cell (row, column) at the end of text so that it reads back as the
/// value x.
std::optional<TMatrixRefusal> AppendRawField(QByteArray& text, const QByteArray& key, double x,
                                             size_t row, size_t column, char separator)
{
    const qsizetype width = FieldWidthAt(column);
    const std::vector<std::string> texts = FieldTextsFor(x, UsableSeparator(separator), width);
    if (texts.empty())
        return CellRefusal(MatrixRefusalReason::CannotHold, row, column);
    const auto placed = AppendField(text, key, texts, width, separator);
    if (const auto* clash = std::get_if<char32_t>(&placed))
        return CellRefusal(MatrixRefusalReason::FieldClash, row, column, *clash);
    return std::nullopt;
}

/// Appends the field of cell (row, column) to the matrix lines written so far, or says why
/// it cannot be written.
using CellWriter = std::function<std::optional<TMatrixRefusal>(
    QByteArray& text, const QByteArray& key, size_t row, size_t column)>;

/// A matrix file of order cells.size(): the order line, the matrix lines with each field
/// written by writeCell, then the goal and the names at a place relative to the key where
/// they read back.
std::variant<QByteArray, TMatrixRefusal> EncodeLines(const TReal2DArray& cells, const QString& goal,
                                                     const QStringList& names,
                                                     const CellWriter& writeCell)
{
    const size_t n = cells.size();
    for (size_t i = 0; i < n; ++i) {
        if (cells[i].size() != n)
            return CellRefusal(MatrixRefusalReason::Shape, i, 0);
    }
    if (size_t(names.size()) != n) {
        TMatrixRefusal refusal;
        refusal.Reason = MatrixRefusalReason::Shape;
        return refusal;
    }
    if (qsizetype(n) * FieldWidth > TMatrixTextReader::MaxLineLength + FieldWidth - 1) {
        TMatrixRefusal refusal;
        refusal.Reason = MatrixRefusalReason::OrderTooLarge;
        return refusal;
    }
    const int order = int(n);

    // The goal and the names first: whatever is wrong with them, no matrix line helps.
    QByteArray tail;
    std::vector<qsizetype> itemStarts;
    for (int item = 0; item <= order; ++item) {
        auto bytes = LineBytes(item == 0 ? goal : names[item - 1], order, item);
        if (const auto* refusal = std::get_if<TMatrixRefusal>(&bytes))
            return *refusal;
        tail += "\r\n";
        itemStarts.push_back(tail.size());
        tail += std::get<QByteArray>(bytes);
    }

    const QByteArray key = ScrambleKey();
    QByteArray text = QByteArray::number(order);
    for (size_t i = 0; i < n; ++i) {
        text += "\r\n";
        for (size_t j = 0; j < n; ++j) {
            if (const std::optional<TMatrixRefusal> refusal = writeCell(text, key, i, j))
                return *refusal;
        }
    }

    // The place of the goal and names relative to the key: blanks after the fields of the
    // last matrix line, or before the order number when there is none.
    qsizetype furthest = -1;
    for (qsizetype pad = 0; pad < key.size(); ++pad) {
        const qsizetype start = text.size() + pad;
        qsizetype k = 0;
        while (k < tail.size() && IsStorableAt(tail[k], start + k, key))
            ++k;
        if (k == tail.size()) {
            if (n == 0)
                text.prepend(QByteArray(pad, ' '));
            else
                text += QByteArray(pad, ' ');
            const auto encoded = EncodeMatrixBytes(text + tail);
            if (!std::holds_alternative<QByteArray>(encoded))
                throw std::logic_error("the matrix writer placed a byte that does not read back");
            return std::get<QByteArray>(encoded);
        }
        furthest = std::max(furthest, k);
    }
    int item = 0;
    while (item < order && itemStarts[size_t(item) + 1] <= furthest)
        ++item;
    const QString line = item == 0 ? goal : names[item - 1];
    const qsizetype byteColumn = furthest - itemStarts[size_t(item)];
    // One byte per character, a character beyond the BMP having been refused.
    return TextRefusal(MatrixRefusalReason::NoAlignment, order, item, int(byteColumn) + 1,
                       line[byteColumn].unicode());
}

} // namespace

std::variant<QByteArray, TTextRefusal> EncodeMatrixBytes(const QByteArray& plain)
{
    ScrambleRefusal place;
    const QByteArray scrambled = Scramble(plain, &place);
    if (place.Offset < 0)
        return scrambled;
    TTextRefusal refusal;
    refusal.Offset = place.Offset;
    refusal.Line = place.Line;
    refusal.Column = place.Column;
    refusal.Byte = static_cast<unsigned char>(plain[place.Offset]);
    refusal.Character = FromCp1251(plain.sliced(place.Offset, 1)).front().unicode();
    const char becomes = ScrambledByte(plain[place.Offset], place.Offset, ScrambleKey());
    refusal.Reason = refusal.Byte == 0 ? TextRefusalReason::Nul
                     : becomes == '\0' ? TextRefusalReason::ScrambledToNul
                     : becomes == '\r' ? TextRefusalReason::ScrambledToCr
                                       : TextRefusalReason::ScrambledToLf;
    return refusal;
}

std::variant<QByteArray, TTextRefusal> EncodeMatrixText(const QString& text)
{
    // Every line break as CR LF: CR LF, a lone CR and a lone LF alike.
    QString lines;
    lines.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            lines += QLatin1String("\r\n");
        } else {
            lines += c;
        }
    }
    qsizetype unmapped = -1;
    const QByteArray plain = ToCp1251(lines, &unmapped);
    if (unmapped < 0)
        return EncodeMatrixBytes(plain);

    TTextRefusal refusal;
    refusal.Reason = TextRefusalReason::NotInCodePage;
    const qsizetype lineStart = lines.lastIndexOf(QLatin1Char('\n'), unmapped) + 1;
    refusal.Line = int(QStringView(lines).first(unmapped).count(QLatin1Char('\n'))) + 1;
    refusal.Column = CharacterCount(lines, lineStart, unmapped) + 1;
    // One byte per character, a character beyond the BMP included.
    refusal.Offset = CharacterCount(lines, 0, unmapped);
    refusal.Character = CharacterAt(lines, unmapped);
    return refusal;
}

std::variant<QByteArray, TMatrixRefusal> EncodeMatrix(const TReal2DArray& judgements,
                                                      const QString& goal, const QStringList& names,
                                                      QChar decimalSeparator, bool acceptMissing)
{
    const char separator = SeparatorByte(decimalSeparator);
    return EncodeLines(
        judgements, goal, names,
        [&](QByteArray& text, const QByteArray& key, size_t i,
            size_t j) -> std::optional<TMatrixRefusal> {
            const double v = judgements[i][j];
            if (j < i) {
                text += "    0";
            } else if (j == i) {
                if (!Close(1, v))
                    return CellRefusal(MatrixRefusalReason::NotAJudgement, i, j);
                text += "    1";
            } else if (acceptMissing && std::isnan(v) && std::isnan(judgements[j][i])) {
                const auto placed = AppendField(text, key, {"?"}, FieldWidthAt(j), separator);
                if (const auto* clash = std::get_if<char32_t>(&placed))
                    return CellRefusal(MatrixRefusalReason::FieldClash, i, j, *clash);
            } else {
                // The lower partner is left empty: the completion fills it from the
                // upper cell as that reads back.
                const auto lower = AppendUpperField(text, key, v, i, j, separator);
                if (const auto* refusal = std::get_if<TMatrixRefusal>(&lower))
                    return *refusal;
                if (!Close(std::get<double>(lower), judgements[j][i]))
                    return CellRefusal(MatrixRefusalReason::NotReciprocal, j, i);
            }
            return std::nullopt;
        });
}

std::variant<QByteArray, TMatrixRefusal> EncodeMatrixFields(const TReal2DArray& fields,
                                                            const QString& goal,
                                                            const QStringList& names,
                                                            QChar decimalSeparator)
{
    const char separator = SeparatorByte(decimalSeparator);
    return EncodeLines(fields, goal, names,
                       [&](QByteArray& text, const QByteArray& key, size_t i,
                           size_t j) -> std::optional<TMatrixRefusal> {
                           const double x = fields[i][j];
                           if (!std::isfinite(x) || (j >= i && !Completes(x, fields[j][i], i == j)))
                               return CellRefusal(MatrixRefusalReason::NotAJudgement, i, j);
                           return AppendRawField(text, key, x, i, j, separator);
                       });
}

} // namespace kelm
