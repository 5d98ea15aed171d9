// SPDX-License-Identifier: MIT
#include "TableExport.h"

#include "kelm/app/SaveFolders.h"
#include "kelm/data/FileWriter.h"

#include <QFileDialog>

namespace kelm
{

void ExportTable(QWidget& window, const TToolsMenu::TDialogRunner& runDialog, bool json,
                 const QString& stem, const std::string& text)
{
    QFileDialog dialog(&window,
                       json ? QStringLiteral("Экспорт JSON") : QStringLiteral("Экспорт CSV"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(json ? QStringLiteral("JSON (*.json)") : QStringLiteral("CSV (*.csv)"));
    const QString suffix = json ? QStringLiteral("json") : QStringLiteral("csv");
    dialog.setDefaultSuffix(suffix);
    dialog.setDirectory(ProposedFolder(TSaveKind::Export));
    dialog.selectFile(stem + QLatin1Char('.') + suffix);
    const std::optional<QString> target = runDialog(dialog);
    if (!target)
        return;
    SaveBytes(*target, QByteArray::fromStdString(text));
    RememberSaved(TSaveKind::Export, *target);
    TellWritten(window, *target);
}

} // namespace kelm
