// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

namespace kelm
{

/// The run-time errors that every layer raises with the platform's own words: a bad index
/// or size, memory running out, and the floating-point faults.
enum class PlatformError {
    RangeCheck,       ///< "Range check error"
    OutOfMemory,      ///< "Out of memory"
    DivisionByZero,   ///< "Floating point division by zero"
    InvalidOperation, ///< "Invalid floating point operation"
    Overflow,         ///< "Floating point overflow"
};

/// A floating-point fault. Extended-precision arithmetic never traps on this platform, so
/// the divisions and conversions that can fail check their operands and raise this error,
/// wherever they happen (reading a field, an analysis, a writer of results).
class ArithmeticError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The words the user sees for error.
const char* MessageOf(PlatformError error);

/// Raises error with its words: the floating-point faults as ArithmeticError, the others as
/// std::runtime_error.
[[noreturn]] void Raise(PlatformError error);

} // namespace kelm
