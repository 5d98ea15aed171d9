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

/// Raises ImplausibleFigures where matrix (of the order) is positive and reciprocal with a
/// unit diagonal (every a_ij * a_ji within 1e-9 of 1) and yet lambdaMax is below
/// order * (1 - PlausibleSlack) or a priority is not positive. Any other matrix passes: it
/// promises neither.
void CheckPlausible(const TReal2DArray& matrix, int order, long double lambdaMax,
                    const std::vector<long double>& priorities);

} // namespace kelm
