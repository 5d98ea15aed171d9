// SPDX-License-Identifier: MIT
#pragma once

#include "ToolsMenu.h"

#include <QString>

#include <string>

class QWidget;

namespace kelm
{

/// Asks where a tool window's JSON or CSV goes, proposing the exports' folder and a name from
/// the source (stem and suffix), writes it and says so in the window: the one way the tool
/// windows save their tables.
void ExportTable(QWidget& window, const TToolsMenu::TDialogRunner& runDialog, bool json,
                 const QString& stem, const std::string& text);

} // namespace kelm
