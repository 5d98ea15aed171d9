// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/PlatformErrors.h"

#include <cmath>

// Inline: the completion, the analyses and the writers check hundreds of values a matrix.

namespace kelm
{

/// a / b in extended precision; 0/0 and inf/inf raise InvalidOperation, x/0 DivisionByZero,
/// a finite quotient beyond the extended range Overflow; a NaN operand gives NaN.
inline long double Divide(long double a, long double b)
{
    if (std::isnan(a) || std::isnan(b))
        return a / b;
    if (b == 0) {
        if (a == 0)
            Raise(PlatformError::InvalidOperation);
        Raise(PlatformError::DivisionByZero);
    }
    if (std::isinf(a) && std::isinf(b))
        Raise(PlatformError::InvalidOperation);
    const long double q = a / b;
    if (std::isinf(q) && std::isfinite(a))
        Raise(PlatformError::Overflow);
    return q;
}

/// v itself when it is finite; an infinity raises Overflow and a NaN InvalidOperation, as
/// the operation that made them would have trapped.
inline long double Finite(long double v)
{
    if (std::isnan(v))
        Raise(PlatformError::InvalidOperation);
    if (std::isinf(v))
        Raise(PlatformError::Overflow);
    return v;
}

/// The double nearest to v; a finite v beyond the double range raises Overflow.
inline double ToDouble(long double v)
{
    const double d = static_cast<double>(v);
    if (std::isinf(d) && std::isfinite(v))
        Raise(PlatformError::Overflow);
    return d;
}

} // namespace kelm
