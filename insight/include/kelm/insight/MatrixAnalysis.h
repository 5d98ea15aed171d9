// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/analysis/Priorities.h"
#include "kelm/analysis/Types.h"
#include "kelm/model/MatrixModel.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace kelm
{

struct TMatrixFile;

/// One matrix file read, completed and analysed: the decision-support layer's view of a
/// TMatrixModel.
struct TMatrixDocument {
    /// The path as given.
    QString File;
    QString Goal;
    QStringList Names;
    TMatrixAnalysis Analysis;
};

/// The document of a matrix file already read and completed: its goal, names and analysis.
TMatrixDocument AnalyseMatrixFile(const QString& path, const TMatrixFile& file,
                                  const EigenSolver& solver);

/// The document of a loaded matrix.
TMatrixDocument DocumentOf(const TMatrixModel& model);
TMatrixDocument DocumentOf(TMatrixModel&& model);

/// Reads a matrix file with the given decimal separator, completes it and analyses it, with
/// the errors of the Matrix command.
TMatrixDocument LoadMatrix(const QString& path, QChar separator,
                           const EigenSolver& solver = AlglibEigenSolver);

} // namespace kelm
