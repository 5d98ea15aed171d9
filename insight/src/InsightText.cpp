// SPDX-License-Identifier: MIT
#include "kelm/insight/InsightText.h"

#include "kelm/reports/NumberFormat.h"

namespace kelm
{

QString InsightLabel(ItemKind kind, int number)
{
    return (kind == ItemKind::Criterion ? QStringLiteral("K.") : QStringLiteral("O.")) +
           QString::number(number);
}

QString RankList(ItemKind kind, const std::vector<int>& ranking)
{
    QString text;
    for (const int item : ranking) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += InsightLabel(kind, item);
    }
    return text;
}

QString FixedOrDash(std::optional<long double> value, int width, int decimals, QChar separator)
{
    if (!value)
        return PadLeft(QStringLiteral("-"), width);
    return FormatFixed(*value, width, decimals, separator);
}

QString PadRight(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

} // namespace kelm
