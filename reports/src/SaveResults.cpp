// SPDX-License-Identifier: MIT
#include "kelm/data/Cp1251.h"
#include "kelm/data/FileWriter.h"
#include "kelm/reports/Commands.h"

#include <stdexcept>

namespace kelm
{

// Turns report lines into Windows-1251 bytes, each line ended by CR LF, and passes them to
// SaveBytes in one call. SaveResults runs CheckSavableText over the lines first, so a character
// the encoding lacks raises an error before the target is written.
void CheckSavableText(const QStringList& lines)
{
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString& line = lines[k];
        qsizetype unmapped = -1;
        ToCp1251(line, &unmapped);
        if (unmapped < 0)
            continue;
        // A character outside the BMP takes two QChars. Both are kept together so that the message
        // shows it whole and toUcs4 yields its real code point: U+1F600, not the half D83D.
        const bool pair = line[unmapped].isHighSurrogate() && unmapped + 1 < line.size() &&
                          line[unmapped + 1].isLowSurrogate();
        const QString character = line.mid(unmapped, pair ? 2 : 1);
        // Columns count characters, a pair of surrogates as one.
        const qsizetype column = QStringView(line).left(unmapped).toUcs4().size() + 1;
        throw std::runtime_error(
            QStringLiteral("Символ \"%1\" (U+%2) в строке %3, столбце %4 нельзя сохранить в "
                           "кодировке Windows-1251")
                .arg(character,
                     QStringLiteral("%1")
                         .arg(character.toUcs4().front(), 4, 16, QLatin1Char('0'))
                         .toUpper(),
                     QString::number(k + 1), QString::number(column))
                .toStdString());
    }
}

void SaveResults(const QString& path, const QStringList& lines)
{
    CheckSavableText(lines);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += ToCp1251(line);
        bytes += "\r\n";
    }
    SaveBytes(path, bytes);
}

} // namespace kelm
