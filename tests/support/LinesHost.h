// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"
#include "kelm/reports/CommandState.h"
#include "kelm/reports/Host.h"

#include <QStringList>

#include <optional>

namespace kelm
{

/// A window without a window, for the tests: the results pane is a list of lines, the open
/// dialog answers from a queue (then, if set, with one repeated answer), and the caption, the
/// Save item, the busy cursor and the update bracket are recorded. RunMatrix and
/// RunHierarchy take the steps of the window's menu items: before the dialog, the dialog,
/// then the command with its answer.
class LinesHost : public IHost
{
public:
    /// Answers of the open dialog, in order; a null QString cancels. With no answer left
    /// the dialog is cancelled.
    QStringList DialogAnswers;
    /// The dialog's answer once DialogAnswers is used up, for a host that runs a command
    /// over and over; unset, the dialog is then cancelled.
    std::optional<QString> RepeatedAnswer;
    /// The program's folder, with its trailing separator.
    QString Folder;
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

    LinesHost() = default;
    /// A host whose open dialog answers once with dialogAnswer, in the folder of the
    /// running program.
    LinesHost(const QString& dialogAnswer, QChar decimalSeparator);

    TNumberStyle Style() const { return TNumberStyle(Separator); }

    /// The open dialog: the next answer.
    std::optional<QString> ChooseMatrixFile(const QString& title, const QString& initialFolder);
    /// Matrix > Summary or Detailed (as state.DetailedReport says) and Hierarchy > Summary or
    /// Detailed, as the window runs them.
    void RunMatrix(TCommandState& state);
    void RunHierarchy(TCommandState& state);

    void SetBusy(bool busy) override;
    void SetCaption(const QString& caption) override { Caption = caption; }
    void EnableSave() override { SaveEnabled = true; }
    void ClearPane() override;
    void AppendLine(const QString& line) override { Pane.append(line); }
    void BeginUpdate() override;
    void EndUpdate() override;
};

} // namespace kelm
