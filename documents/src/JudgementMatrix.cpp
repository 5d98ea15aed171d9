// SPDX-License-Identifier: MIT
#include "kelm/documents/JudgementMatrix.h"

#include "kelm/analysis/IncompleteMatrix.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kelm
{

namespace
{

// The tolerance is relative to b alone, so b should be the exact value and a the computed one.
bool Near(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::fabs(b);
}

/// A plain number with "." or the separator, as typed.
std::optional<double> ParseNumber(QString text, const TNumberStyle& style)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // After this the point is the one mark allowed beside digits, so signs and exponents such as
    // "-2" or "1e3" are refused by the loop, and "1.2.3" by the conversion.
    text.replace(style.Separator, QLatin1Char('.'));
    for (const QChar c : std::as_const(text)) {
        if (!c.isDigit() && c != QLatin1Char('.'))
            return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

/// value with at most six significant digits, trailing zeros dropped.
QString Short(double value, const TNumberStyle& style)
{
    QString text = QLocale::c().toString(value, 'g', 6);
    // The 'g' format turns to an exponent for very large or small values: 1234567 would read
    // "1.23457e+06". The fixed format gives "1234567.000000", and the zeros go below.
    if (text.contains(QLatin1Char('e')))
        text = QLocale::c().toString(value, 'f', 6);
    // Zeros are dropped only after a point; without this test "10" would become "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text.replace(QLatin1Char('.'), style.Separator);
}

} // namespace

// Seventeen texts in falling order: "9" to "2", "1", then "1/2" to "1/9".
QStringList SaatyScaleTexts()
{
    QStringList texts;
    for (int k = 9; k >= 2; --k)
        texts << QString::number(k);
    texts << QStringLiteral("1");
    for (int k = 2; k <= 9; ++k)
        texts << QStringLiteral("1/%1").arg(k);
    return texts;
}

bool IsOnSaatyScale(double value)
{
    // Written as a negation so that NaN is refused too.
    if (!(value > 0))
        return false;
    // A value below 1 is tested by its reciprocal, so 1/3 is checked as 3; the tolerance absorbs
    // the rounding of the two divisions. 2.5 rounds to 3 and fails.
    const double k = value >= 1 ? value : 1 / value;
    const double whole = std::round(k);
    return whole >= 1 && whole <= 9 && Near(k, whole, 1e-9);
}

// Accepts a plain number or "1/k", where k may be fractional: "1/2.5" gives 0.4. "2/3" is refused
// for its numerator, and "1/2/3" because ParseNumber meets the second slash.
std::optional<double> ParseJudgement(const QString& text, const TNumberStyle& style)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return ParseNumber(text, style);
    if (text.left(slash).trimmed() != QLatin1String("1"))
        return std::nullopt;
    const std::optional<double> k = ParseNumber(text.mid(slash + 1), style);
    if (!k)
        return std::nullopt;
    return 1 / *k;
}

QString JudgementText(double value, const TNumberStyle& style)
{
    // Values between 0 and 1 are shown as fractions, in the form ParseJudgement reads: 0.4 becomes
    // "1/2.5". Zero and negative values stay plain numbers, having no such fraction.
    if (value > 0 && value < 1)
        return QStringLiteral("1/") + Short(1 / value, style);
    return Short(value, style);
}

QString DeviationText(const TRuleDeviation& deviation, const TNumberStyle& style)
{
    // Rows and columns count from 0 in the deviation and from 1 in the text.
    const QString cell =
        QStringLiteral("(%1, %2)").arg(deviation.Row + 1).arg(deviation.Column + 1);
    const QString value = Short(deviation.Value, style);
    switch (deviation.What) {
    case TRuleDeviation::NotReciprocal:
        // The expected value is the reciprocal of the first cell: 3 at (1, 2) with 0.5 at (2, 1)
        // is told with 1/3 expected. A first cell that is not positive gives "?".
        return QStringLiteral("%1 = %2 и (%3, %4) = %5: не взаимно обратны (ожидалось %6)")
            .arg(cell, value)
            .arg(deviation.Column + 1)
            .arg(deviation.Row + 1)
            .arg(Short(deviation.Partner, style), deviation.Value > 0
                                                      ? JudgementText(1 / deviation.Value, style)
                                                      : QStringLiteral("?"));
    case TRuleDeviation::Diagonal:
        return QStringLiteral("%1 = %2: на диагонали должна быть 1").arg(cell, value);
    case TRuleDeviation::OffScale:
        return QStringLiteral("%1 = %2: вне шкалы Саати")
            .arg(cell, JudgementText(deviation.Value, style));
    case TRuleDeviation::NotPositive:
        return QStringLiteral("%1 = %2: суждение не положительно").arg(cell, value);
    }
    return cell;
}

TJudgementMatrix::TJudgementMatrix(int order)
{
    SetOrder(order);
}

// completed must hold order rows of order cells, as only the names are fitted to the order here.
// Nothing counts as kept from a file until KeepFields is called.
TJudgementMatrix::TJudgementMatrix(TReal2DArray completed, int order, QString goal,
                                   QStringList names)
    : order_(order), goal_(std::move(goal)), names_(std::move(names)), cells_(std::move(completed)),
      kept_(size_t(std::max(order, 0)), std::vector<bool>(size_t(std::max(order, 0)), false))
{
    while (names_.size() < order_)
        names_.append(QString());
    while (names_.size() > order_)
        names_.removeLast();
}

void TJudgementMatrix::SetOrder(int order)
{
    // A negative order counts as zero.
    const size_t n = size_t(std::max(order, 0));
    cells_.resize(n);
    kept_.resize(n);
    // fields_ is empty as long as no file's fields were handed over, and stays so; otherwise it
    // must keep the size of cells_.
    if (!fields_.empty())
        fields_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // A new row or column is judged 1 against every item, and no file had it.
        cells_[i].resize(n, 1.0);
        kept_[i].resize(n, false);
        if (i >= size_t(order_)) {
            std::fill(cells_[i].begin(), cells_[i].end(), 1.0);
            std::fill(kept_[i].begin(), kept_[i].end(), false);
        }
        if (!fields_.empty())
            fields_[i].resize(n, 0.0);
    }
    while (names_.size() < order)
        names_.append(QString());
    while (names_.size() > order)
        names_.removeLast();
    // Set before Complete, which reads the order from here.
    order_ = int(n);
    if (!missing_.empty()) {
        missing_.resize(n);
        for (auto& row : missing_)
            row.resize(n, false);
        // Completed values depend on all known judgements, so they are worked out again when items
        // come or go.
        Complete();
    }
}

