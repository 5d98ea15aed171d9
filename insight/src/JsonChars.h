// SPDX-License-Identifier: MIT
#pragma once

// The characters of JSON values written straight into a buffer with room for them: what
// JsonWriter and JsonLine share.

#include "kelm/analysis/Arithmetic.h"
#include "kelm/analysis/PlatformErrors.h"

#include <QStringView>

#include <string_view>

namespace kelm::json
{

/// Room WriteShortest needs.
inline constexpr size_t NumberRoom = 32;
/// Room WriteString needs for a text of size code units (or bytes).
constexpr size_t StringRoom(size_t size)
{
    return 6 * size + 2;
}

/// The value, or the arithmetic error of its kind ("Invalid floating point operation" for
/// a NaN, "Floating point overflow" for an infinity or a long double beyond a double).
/// Inline: a line checks every one of its numbers.
inline double Finite(double value)
{
    // A double widens to long double exactly: the check is the analyses' own.
    return static_cast<double>(kelm::Finite(value));
}
inline double Finite(long double value)
{
    return ToDouble(kelm::Finite(value));
}

/// The shortest text that reads back as the same finite double, as std::to_chars writes
/// it, at out; returns its end.
char* WriteShortest(char* out, double value);

/// The UTF-8 text as a quoted JSON string at out; returns its end. Controls, '"', '\' and
/// DEL are escaped.
char* WriteString(char* out, std::string_view utf8);
/// The text as QString::toUtf8 converts it (a lone surrogate as U+FFFD), written as
/// WriteString(std::string_view) writes that.
char* WriteString(char* out, QStringView text);

} // namespace kelm::json
