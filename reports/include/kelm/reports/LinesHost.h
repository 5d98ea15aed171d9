// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/reports/Host.h"

#include <QStringList>

#include <optional>

namespace kelm
{

/// A host without a window: the results pane is a list of lines, the open dialog answers
/// from a queue (then, if set, with one repeated answer), and the caption, the Save item, the busy
/// cursor and the update bracket are recorded. kelm-cli, the decision-support layer, the tests, the
/// fuzzers and the benchmarks run the commands through it.
class LinesHost : public IHost
{
public:
    /// Answers of the open dialog, in order; a null QString cancels. With no answer left
    /// the dialog is cancelled.
    QStringList DialogAnswers;
    /// The dialog's answer once DialogAnswers is used up, for a host that runs a command
    /// over and over; unset, the dialog is then cancelled.
    std::optional<QString> RepeatedAnswer;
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

    /// The open dialog's answer for a path given on a command line: the absolute path, and
    /// for a hierarchy a folder with its trailing separator (a folder stands for any file
    /// in it). A hierarchy path at which nothing exists raises "Cannot open file <path>".
    static QString AnswerFor(const QString& path, bool hierarchy);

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

} // namespace kelm
