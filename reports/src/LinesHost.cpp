// SPDX-License-Identifier: MIT
#include "kelm/reports/LinesHost.h"

#include "kelm/data/FileError.h"
#include "kelm/data/NativePath.h"

#include <QCoreApplication>

namespace kelm
{

// The QCoreApplication has to exist before this runs, because the folder is asked of it. The slash
// is added since BeginOpenCommand appends "Data" directly to the folder it is given.
LinesHost::LinesHost(const QString& dialogAnswer, QChar decimalSeparator)
    : DialogAnswers{dialogAnswer},
      Folder(QCoreApplication::applicationDirPath() + QLatin1Char('/')), Separator(decimalSeparator)
{
}

QString LinesHost::AnswerFor(const QString& path, bool hierarchy)
{
    const QString answer = AbsolutePath(path);
    if (!hierarchy)
        return answer;
    // A missing path must not stand for its parent folder (nor an empty one for "/").
    switch (KindOf(answer)) {
    case PathKind::Missing:
        // This call raises, so control does not run on into the folder case.
        RaiseCannotOpenMissing(answer);
    case PathKind::Folder:
        // The hierarchy command cuts a path after its last slash: "/data/h" would name "/data/",
        // while "/data/h/" names the folder itself.
        return answer.endsWith(QLatin1Char('/')) ? answer : answer + QLatin1Char('/');
    default:
        return answer;
    }
}

std::optional<QString> LinesHost::ChooseMatrixFile(const QString& title,
                                                   const QString& initialFolder)
{
    ++DialogCount;
    LastDialogTitle = title;
    LastDialogFolder = initialFolder;
    const QString answer = !DialogAnswers.isEmpty() ? DialogAnswers.takeFirst()
                           : RepeatedAnswer         ? *RepeatedAnswer
                                                    : QString();
    // Only a null answer cancels; an empty but non-null one is returned as a chosen path.
    if (answer.isNull())
        return std::nullopt;
    return answer;
}

// BusyDepth returns to 0 once the cursors are balanced, while BusyCount keeps the total.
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
