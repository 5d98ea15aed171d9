// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/Types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kelm {

/// What one matrix file holds.
struct TMatrixFile {
    int Order = 0;
    TReal2DArray RawMatrix;
    QString Goal;
    QStringList Names;
};

/// Reads matrix files: the scrambled text of order line, matrix lines of five-character
/// fields, goal line and name lines. Holds the lines of the file it loaded last.
class TMatrixTextReader {
public:
    /// decimalSeparator: the Windows-1251 byte of the user's decimal separator.
    explicit TMatrixTextReader(char decimalSeparator = '.');

    void LoadFile(const QString& path);
    /// Line k of the held text (at most 4096 bytes), empty when the text has no line k.
    QByteArray Line(int k) const;
    int ReadOrder() const;
    void ReadMatrixRows(int N, TReal2DArray& matrix) const;
    QString ReadGoal(int N) const;
    QStringList ReadNames(int N) const;

private:
    char separator_;
    std::vector<QByteArray> lines_;
};

TMatrixFile ReadMatrixFile(const QString& path, char decimalSeparator = '.');

/// The Windows-1251 byte for a locale's decimal separator; NUL (which no line holds) when
/// the code page has no such character.
char SeparatorByte(QChar decimalSeparator);

} // namespace kelm
