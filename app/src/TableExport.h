// SPDX-License-Identifier: MIT
#pragma once

#include "ToolsMenu.h"

#include "kelm/app/SaveFolders.h"

#include <QByteArray>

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
/// The same for a file of any kind (the HTML report): title of the dialog, its filter and the
/// suffix of the name proposed.
void ExportFile(QWidget& window, const TToolsMenu::TDialogRunner& runDialog, TSaveKind kind,
                const QString& title, const QString& filter, const QString& suffix,
                const QString& stem, const QByteArray& bytes);

} // namespace kelm
