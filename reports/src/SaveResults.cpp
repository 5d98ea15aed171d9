// SPDX-License-Identifier: MIT
#include "kelm/data/Cp1251.h"
#include "kelm/data/FileWriter.h"
#include "kelm/reports/Commands.h"

namespace kelm
{

void SaveResults(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += ToCp1251(line);
        bytes += "\r\n";
    }
    SaveBytes(path, bytes);
}

} // namespace kelm
