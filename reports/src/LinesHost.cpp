// SPDX-License-Identifier: MIT
#include "kelm/reports/LinesHost.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kelm
{

LinesHost::LinesHost(const QString& dialogAnswer, QChar decimalSeparator)
    : DialogAnswers{dialogAnswer},
      Folder(QCoreApplication::applicationDirPath() + QLatin1Char('/')), Separator(decimalSeparator)
{
}

QString LinesHost::AnswerFor(const QString& path, bool hierarchy)
{
    const QFileInfo target(path);
    QString answer = target.absoluteFilePath();
    if (hierarchy && target.isDir() && !answer.endsWith(QLatin1Char('/')))
        answer += QLatin1Char('/');
    return answer;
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
    if (answer.isNull())
        return std::nullopt;
    return answer;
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
