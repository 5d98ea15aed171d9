// SPDX-License-Identifier: MIT
#include "LinesHost.h"

#include "kelm/reports/Commands.h"

#include <QCoreApplication>

namespace kelm
{

// Takes the window's place in tests: it answers the file dialog from a prepared list and records
// calls and report lines in fields a test can compare. Both Run methods begin the command, ask for
// a file and pass the answer on, cancelled or not. This constructor calls applicationDirPath, so a
// QCoreApplication must exist first.
LinesHost::LinesHost(const QString& dialogAnswer, QChar decimalSeparator)
    : DialogAnswers{dialogAnswer},
      Folder(QCoreApplication::applicationDirPath() + QLatin1Char('/')), Separator(decimalSeparator)
{
}

std::optional<QString> LinesHost::ChooseMatrixFile(const QString& title,
                                                   const QString& initialFolder)
{
    ++DialogCount;
    LastDialogTitle = title;
    LastDialogFolder = initialFolder;
    // Each dialog uses up one queued answer; RepeatedAnswer serves once the queue is empty.
    const QString answer = !DialogAnswers.isEmpty() ? DialogAnswers.takeFirst()
                           : RepeatedAnswer         ? *RepeatedAnswer
                                                    : QString();
    // Only a null string means cancelled; an empty, non-null one is passed on as a choice.
    if (answer.isNull())
        return std::nullopt;
    return answer;
}

void LinesHost::RunMatrix(TCommandState& state)
{
    const QString initialFolder = BeginOpenCommand(state, Folder);
    const std::optional<QString> chosen = ChooseMatrixFile(OpenDialogTitle(), initialFolder);
    mmOpenClick(state, *this, chosen, Style());
}

void LinesHost::RunHierarchy(TCommandState& state)
{
    const QString initialFolder = BeginOpenCommand(state, Folder);
    const std::optional<QString> chosen = ChooseMatrixFile(OpenDialogTitle(), initialFolder);
    mmGroupClick(state, *this, chosen, Style());
}

void LinesHost::SetBusy(bool busy)
{
    if (busy) {
        ++BusyDepth;
        ++BusyCount;
    } else {
        --BusyDepth;
    }
}

void LinesHost::ClearPane()
{
    ++ClearCount;
    Pane.clear();
}

void LinesHost::BeginUpdate()
{
    ++UpdateDepth;
    ++UpdateCount;
}

void LinesHost::EndUpdate()
{
    --UpdateDepth;
}

} // namespace kelm
