// SPDX-License-Identifier: MIT
#include "RecordingHost.h"

namespace kelm::test
{

// Plays the window's part in memory: scripted answers are used up from the front, and counters
// keep what the command did.
std::optional<QString> RecordingHost::ChooseMatrixFile(const QString& title,
                                                       const QString& initialFolder)
{
    ++DialogCount;
    LastDialogTitle = title;
    LastDialogFolder = initialFolder;
    const QString answer = DialogAnswers.isEmpty() ? QString() : DialogAnswers.takeFirst();
    if (answer.isNull())
        return std::nullopt;
    return answer;
}

void RecordingHost::SetBusy(bool busy)
{
    // Depth returns to 0 when calls are balanced; the count only grows, so a test can tell "never
    // shown" from "shown and hidden".
    if (busy) {
        ++BusyDepth;
        ++BusyCount;
    } else {
        --BusyDepth;
    }
}

void RecordingHost::ClearPane()
{
    ++ClearCount;
    Pane.clear();
}

void RecordingHost::BeginUpdate()
{
    ++UpdateDepth;
    ++UpdateCount;
}

void RecordingHost::EndUpdate()
{
    --UpdateDepth;
}

} // namespace kelm::test
