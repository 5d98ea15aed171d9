// SPDX-License-Identifier: MIT
#include "RecordingHost.h"

namespace kelm::test {

std::optional<QString> RecordingHost::ChooseMatrixFile(const QString& title,
                                                       const QString& initialFolder)
{
    ++DialogCount;
    LastDialogTitle = title;
    LastDialogFolder = initialFolder;
    if (DialogAnswers.empty())
        return std::nullopt;
    auto answer = DialogAnswers.front();
    DialogAnswers.pop_front();
    return answer;
}

void RecordingHost::SetBusy(bool busy)
{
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
