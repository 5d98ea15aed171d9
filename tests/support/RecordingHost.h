// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/reports/Host.h"

#include <QStringList>

namespace kelm::test
{

/// A headless host that records what a command does to the window.
class RecordingHost : public IHost
{
public:
    /// Answers of the open dialog, in order; a null QString cancels. With no answer left
    /// the dialog is cancelled.
    QStringList DialogAnswers;
    QString Folder = QStringLiteral("/opt/kelm/");
    QChar Separator = QLatin1Char('.');

    QStringList Pane;
    QString Caption = QStringLiteral("KELM.AHP - Метод анализа иерархий");
    bool SaveEnabled = false;
    QString LastDialogTitle;
    QString LastDialogFolder;
    int DialogCount = 0;
    int BusyDepth = 0;
    int BusyCount = 0; ///< how often the busy cursor was shown
    int UpdateDepth = 0;
    int UpdateCount = 0; ///< how often an update bracket was opened
    int ClearCount = 0;

    std::optional<QString> ChooseMatrixFile(const QString& title,
                                            const QString& initialFolder) override;
    QString ProgramFolder() const override { return Folder; }
    QChar DecimalSeparator() const override { return Separator; }
    void SetBusy(bool busy) override;
    void SetCaption(const QString& caption) override { Caption = caption; }
    void EnableSave() override { SaveEnabled = true; }
    void ClearPane() override;
    void AppendLine(const QString& line) override { Pane.append(line); }
    void BeginUpdate() override;
    void EndUpdate() override;
};

} // namespace kelm::test
