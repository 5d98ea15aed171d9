// SPDX-License-Identifier: MIT
#include "kelm/analysis/Arithmetic.h"

#include <cmath>

namespace kelm
{

long double Divide(long double a, long double b)
{
    // NaN is tested first: with b zero, a NaN would otherwise be reported as a division by zero.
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
    // Only a finite dividend counts as overflow; an infinite one over a finite b rightly stays
    // infinite.
    if (std::isinf(q) && std::isfinite(a))
        Raise(PlatformError::Overflow);
    return q;
}

long double Finite(long double v)
{
    if (std::isnan(v))
        Raise(PlatformError::InvalidOperation);
    if (std::isinf(v))
        Raise(PlatformError::Overflow);
    return v;
}

double ToDouble(long double v)
{
    const double d = static_cast<double>(v);
    // Infinities and NaN pass through unchanged; a finite 1e400 in extended precision raises.
    if (std::isinf(d) && std::isfinite(v))
        Raise(PlatformError::Overflow);
    return d;
}

} // namespace kelm
