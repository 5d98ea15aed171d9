// SPDX-License-Identifier: MIT
#pragma once

// Lines that the single-matrix report and the hierarchy synthesis write alike.

#include "ReportWriter.h"
#include "kelm/analysis/MyResource.h"
#include "kelm/analysis/Priorities.h"
#include "kelm/analysis/Types.h"
#include "kelm/model/Loading.h"
#include "kelm/model/MatrixModel.h"
#include "kelm/reports/CommandState.h"

#include <stdexcept>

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
void WriteAnalysisLines(const TMatrixAnalysis& analysis, bool detailed, bool withLabels,
                        const TReportWriter& out);

/// "%2d. %s" for the names names[first] to names[first + count - 1], numbered from 1.
void WriteNameList(const QStringList& names, int first, int count, const TReportWriter& out);

/// The commands' parts through one writer; the parts of the same name in Commands.h make a
/// writer of the host and style they are given.
void AnalyseHierarchyMatrix(TCommandState& state, const TReportWriter& out, int position,
                            const TMatrixAnalysis& analysis);
void WriteHierarchySynthesis(TCommandState& state, const TReportWriter& out);

/// Raises the error that stopped a load: where the values end, the report ends too.
template <typename T> [[noreturn]] void RaiseStopped(const TLoaded<T>& loaded);

/// The eigen arrays of the state as ComputePriorities leaves them, from an analysis.
void KeepEigenArrays(TAnalysisState& state, const TMatrixAnalysis& analysis);

template <typename T> void RaiseStopped(const TLoaded<T>& loaded)
{
    if (loaded.Error)
        loaded.Error->Raise();
    throw std::logic_error("a load stopped without an error");
}

} // namespace kelm
