// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberFormat.h"

#include <QChar>
#include <QString>

namespace kelm
{

/// How numbers read and print for one user: the decimal separator of the matrix fields and
/// of every report figure, with the report formatter bound to it. One value is made per
/// front end (from the user's settings or a command-line option) and passed down.
struct TNumberStyle {
    QChar Separator = QLatin1Char('.');

    TNumberStyle() = default;
    /// A separator alone makes a style, so that a caller holding one passes it where a
    /// style is taken.
    TNumberStyle(QChar separator) : Separator(separator) {}
    TNumberStyle(QLatin1Char separator) : Separator(separator) {}
    TNumberStyle(char separator) : Separator(QLatin1Char(separator)) {}

    /// The style of the user's regional settings.
    static TNumberStyle System();

    /// The Windows-1251 byte the matrix reader takes for the separator.
    char SeparatorByte() const;

    /// value as "%width.decimals f" with the separator (see FormatFixed).
    QString Fixed(long double value, int width, int decimals) const
    {
        return FormatFixed(value, width, decimals, Separator);
    }

    friend bool operator==(const TNumberStyle&, const TNumberStyle&) = default;
};

} // namespace kelm
