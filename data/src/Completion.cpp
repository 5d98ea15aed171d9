// SPDX-License-Identifier: MIT
#include "kelm/data/Completion.h"

#include "kelm/analysis/Arithmetic.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace kelm
{

void CompleteJudgementMatrix(TReal2DArray& JudgementMatrix, int MatrixOrder)
{
    const std::size_t n = MatrixOrder > 0 ? static_cast<std::size_t>(MatrixOrder) : 0;
    if (JudgementMatrix.size() < n)
        Raise(PlatformError::RangeCheck);
    for (std::size_t i = 0; i < n; ++i)
        if (JudgementMatrix[i].size() < n)
            Raise(PlatformError::RangeCheck);

    auto& m = JudgementMatrix;
    // A fraction x on or above the diagonal is the judgement 1/(10 x): 10 x goes to the
    // partner and its reciprocal to the cell itself (on the diagonal both land in one cell).
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j < n; ++j) {
            const double x = m[i][j];
            if (!(x >= 1)) {
                m[j][i] = ToDouble(static_cast<long double>(x) * 10);
                m[i][j] = ToDouble(Divide(1, m[j][i]));
            }
        }
    // An empty lower cell takes the reciprocal of its upper partner.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j < n; ++j)
            if (m[j][i] == 0)
                m[j][i] = ToDouble(Divide(1, m[i][j]));
}

TJudgementMask CompleteIncompleteMatrix(TReal2DArray& JudgementMatrix, int MatrixOrder)
{
    const std::size_t n = MatrixOrder > 0 ? static_cast<std::size_t>(MatrixOrder) : 0;
    if (JudgementMatrix.size() < n)
        Raise(PlatformError::RangeCheck);
    for (std::size_t i = 0; i < n; ++i)
        if (JudgementMatrix[i].size() < n)
            Raise(PlatformError::RangeCheck);

    auto& m = JudgementMatrix;
    TJudgementMask known = FullMask(MatrixOrder);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j < n; ++j) {
            const bool upperMissing = std::isnan(m[i][j]);
            if (upperMissing && (i == j || !(std::isnan(m[j][i]) || m[j][i] == 0)))
                throw std::runtime_error("'    ?' is not a valid floating point value");
            if (upperMissing) {
                known[i][j] = known[j][i] = false;
                // Placeholders that the usual completion leaves alone.
                m[i][j] = m[j][i] = 1;
            } else if (std::isnan(m[j][i])) {
                m[j][i] = 0;
            }
        }
    CompleteJudgementMatrix(m, MatrixOrder);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (!known[i][j])
                m[i][j] = 0;
    return known;
}

} // namespace kelm
