// SPDX-License-Identifier: MIT
#pragma once

// Lines that the single-matrix report and the hierarchy synthesis write alike.

#include "kelm/analysis/MyResource.h"
#include "kelm/analysis/Priorities.h"
#include "kelm/analysis/Types.h"
#include "kelm/reports/Host.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kelm
{

/// "O." and the 1-based item number, with a Latin O.
QString ItemLabel(int number);

/// The values, each "%7.3f", on one line.
QString FixedLine(const std::vector<double>& values, QChar separator);
QString FixedLine(const std::vector<long double>& values, QChar separator);
/// Column j of a matrix, rows 0 to the last, each "%7.3f".
QString ColumnLine(const TReal2DArray& matrix, int column, QChar separator);
/// The labels O.1 to O.count, each "%7s".
QString LabelLine(int count);

/// "[Сортированный вектор приоритетов]", the rank header and the labels and values of the
/// sorted items read from the last to the first (the highest value first).
void WriteRanking(const TRankItems& sorted, IHost& host, QChar separator);

/// The lines of one converged eigen analysis. Every level writes lambda max, the priorities
/// and, below order 16, the consistency ratio; Detailed adds the eigenvalues, the
/// eigenvectors, the principal vector as delivered and the consistency index. withLabels
/// puts the item labels above the priorities.
void WriteAnalysisLines(const TAnalysisState& state, const TPriorityResult& result, bool detailed,
                        bool withLabels, IHost& host, QChar separator);

/// "%2d. %s" for the names names[first] to names[first + count - 1], numbered from 1.
void WriteNameList(const QStringList& names, int first, int count, IHost& host);

} // namespace kelm