// Changes the order and takes the judgements of the items this adds from an earlier state of the
// matrix. Pairs between items present all along keep their current values.
void TJudgementMatrix::RestoreOrder(int order, const TJudgementMatrix& earlier)
{
    const int old = order_;
    SetOrder(order);
    const int back = std::min(order, earlier.order_);
    // Kept fields can be restored only when both matrices have fields; otherwise there is nothing
    // to copy from or to.
    const bool fields = !fields_.empty() && !earlier.fields_.empty();
    std::vector<std::pair<int, int>> missing;
    for (int i = 0; i < back; ++i) {
        if (i >= old)
            names_[i] = earlier.names_.value(i);
        // Starting at max(i, old) visits each pair with at least one restored item once. With old
        // = 2 and back = 4, rows 0 to 2 take columns 2 and 3, and row 3 takes column 3.
        for (int j = std::max(i, old); j < back; ++j) {
            // Both cells of the pair, as earlier had them, kept fields and all.
            cells_[size_t(i)][size_t(j)] = earlier.cells_[size_t(i)][size_t(j)];
            cells_[size_t(j)][size_t(i)] = earlier.cells_[size_t(j)][size_t(i)];
            kept_[size_t(i)][size_t(j)] = fields && earlier.kept_[size_t(i)][size_t(j)];
            if (fields) {
                fields_[size_t(i)][size_t(j)] = earlier.fields_[size_t(i)][size_t(j)];
                fields_[size_t(j)][size_t(i)] = earlier.fields_[size_t(j)][size_t(i)];
            }
            if (i != j && earlier.IsMissing(i, j))
                missing.emplace_back(i, j);
        }
    }
    // A pair missing then is missing again, unless the judgements known now would no longer
    // connect every item without it: it then keeps the completed value it had.
    for (const auto& [i, j] : missing)
        SetMissing(i, j);
    // Pairs that were missing before the call also depend on the restored judgements, even if none
    // was marked in the loop above.
    Complete();
}

