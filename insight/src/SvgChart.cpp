// SPDX-License-Identifier: MIT
#include "SvgChart.h"

#include "kelm/model/NumberFormat.h"

#include <algorithm>

namespace kelm
{

// toHtmlEscaped leaves the apostrophe alone, so it is replaced here. This has to come second: done
// first, the ampersand of the new entity would itself be escaped.
QString HtmlEscaped(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    return escaped.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

// The number of bars follows the values; a value without a label gets an empty one.
QString SvgBarChart(const QString& title, const QStringList& labels,
                    const std::vector<long double>& values, QChar separator)
{
    constexpr int LabelWidth = 230, BarWidth = 360, ValueWidth = 70, Row = 24, Top = 30;
    // The width is always 660; three values give a height of 30 + 72 + 8 = 110.
    const int width = LabelWidth + BarWidth + ValueWidth;
    const int height = Top + Row * int(values.size()) + 8;
    // Starting from 0 means that values with nothing positive among them leave it at 0, which the
    // division below tests for.
    long double largest = 0;
    for (const long double v : values)
        largest = std::max(largest, v);
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" "
                                 "role=\"img\" viewBox=\"0 0 %1 %2\" width=\"%1\" height=\"%2\">")
                      .arg(width)
                      .arg(height);
    svg += QStringLiteral("<title>%1</title>").arg(HtmlEscaped(title));
    svg += QStringLiteral("<text x=\"0\" y=\"18\" class=\"chart-title\">%1</text>")
               .arg(HtmlEscaped(title));
    for (size_t i = 0; i < values.size(); ++i) {
        const int y = Top + Row * int(i);
        // Values 0.5 and 0.25 give bars of 360 and 180.
        const double length = largest > 0 ? double(values[i] / largest) * BarWidth : 0;
        // The label is the last argument filled in, so a percent sign with a digit inside it is
        // not taken for a placeholder.
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\">%3</text>")
                   .arg(LabelWidth - 8)
                   .arg(y + 16)
                   .arg(HtmlEscaped(labels.value(qsizetype(i))));
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" class=\"bar\"/>")
                   .arg(LabelWidth)
                   .arg(y + 3)
                   .arg(length, 0, 'f', 1)
                   .arg(Row - 6);
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>")
                   .arg(LabelWidth + length + 6, 0, 'f', 1)
                   .arg(y + 16)
                   .arg(FormatFixed(values[i], 0, 4, separator));
    }
    return svg + QStringLiteral("</svg>");
}

} // namespace kelm
