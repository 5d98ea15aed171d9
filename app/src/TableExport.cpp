// SPDX-License-Identifier: MIT
#include "TableExport.h"

#include "kelm/app/SaveFolders.h"
#include "kelm/data/FileWriter.h"

#include <QFileDialog>

namespace kelm
{

// Asks for a target file and writes ready-made bytes to it. ExportTable only picks the JSON or CSV
// wording and passes the text on to ExportFile, which runs the dialog, saves, remembers the place
// and tells the user.
void ExportTable(QWidget& window, const TToolsMenu::TDialogRunner& runDialog, bool json,
                 const QString& stem, const std::string& text)
{
    ExportFile(window, runDialog, TSaveKind::Export,
               json ? QStringLiteral("Экспорт JSON") : QStringLiteral("Экспорт CSV"),
               json ? QStringLiteral("JSON (*.json)") : QStringLiteral("CSV (*.csv)"),
               json ? QStringLiteral("json") : QStringLiteral("csv"), stem,
               QByteArray::fromStdString(text));
}

void ExportFile(QWidget& window, const TToolsMenu::TDialogRunner& runDialog, TSaveKind kind,
                const QString& title, const QString& filter, const QString& suffix,
                const QString& stem, const QByteArray& bytes)
{
    QFileDialog dialog(&window, title);
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // Qt adds this suffix to a name typed without one.
    dialog.setDefaultSuffix(suffix);
    dialog.setDirectory(ProposedFolder(kind));
    dialog.selectFile(stem + QLatin1Char('.') + suffix);
    // No target means that the dialog gave no file: nothing is written or remembered.
    const std::optional<QString> target = runDialog(dialog);
    if (!target)
        return;
    // Saving comes first, so the place is remembered and the message shown only once SaveBytes has
    // returned.
    SaveBytes(*target, bytes);
    RememberSaved(kind, *target);
    TellWritten(window, *target);
}

} // namespace kelm
