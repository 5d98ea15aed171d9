// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace kelm
{

/// One CSV record after RFC 4180: the UTF-8 fields joined by ",", a field quoted (its quotes
/// doubled) where it holds a comma, a quote, CR or LF; ended by "\n".
std::string CsvRecord(const std::vector<std::string>& fields);

/// A text field as UTF-8.
std::string CsvText(const QString& text);

} // namespace kelm