bool TJudgementMatrix::IsUntouched() const
{
    if (HasMissing())
        return false;
    for (const auto& row : cells_)
        for (const double value : row)
            if (value != 1.0)
                return false;
    return true;
}

bool TJudgementMatrix::operator==(const TJudgementMatrix& other) const = default;

// Sets both cells of a pair, the second as the reciprocal, so value must not be zero. The pair no
// longer keeps its file's fields or counts as missing, and the pairs still missing are completed
// anew.
void TJudgementMatrix::SetJudgement(int row, int column, double value)
{
    cells_[size_t(row)][size_t(column)] = value;
    cells_[size_t(column)][size_t(row)] = 1 / value;
    Release(row, column);
    if (IsMissing(row, column)) {
        missing_[size_t(row)][size_t(column)] = missing_[size_t(column)][size_t(row)] = false;
    }
    Complete();
}

bool TJudgementMatrix::IsMissing(int row, int column) const
{
    // An empty missing_ means that nothing is missing; an index beyond its size, negative ones
    // included after the cast, gives false.
    return !missing_.empty() && size_t(row) < missing_.size() && size_t(column) < missing_.size() &&
           missing_[size_t(row)][size_t(column)];
}

bool TJudgementMatrix::HasMissing() const
{
    for (const auto& row : missing_)
        if (std::find(row.begin(), row.end(), true) != row.end())
            return true;
    return false;
}

// Marks a pair as missing and returns nullopt, or leaves it known and returns the reason. The
// known judgements must still link all items: with three items and (0, 1) missing, (0, 2) is
// refused, as item 0 would be compared with nothing.
std::optional<QString> TJudgementMatrix::SetMissing(int row, int column)
{
    const size_t n = size_t(order_);
    if (missing_.size() != n)
        missing_.assign(n, std::vector<bool>(n, false));
    // Marked before the check, so that the groups are formed as if the pair were gone; a refusal
    // takes the mark back.
    missing_[size_t(row)][size_t(column)] = missing_[size_t(column)][size_t(row)] = true;
    TJudgementMask known(n, std::vector<bool>(n, true));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            known[i][j] = !missing_[i][j];
    const std::vector<std::vector<int>> groups = ComparisonGroups(known, order_);
    if (groups.size() > 1) {
        missing_[size_t(row)][size_t(column)] = missing_[size_t(column)][size_t(row)] = false;
        return QString::fromUtf8(TDisconnectedJudgements(groups).what());
    }
    Release(row, column);
    Complete();
    return std::nullopt;
}

// Fills the missing cells from the known ones, which are never changed. It has to run after each
// change of a judgement, of the order or of the missing marks.
void TJudgementMatrix::Complete()
{
    if (!HasMissing())
        return;
    const size_t n = size_t(order_);
    TJudgementMask known(n, std::vector<bool>(n, true));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            known[i][j] = !missing_[i][j];
    // Only positive known judgements have logarithms; until they are, the cells stay.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (known[i][j] && !(cells_[i][j] > 0))
                return;
    const TCompletion completion = CompleteLlsm(cells_, known, order_);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (!known[i][j])
                cells_[i][j] = completion.Completed[i][j];
}

// cells_ holds completed values in the missing places; NaN here keeps a reader from taking them
// for judgements.
TReal2DArray TJudgementMatrix::WithMissing() const
{
    TReal2DArray matrix = cells_;
    for (size_t i = 0; i < matrix.size(); ++i)
        for (size_t j = 0; j < matrix.size(); ++j)
            if (IsMissing(int(i), int(j)))
                matrix[i][j] = std::numeric_limits<double>::quiet_NaN();
    return matrix;
}

void TJudgementMatrix::Release(int row, int column)
{
    // The mark for a pair sits in the upper triangle, so (3, 1) and (1, 3) both clear kept_[1][3].
    kept_[size_t(std::min(row, column))][size_t(std::max(row, column))] = false;
}

// fields must have the size of the matrix: Fields reads them wherever a pair is marked as kept.
void TJudgementMatrix::KeepFields(TReal2DArray fields)
{
    fields_ = std::move(fields);
    for (auto& row : kept_)
        std::fill(row.begin(), row.end(), true);
}

