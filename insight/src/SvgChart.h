// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace kelm
{

/// Text as HTML and SVG hold it: &, <, >, " and ' escaped.
QString HtmlEscaped(const QString& text);

/// A horizontal bar chart as an inline SVG element: one bar per label, its length the value
/// against the largest, the value written after it with four decimals and the separator.
/// Drawn by hand, so that it needs no widgets and prints as sharp as the text.
QString SvgBarChart(const QString& title, const QStringList& labels,
                    const std::vector<long double>& values, QChar separator);

} // namespace kelm
