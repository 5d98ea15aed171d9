// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/data/MatrixWriter.h"
#include "kelm/documents/JudgementMatrix.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>
#include <variant>

namespace kelm
{

/// Why a matrix cannot be written, as the editor tells the user.
struct TSaveRefusal {
    QString Message;
    /// The item whose name cannot be stored (zero-based), -1 for the goal or a judgement.
    int Item = -1;
};

/// The writer's refusal in the user's words: for a goal or name, which text, which character
/// and why, and the change that makes it storable; for a cell, which one and why.
TSaveRefusal DescribeRefusal(const TJudgementMatrix& matrix, const TMatrixRefusal& refusal);

/// Why value cannot be stored as the upper judgement of a matrix file, as the writer
/// decides it, or nullopt when it can.
std::optional<QString> JudgementProblem(double value);

/// The bytes of the matrix file that reads back as matrix: order, completed judgements,
/// goal and names, the fields written with separator. Cells still kept as the opened file
/// had them are written as it had them, the others in the canonical form. A refusal is the
/// writer's, for the caller to word (kelm-cli in its terms, the window by DescribeRefusal).
std::variant<QByteArray, TMatrixRefusal> EncodeMatrixDocument(const TJudgementMatrix& matrix,
                                                              const TNumberStyle& style);

/// EncodeMatrixDocument with a refusal in the user's words.
std::variant<QByteArray, TSaveRefusal> EncodeJudgements(const TJudgementMatrix& matrix,
                                                        const TNumberStyle& style);

/// Reads a matrix file for editing: read with the separator and completed, its fields
/// kept. Errors are the reader's and completion's.
TJudgementMatrix ReadJudgements(const QString& path, const TNumberStyle& style);

} // namespace kelm
