// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/app/JudgementMatrix.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <variant>

namespace kelm
{

/// Why a matrix cannot be written, as the editor tells the user.
struct TSaveRefusal {
    QString Message;
    /// The item whose name cannot be stored (zero-based), -1 for the goal or a judgement.
    int Item = -1;
};

/// The refusal for a goal (item -1) or name whose character at the 1-based column cannot be
/// stored: which text, which character, why, and the change that makes it storable.
TSaveRefusal NameRefusal(const TJudgementMatrix& matrix, int item, int column);

/// The bytes of the matrix file that reads back as matrix: order, completed judgements,
/// goal and names, the fields written with separator.
std::variant<QByteArray, TSaveRefusal> EncodeJudgements(const TJudgementMatrix& matrix,
                                                        QChar separator);

/// Reads a matrix file for editing: read with the separator and completed. Errors are the
/// reader's and completion's.
TJudgementMatrix ReadJudgements(const QString& path, QChar separator);

} // namespace kelm
