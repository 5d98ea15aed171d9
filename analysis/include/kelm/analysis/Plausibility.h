// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/PlatformErrors.h"
#include "kelm/analysis/Types.h"

#include <string>
#include <vector>

namespace kelm
{

/// Figures that the matrix they came from cannot have. A positive reciprocal matrix with a
/// unit diagonal has lambda max >= n and a positive principal vector; judgements far
/// apart (1e9 and beyond) take the decomposition beyond what double precision resolves,
/// and it hands back a lambda max below n or a priority of 0 or less without a word.
///
/// It is the analysis's "Invalid floating point operation" (what() says just that, as the
/// specified commands show it); Explanation() says what could not be and which judgements
/// caused it, for the front ends that tell more.
class ImplausibleFigures : public ArithmeticError
{
public:
    ImplausibleFigures(int order, long double lambdaMax, int item, long double priority,
                       double smallest, double largest);

    int Order;
    long double LambdaMax;
    /// The first item (from 1) whose priority is not positive; 0 where every one is.
    int Item;
    long double Priority;
    /// The smallest and the largest judgement of the matrix.
    double Smallest;
    double Largest;

    /// "lambda max 1.9999999999999996 is below the order 3 ...; the judgements range from
    /// 1e-300 to 1e+300, beyond the precision of the analysis".
    std::string Explanation() const;
};

/// Relative slack below n that rounding may leave in lambda max.
inline constexpr long double PlausibleSlack = 1e-9L;

/// Whether every a_ii is 1 and every a_ij a_ji is within 1e-9 of 1: a matrix as completion
/// leaves it, whose lower cells are the reciprocals of the upper ones rounded to doubles.
bool IsReciprocal(const TReal2DArray& matrix, int order);

/// lambda as the figure of the principal eigenvalue of matrix, or of the estimate
/// mean_i (A w)_i / w_i of it for a positive w: n where the matrix is positive and reciprocal
/// and lambda lies below n by no more than PlausibleSlack (relative), lambda otherwise.
/// For such a matrix that mean is n + sum_{i<j} (a_ij w_j / w_i + a_ji w_i / w_j) / n, at
/// least n, and n for the principal root only when the matrix is consistent (Saaty;
/// Perron-Frobenius); the 1e-9 of IsReciprocal lowers the bound by (n - 1) 1e-9 at most. A
/// decomposition of a consistent matrix comes back a few ulps below n, which would make CI and
/// CR negative: figures that cannot be. A figure further below is left for CheckPlausible,
/// and a matrix that is not reciprocal keeps its lambda, below n as it may rightly be.
long double AtLeastOrder(long double lambda, const TReal2DArray& matrix, int order);

/// Raises ImplausibleFigures where matrix (of the order) is positive and reciprocal with a
/// unit diagonal (every a_ij * a_ji within 1e-9 of 1) and yet lambdaMax is below
/// order * (1 - PlausibleSlack) or a priority is not positive. Any other matrix passes: it
/// promises neither.
void CheckPlausible(const TReal2DArray& matrix, int order, long double lambdaMax,
                    const std::vector<long double>& priorities);

} // namespace kelm
