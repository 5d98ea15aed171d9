// SPDX-License-Identifier: MIT
#include "CliHost.h"

#include <QCoreApplication>

#include <utility>

namespace kelm
{

// Answers the file prompt from a string given at construction, with no dialog shown.
CliHost::CliHost(QString dialogAnswer, QChar decimalSeparator)
    : answer_(std::move(dialogAnswer)), separator_(decimalSeparator)
{
}

std::optional<QString> CliHost::ChooseMatrixFile(const QString&, const QString&)
{
    // Handed out once: later calls get nullopt.
    return std::exchange(answer_, std::nullopt);
}

QString CliHost::ProgramFolder() const
{
    // The closing slash lets a file name be appended directly.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

} // namespace kelm