bool TJudgementMatrix::KeepsFields() const
{
    for (size_t i = 0; i < kept_.size(); ++i) {
        // The search starts at the diagonal because KeepFields marks the lower triangle too and
        // Release does not clear it; those marks mean nothing.
        if (std::find(kept_[i].begin() + qsizetype(i), kept_[i].end(), true) != kept_[i].end())
            return true;
    }
    return false;
}

TReal2DArray TJudgementMatrix::Fields() const
{
    const size_t n = size_t(order_);
    TReal2DArray fields(n, TReal1DArray(n, 0.0));
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i; j < n; ++j) {
            // A kept pair gives back both fields as the file had them, even when they are not
            // reciprocal.
            if (kept_[i][j]) {
                fields[i][j] = fields_[i][j];
                fields[j][i] = fields_[j][i];
                continue;
            }
            // The lower field stays empty: the completion makes it the reciprocal. A value
            // that is no judgement (1/k with k >= 10, one not positive) has no field: written
            // as 1/(10 v) it would read back as another judgement, so the writer is given NaN,
            // which it refuses as EncodeMatrix refuses the value itself.
            const double v = cells_[i][j];
            // A judgement 1/k is written as k/10: 1/3 becomes 0.3 and 1/9 becomes 0.9. At 0.05 the
            // formula would give 2, which reads as the judgement 2.
            fields[i][j] = v >= 1             ? v
                           : v > 0.1 && v < 1 ? double(1 / (10 * static_cast<long double>(v)))
                                              : std::numeric_limits<double>::quiet_NaN();
        }
    }
    return fields;
}

std::vector<TRuleDeviation> TJudgementMatrix::Deviations() const
{
    std::vector<TRuleDeviation> deviations;
    for (int i = 0; i < order_; ++i) {
        const double diagonal = Value(i, i);
        if (diagonal != 1)
            deviations.push_back({TRuleDeviation::Diagonal, i, i, diagonal, diagonal});
        for (int j = i + 1; j < order_; ++j) {
            // Nobody gave this judgement, so its completed value is not held against the rules.
            if (IsMissing(i, j))
                continue;
            const double upper = Value(i, j);
            const double lower = Value(j, i);
            // Such a pair is reported once, by its upper cell when both are bad, and the other
            // tests are skipped because they need positive values. The negated comparison also
            // catches NaN.
            if (!(upper > 0) || !(lower > 0)) {
                const bool upperBad = !(upper > 0);
                deviations.push_back({TRuleDeviation::NotPositive, upperBad ? i : j,
                                      upperBad ? j : i, upperBad ? upper : lower, lower});
                continue;
            }
            // The product may differ from 1 by 1e-9, which covers rounding: 3 with 0.333 gives
            // 0.999 and is reported. The pair can then be reported as off the scale as well.
            if (!(std::fabs(static_cast<long double>(upper) * lower - 1) <= 1e-9L))
                deviations.push_back({TRuleDeviation::NotReciprocal, i, j, upper, lower});
            if (!IsOnSaatyScale(upper))
                deviations.push_back({TRuleDeviation::OffScale, i, j, upper, lower});
        }
    }
    return deviations;
}

// Values off the scale or not positive do not count here, only a pair that is not reciprocal or a
// diagonal other than 1.
bool TJudgementMatrix::BreaksReciprocalRules() const
{
    const std::vector<TRuleDeviation> deviations = Deviations();
    return std::any_of(deviations.begin(), deviations.end(), [](const TRuleDeviation& d) {
        return d.What == TRuleDeviation::NotReciprocal || d.What == TRuleDeviation::Diagonal;
    });
}

// Makes the matrix reciprocal, with the upper triangle deciding: 3 at (0, 1) and 0.5 at (1, 0)
// become 3 and 1/3. A pair whose upper value is not positive is left alone.
void TJudgementMatrix::Normalise()
{
    for (int i = 0; i < order_; ++i) {
        cells_[size_t(i)][size_t(i)] = 1;
        // Without this, Fields would still return the file's diagonal field instead of the 1 just
        // set.
        Release(i, i);
        for (int j = i + 1; j < order_; ++j) {
            if (Value(i, j) > 0)
                SetJudgement(i, j, Value(i, j));
        }
    }
}

} // namespace kelm
