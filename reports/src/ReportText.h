// SPDX-License-Identifier: MIT
#pragma once

// Lines that the single-matrix report and the hierarchy synthesis write alike.

#include "ReportWriter.h"
#include "kelm/analysis/MyResource.h"
#include "kelm/analysis/Priorities.h"
#include "kelm/analysis/Types.h"
#include "kelm/reports/CommandState.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kelm
{

/// "O." and the 1-based item number, with a Latin O.
QString ItemLabel(int number);

/// The labels O.1 to O.count, each "%7s".
QString LabelLine(int count);

/// "[Сортированный вектор приоритетов]", the rank header and the labels and values of the
/// sorted items read from the last to the first (the highest value first).
void WriteRanking(const TRankItems& sorted, const TReportWriter& out);

/// The lines of one converged eigen analysis. Every level writes lambda max, the priorities
/// and, below order 16, the consistency ratio; Detailed adds the eigenvalues, the
/// eigenvectors, the principal vector as delivered and the consistency index. withLabels
/// puts the item labels above the priorities.
void WriteAnalysisLines(const TAnalysisState& state, const TPriorityResult& result, bool detailed,
                        bool withLabels, const TReportWriter& out);

/// "%2d. %s" for the names names[first] to names[first + count - 1], numbered from 1.
void WriteNameList(const QStringList& names, int first, int count, const TReportWriter& out);

/// The commands' parts through one writer; the parts of the same name in Commands.h make a
/// writer of the host they are given.
void WriteMatrixAnalysis(TCommandState& state, const TReportWriter& out);
void AnalyseHierarchyMatrix(TCommandState& state, const TReportWriter& out, int position);
void WriteHierarchySynthesis(TCommandState& state, const TReportWriter& out);

} // namespace kelm
