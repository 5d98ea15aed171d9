// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QVariant>

namespace kelm
{

/// The font role of a table cell: bold where the cell is highlighted, the view's own font
/// elsewhere.
inline QVariant HighlightFont(bool highlighted)
{
    if (!highlighted)
        return {};
    QFont font;
    font.setBold(true);
    return font;
}

} // namespace kelm
