// SPDX-License-Identifier: MIT
#include "kelm/insight/MatrixAnalysis.h"

#include "kelm/data/MatrixFile.h"
#include "kelm/model/Loading.h"

namespace kelm
{

// Builds the matrix document that the report writers take, from a parsed file, a loaded model or a
// path. Only the first route calls the analysis itself, on the file's raw matrix; the path route
// loads a model and passes it to DocumentOf.
TMatrixDocument AnalyseMatrixFile(const QString& path, const TMatrixFile& file,
                                  const EigenSolver& solver)
{
    TMatrixDocument document;
    document.File = path;
    document.Goal = file.Goal;
    document.Names = file.Names;
    document.Analysis = AnalyseMatrix(file.RawMatrix, file.Order, solver);
    return document;
}

TMatrixDocument DocumentOf(const TMatrixModel& model)
{
    return TMatrixDocument{model.Path, model.Goal, model.Names, model.Analysis};
}

// For a model the caller gives up: its parts must not be relied on afterwards.
TMatrixDocument DocumentOf(TMatrixModel&& model)
{
    return TMatrixDocument{std::move(model.Path), std::move(model.Goal), std::move(model.Names),
                           std::move(model.Analysis)};
}

TMatrixDocument LoadMatrix(const QString& path, QChar separator, const EigenSolver& solver)
{
    return DocumentOf(LoadMatrix(path, TNumberStyle(separator), solver).Get());
}

} // namespace kelm
