// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/analysis/Priorities.h"
#include "kelm/analysis/Types.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/MatrixAnalysis.h"

#include <QChar>
#include <QString>

#include <exception>
#include <optional>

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

/// A hierarchy read for both rules: what LoadHierarchy makes of its files (any judgement,
/// missing ones completed by missing), and what LoadPositiveHierarchy would make of the same
/// files. Files that load are read once; after an error (perhaps a missing judgement, which
/// only the first refuses) they are read again by LoadHierarchy's rules.
struct THierarchyLoads {
    /// LoadHierarchy's value, or its error.
    std::optional<THierarchy> Hierarchy;
    std::exception_ptr Error;
    /// LoadPositiveHierarchy's error; without one, its value is Hierarchy.
    std::exception_ptr PositiveError;
};
THierarchyLoads LoadHierarchyBothWays(const QString& path, const TNumberStyle& style,
                                      TMissingMethod missing);

} // namespace kelm
