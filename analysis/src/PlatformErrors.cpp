// SPDX-License-Identifier: MIT
#include "kelm/analysis/PlatformErrors.h"

namespace kelm
{

// Turns a PlatformError code into its message text and into an exception. Raise picks the
// exception type from the code and takes the wording from MessageOf, so both describe an error in
// the same words.
const char* MessageOf(PlatformError error)
{
    switch (error) {
    case PlatformError::RangeCheck:
        return "Range check error";
    case PlatformError::OutOfMemory:
        return "Out of memory";
    case PlatformError::DivisionByZero:
        return "Floating point division by zero";
    case PlatformError::InvalidOperation:
        return "Invalid floating point operation";
    case PlatformError::Overflow:
        return "Floating point overflow";
    }
    return "Range check error";
}

// Does not return: the three floating point codes leave as ArithmeticError, the others break out
// of the switch to the std::runtime_error at the end.
void Raise(PlatformError error)
{
    switch (error) {
    case PlatformError::DivisionByZero:
    case PlatformError::InvalidOperation:
    case PlatformError::Overflow:
        throw ArithmeticError(MessageOf(error));
    case PlatformError::RangeCheck:
    case PlatformError::OutOfMemory:
        break;
    }
    throw std::runtime_error(MessageOf(error));
}

} // namespace kelm
