// SPDX-License-Identifier: MIT
#include "kelm/insight/VerbalScale.h"

#include <cmath>

namespace kelm
{

// The phrase for step k stands at index k - 1, from 1 to 9; VerbalJudgement relies on this order.
QStringList VerbalSteps()
{
    return {QStringLiteral("одинаково важны"),
            QStringLiteral("между «одинаково» и «немного важнее»"),
            QStringLiteral("немного важнее"),
            QStringLiteral("между «немного» и «существенно важнее»"),
            QStringLiteral("существенно важнее"),
            QStringLiteral("между «существенно» и «значительно важнее»"),
            QStringLiteral("значительно важнее"),
            QStringLiteral("между «значительно» и «абсолютно важнее»"),
            QStringLiteral("абсолютно важнее")};
}

// Finds the step from 1 to 9 for a judgement or its reciprocal: both 7 and 1/7 give 7. Which side
// is ahead is lost, so callers look at the value again.
std::optional<int> ScaleStep(double value)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(value > 0) || !std::isfinite(value))
        return std::nullopt;
    const double k = value >= 1 ? value : 1 / value;
    const double whole = std::round(k);
    // The tolerance lets a reciprocal that was rounded as a double still find its step. A value of
    // 2.5 rounds to 3, is off by 0.5 and has no step.
    if (whole < 1 || whole > 9 || std::fabs(k - whole) > 1e-9 * whole)
        return std::nullopt;
    return int(whole);
}

// Names the more important side first: 1/3 puts the column before the row with "немного важнее". A
// value off the scale is given as a ratio, so 0.4 says that the column is 2.5 times as important.
// The value must be positive for this to make sense.
QString VerbalJudgement(double value, const QString& row, const QString& column, QChar separator)
{
    const auto quoted = [](const QString& name) { return QStringLiteral("«%1»").arg(name); };
    const bool rowAhead = value >= 1;
    const QString first = quoted(rowAhead ? row : column);
    const QString second = quoted(rowAhead ? column : row);
    const std::optional<int> step = ScaleStep(value);
    // Uses the arguments in their own order, because a value a hair below 1 is still step 1 while
    // first and second are already swapped.
    if (step == 1)
        return QStringLiteral("%1 и %2 одинаково важны").arg(quoted(row), quoted(column));
    if (step)
        return QStringLiteral("%1 %2 %3").arg(first, VerbalSteps().at(*step - 1), second);
    const double times = rowAhead ? value : 1 / value;
    return QStringLiteral("%1 важнее %2 в %3 раза")
        .arg(first, second, QString::number(times, 'g', 6).replace(QLatin1Char('.'), separator));
}

// Seventeen values in falling order: 9 down to 2, then 1, then 1/2 down to 1/9.
std::vector<double> PairScale()
{
    std::vector<double> scale;
    for (int k = 9; k >= 2; --k)
        scale.push_back(k);
    scale.push_back(1);
    for (int k = 2; k <= 9; ++k)
        scale.push_back(1.0 / k);
    return scale;
}

std::optional<int> PairScalePosition(double value)
{
    const std::optional<int> step = ScaleStep(value);
    if (!step)
        return std::nullopt;
    // Follows the order of PairScale, with 1 in the middle: 3 lies two places before the middle
    // and 1/3 two places after it.
    return value >= 1 ? PairScaleMiddle + 1 - *step : PairScaleMiddle - 1 + *step;
}

} // namespace kelm
