// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

namespace kelm
{

/// An arithmetic fault of the analyses. Extended-precision arithmetic never traps on this
/// platform, so the divisions and conversions that can fail check their operands and raise
/// this error with the message the user sees.
class ArithmeticError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";
/// The other runtime errors that every layer raises with the same words.
inline constexpr const char* kRangeCheckError = "Range check error";
inline constexpr const char* kOutOfMemory = "Out of memory";

/// a / b in extended precision; 0/0 and inf/inf raise kInvalidOperation, x/0 kDivisionByZero,
/// a finite quotient beyond the extended range kOverflow; a NaN operand gives NaN.
long double Divide(long double a, long double b);

/// The double nearest to v; a finite v beyond the double range raises kOverflow.
double ToDouble(long double v);

} // namespace kelm
