// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

namespace kelm
{

/// Figures of the insight layer that agree within 1e-9 relative are one figure split by
/// rounding alone (the three deviations of any order-3 matrix, the lambda' = 3 of every
/// revision to a consistent matrix, the mirror reversals of two criteria): they tie, and a
/// tie keeps the earlier row.
inline bool Ties(long double a, long double b)
{
    return std::fabs(a - b) <= 1e-9L * std::fmax(std::fabs(a), std::fabs(b));
}

/// Whether a is below b by more than a tie.
inline bool ClearlyBelow(long double a, long double b)
{
    return a < b && !Ties(a, b);
}

} // namespace kelm
