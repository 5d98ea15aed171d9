// SPDX-License-Identifier: MIT
#include "kelm/Commands.h"
#include "kelm/Cp1251.h"

#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace kelm
{

void SaveResults(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += ToCp1251(line);
        bytes += "\r\n";
    }
    // QSaveFile writes a temporary file beside the target and renames it only when every
    // byte is written, so a failure leaves an existing file of that name as it was.
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        file.cancelWriting();
        throw std::runtime_error(QStringLiteral("Cannot create file %1")
                                     .arg(QFileInfo(path).absoluteFilePath())
                                     .toStdString());
    }
}

} // namespace kelm
