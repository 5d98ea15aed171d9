// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/Types.h"

namespace kelm
{

/// Completes a judgement matrix in place by the reciprocal rules of the matrix files: a cell
/// v < 1 on or above the diagonal stands for the judgement 1/(10 v) with 10 v in its partner;
/// an empty (0) lower cell becomes the reciprocal of its upper partner. A zero on or above
/// the diagonal raises "Floating point division by zero".
void CompleteJudgementMatrix(TReal2DArray& JudgementMatrix, int MatrixOrder);

} // namespace kelm
