// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/Types.h"
#include "kelm/model/NumberStyle.h"
#include "kelm/reports/Host.h"

#include <QString>

#include <vector>

namespace kelm
{

/// What the report code writes through: the host's pane, with the number style of the
/// command.
class TReportWriter
{
public:
    TReportWriter(IHost& host, const TNumberStyle& style) : host_(host), style_(style) {}

    IHost& Host() const { return host_; }
    const TNumberStyle& Style() const { return style_; }

    /// Appends a line to the pane.
    void Line(const QString& line) const { host_.AppendLine(line); }

    /// value as "%width.decimals f" with the separator (see FormatFixed).
    QString Fixed(long double value, int width, int decimals) const;
    /// The same appended to line.
    void AppendFixed(QString& line, long double value, int width, int decimals) const;
    /// The values, each "%7.3f", on one line.
    QString FixedLine(const std::vector<double>& values) const;
    QString FixedLine(const std::vector<long double>& values) const;
    /// Column j of a matrix, rows 0 to the last, each "%7.3f".
    QString ColumnLine(const TReal2DArray& matrix, int column) const;

private:
    IHost& host_;
    TNumberStyle style_;
};

} // namespace kelm
