// SPDX-License-Identifier: MIT
#include "ReportWriter.h"

#include "kelm/model/NumberFormat.h"

namespace kelm
{

namespace
{

// Formats report numbers with the decimal separator held in the writer's style. Both FixedLine
// overloads go through one template, so double and long double values get the same width of 7 and
// 3 decimals, and ColumnLine builds a matrix column from cells of that same format.
template <typename Values> QString JoinFixed(const Values& values, QChar separator)
{
    QString line;
    // Seven characters a value is a starting size, not a limit: a number wider than its field
    // makes the string grow.
    line.reserve(static_cast<qsizetype>(values.size()) * 7);
    for (const auto value : values)
        AppendFixed(line, value, 7, 3, separator);
    return line;
}

} // namespace

QString TReportWriter::Fixed(long double value, int width, int decimals) const
{
    return FormatFixed(value, width, decimals, style_.Separator);
}

void TReportWriter::AppendFixed(QString& line, long double value, int width, int decimals) const
{
    kelm::AppendFixed(line, value, width, decimals, style_.Separator);
}

QString TReportWriter::FixedLine(const std::vector<double>& values) const
{
    return JoinFixed(values, style_.Separator);
}

QString TReportWriter::FixedLine(const std::vector<long double>& values) const
{
    return JoinFixed(values, style_.Separator);
}

QString TReportWriter::ColumnLine(const TReal2DArray& matrix, int column) const
{
    QString line;
    line.reserve(static_cast<qsizetype>(matrix.size()) * 7);
    for (const auto& row : matrix)
        kelm::AppendFixed(line, row[static_cast<size_t>(column)], 7, 3, style_.Separator);
    return line;
}

} // namespace kelm
