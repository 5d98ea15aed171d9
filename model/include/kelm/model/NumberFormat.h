// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QString>

namespace kelm
{

/// "%<width>.<decimals>f" of the reports: the value reduced to 18 significant digits, then
/// rounded at the printed precision with halves away from zero; the given decimal
/// separator; no minus sign on a value that prints as zero; right-aligned, never cut.
QString FormatFixed(long double value, int width, int decimals, QChar separator);
/// The same appended to line, without a string of its own in the usual case.
void AppendFixed(QString& line, long double value, int width, int decimals, QChar separator);

/// A whole number in extended precision as its exact decimal digits, unpadded (beyond 18
/// digits too: the 18-digit reduction belongs to the real formats only).
QString FormatWhole(long double whole);

/// The decimal separator of the user's regional settings (QLocale::system()); a point
/// where the locale names none.
QChar UserDecimalSeparator();

/// "%<width>s": text right-aligned in width, never cut.
QString PadLeft(const QString& text, int width);

/// "%<width>d".
QString FormatInt(long long value, int width);

} // namespace kelm
