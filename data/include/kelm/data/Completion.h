// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/IncompleteMatrix.h"
#include "kelm/analysis/Types.h"

namespace kelm
{

/// Completes a judgement matrix in place by the reciprocal rules of the matrix files: a cell
/// v < 1 on or above the diagonal stands for the judgement 1/(10 v) with 10 v in its partner;
/// an empty (0) lower cell becomes the reciprocal of its upper partner. A zero on or above
/// the diagonal raises "Floating point division by zero".
void CompleteJudgementMatrix(TReal2DArray& JudgementMatrix, int MatrixOrder);

/// CompleteJudgementMatrix for a matrix read with missing judgements accepted: a pair whose
/// upper cell is MissingJudgement (its lower partner 0 or MissingJudgement) is missing, both
/// cells set to 0 and false in the mask returned; a MissingJudgement in a lower cell below a
/// known judgement completes as an empty one. A missing judgement on the diagonal, or above
/// a lower cell that holds a value, raises "'    ?' is not a valid floating point value".
TJudgementMask CompleteIncompleteMatrix(TReal2DArray& JudgementMatrix, int MatrixOrder);

} // namespace kelm
