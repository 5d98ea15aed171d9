// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/analysis/Priorities.h"
#include "kelm/analysis/Types.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/MatrixAnalysis.h"

#include <QChar>
#include <QString>

namespace kelm
{

/// Raises "Judgement (i, j) is not positive" (1-based) for the first completed cell, row by
/// row, that is not above 0: ratios, logarithms and roots of the decision-support figures
/// need positive judgements, while the file format lets negative values through.
void RequirePositive(const TReal2DArray& matrix, int order);

/// LoadMatrix with every cell checked by RequirePositive before the analysis.
TMatrixDocument LoadPositiveMatrix(const QString& path, const TNumberStyle& style,
                                   const EigenSolver& solver = AlglibEigenSolver);

/// LoadHierarchy with every matrix checked by RequirePositive as the command reaches it.
THierarchy LoadPositiveHierarchy(const QString& path, const TNumberStyle& style,
                                 const EigenSolver& solver = AlglibEigenSolver);

} // namespace kelm
