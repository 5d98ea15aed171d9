// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/PlatformErrors.h"

namespace kelm
{

/// a / b in extended precision; 0/0 and inf/inf raise InvalidOperation, x/0 DivisionByZero,
/// a finite quotient beyond the extended range Overflow; a NaN operand gives NaN.
long double Divide(long double a, long double b);

/// v itself when it is finite; an infinity raises Overflow and a NaN InvalidOperation, as
/// the operation that made them would have trapped.
long double Finite(long double v);

/// The double nearest to v; a finite v beyond the double range raises Overflow.
double ToDouble(long double v);

} // namespace kelm
