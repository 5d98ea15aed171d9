// SPDX-License-Identifier: MIT
#include "kelm/insight/Applicability.h"

#include "kelm/data/Completion.h"
#include "kelm/data/MatrixFile.h"

#include <stdexcept>

namespace kelm
{

void RequirePositive(const TReal2DArray& matrix, int order)
{
    for (int i = 0; i < order; ++i)
        for (int j = 0; j < order; ++j)
            if (!(matrix[size_t(i)][size_t(j)] > 0))
                throw std::runtime_error(QStringLiteral("Judgement (%1, %2) is not positive")
                                             .arg(i + 1)
                                             .arg(j + 1)
                                             .toStdString());
}

TMatrixDocument LoadPositiveMatrix(const QString& path, QChar separator, const EigenSolver& solver)
{
    TMatrixFile file = ReadMatrixFile(path, SeparatorByte(separator));
    CompleteJudgementMatrix(file.RawMatrix, file.Order);
    RequirePositive(file.RawMatrix, file.Order);
    TMatrixDocument document;
    document.File = path;
    document.Goal = file.Goal;
    document.Names = file.Names;
    document.Analysis = AnalyseMatrix(file.RawMatrix, file.Order, solver);
    return document;
}

THierarchy LoadPositiveHierarchy(const QString& path, QChar separator, const EigenSolver& solver)
{
    THierarchy hierarchy = LoadHierarchy(path, separator, solver);
    for (const THierarchyMatrix& matrix : hierarchy.Matrices)
        RequirePositive(matrix.Analysis.Matrix, matrix.Analysis.Order);
    return hierarchy;
}

} // namespace kelm
