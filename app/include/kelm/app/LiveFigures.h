// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/documents/JudgementMatrix.h"
#include "kelm/insight/Consistency.h"
#include "kelm/insight/Diagnosis.h"
#include "kelm/insight/MatrixAnalysis.h"

#include <QString>

#include <optional>

namespace kelm
{

/// What the editor shows beside the grid after every change, as the insight library
/// computes it.
struct TLiveFigures {
    /// The eigen analysis; none when it failed, with the message in Error.
    std::optional<TMatrixAnalysis> Analysis;
    QString Error;
    /// CR, GCI and the Alonso-Lamata test with their limits.
    TConsistency Consistency;
    /// The judgement of the largest deviation with its suggestion, when the matrix is not
    /// consistent (orders 3 and more; no revision effects, which cost a decomposition each).
    std::optional<TJudgementDiagnosis> Worst;
};

/// The figures of the matrix. Deviations below this count as consistent.
constexpr long double ConsistentDeviation = 1e-9L;
TLiveFigures ComputeLiveFigures(const TJudgementMatrix& matrix);

} // namespace kelm
