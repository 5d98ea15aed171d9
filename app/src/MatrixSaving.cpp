// SPDX-License-Identifier: MIT
#include "kelm/app/MatrixSaving.h"

#include "kelm/data/Completion.h"
#include "kelm/data/Cp1251.h"
#include "kelm/data/MatrixFile.h"
#include "kelm/data/Scrambling.h"

#include <QLocale>

namespace kelm
{

namespace
{

// Tries 0 to 4 decimals and stops at the first text that parses back to exactly x or reaches five
// characters: 0.5 gives "  0.5", 1/3 gives "0.333". Longer text is not cut, since rightJustified
// only pads. The separator goes in last because the C locale parses only a dot.
QString Field(double x, QChar separator)
{
    QString text;
    for (int decimals = 0; decimals <= 4; ++decimals) {
        text = QLocale::c().toString(x, 'f', decimals);
        if (QLocale::c().toDouble(text) == x || text.size() >= 5)
            break;
    }
    text.replace(QLatin1Char('.'), separator);
    return text.rightJustified(5, QLatin1Char(' '));
}

} // namespace

TSaveRefusal NameRefusal(const TJudgementMatrix& matrix, int item, int column)
{
    // A negative item selects the goal; otherwise item is a zero-based index into the names.
    const QString text = item < 0 ? matrix.Goal() : matrix.Names().value(item);
    // Columns count Windows-1251 bytes, one per character.
    const QChar character = column >= 1 && column <= text.size() ? text.at(column - 1) : QChar();
    const QString what = item < 0 ? QStringLiteral("Цель «%1»").arg(text)
                                  : QStringLiteral("Название %1 «%2»").arg(item + 1).arg(text);
    QString suggestion;
    // Some lower-case letters have no single-character capital, and a column outside the text
    // leaves a null character; both get the general advice.
    if (character.isLower() && character.toUpper() != character)
        suggestion = QStringLiteral("Напишите эту букву заглавной: «%1».").arg(character.toUpper());
    else
        suggestion = QStringLiteral("Замените или удалите этот символ.");
    return TSaveRefusal{
        QStringLiteral("%1 нельзя записать в файл матрицы: символ «%2» (позиция %3) ключ "
                       "шифрования превращает в NUL, CR или LF при любом выравнивании строки, "
                       "и файл не прочитался бы так, как записан. %4")
            .arg(what, QString(character))
            .arg(column)
            .arg(suggestion),
        item};
}

std::variant<QByteArray, TSaveRefusal> EncodeJudgements(const TJudgementMatrix& matrix,
                                                        QChar separator)
{
    const int n = matrix.Order();
    QStringList lines{QString::number(n)};
    for (int i = 0; i < n; ++i) {
        QString line;
        for (int j = 0; j < n; ++j) {
            const double v = matrix.Value(i, j);
            // Above the diagonal a value below 1 is stored as a tenth of its reciprocal: 1/3
            // becomes 1 / (10/3) = 0.3.
            if (j >= i)
                line += Field(v >= 1 ? v : 1 / (10 * v), separator);
            else if (matrix.Value(j, i) < 1 || v == 1 / matrix.Value(j, i))
                line += QStringLiteral("    0");
            else
                line += Field(v, separator);
        }
        lines << line;
    }
    lines << matrix.Goal() << matrix.Names();
    ScrambleRefusal refusal;
    const QByteArray bytes = Scramble(ToCp1251(lines.join(QStringLiteral("\r\n"))), &refusal);
    if (refusal.Offset >= 0)
        return NameRefusal(matrix, refusal.Line - n - 3, refusal.Column);
    return bytes;
}

TJudgementMatrix ReadJudgements(const QString& path, QChar separator)
{
    TMatrixFile file = ReadMatrixFile(path, SeparatorByte(separator));
    if (file.Order < 1)
        throw std::runtime_error("Matrix order must be at least 1");
    // Completion works in place on the raw matrix, so it has to run before the move below.
    CompleteJudgementMatrix(file.RawMatrix, file.Order);
    return TJudgementMatrix(std::move(file.RawMatrix), file.Order, file.Goal, file.Names);
}

} // namespace kelm
