// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace kelm
{

/// An object's label as the ranking lines print it: "O." and its number, with a Latin O.
inline QString ObjectLabel(int number)
{
    return QStringLiteral("O.") + QString::number(number);
}

/// A criterion's label as the synthesis report heads its weights: "К." and its number,
/// with a Cyrillic К.
inline QString CriterionLabel(int number)
{
    return QStringLiteral("К.") + QString::number(number);
}

} // namespace kelm
