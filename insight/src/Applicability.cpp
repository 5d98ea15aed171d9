// SPDX-License-Identifier: MIT
#include "kelm/insight/Applicability.h"

#include "kelm/data/Completion.h"
#include "kelm/data/MatrixFile.h"

#include <algorithm>
#include <stdexcept>

namespace kelm
{

void RequirePositive(const TReal2DArray& matrix, int order)
{
    // Only the cells that exist: a matrix of the wrong shape is the analysis' error.
    const size_t n = std::min(size_t(std::max(order, 0)), matrix.size());
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < std::min(n, matrix[i].size()); ++j)
            if (!(matrix[i][j] > 0))
                throw std::runtime_error(QStringLiteral("Judgement (%1, %2) is not positive")
                                             .arg(i + 1)
                                             .arg(j + 1)
                                             .toStdString());
}

TMatrixDocument LoadPositiveMatrix(const QString& path, const TNumberStyle& style,
                                   const EigenSolver& solver)
{
    TMatrixFile file = ReadMatrixFile(path, style.SeparatorByte());
    CompleteJudgementMatrix(file.RawMatrix, file.Order);
    RequirePositive(file.RawMatrix, file.Order);
    return AnalyseMatrixFile(path, file, solver);
}

THierarchy LoadPositiveHierarchy(const QString& path, const TNumberStyle& style,
                                 const EigenSolver& solver)
{
    // The command hands every completed matrix to the decomposition before any arithmetic
    // on it, so the check stands there: a negative cell is named before a figure of its
    // matrix can fail.
    const EigenSolver checked = [&solver](const TReal2DArray& a, int n, TReal1DArray& wr,
                                          TReal1DArray& wi, TReal2DArray& vl, TReal2DArray& vr) {
        RequirePositive(a, n);
        return (solver ? solver : EigenSolver(AlglibEigenSolver))(a, n, wr, wi, vl, vr);
    };
    THierarchy hierarchy = LoadHierarchy(path, style.Separator, checked);
    for (const THierarchyMatrix& matrix : hierarchy.Matrices)
        RequirePositive(matrix.Analysis.Matrix, matrix.Analysis.Order);
    return hierarchy;
}

THierarchyLoads LoadHierarchyBothWays(const QString& path, const TNumberStyle& style,
                                      TMissingMethod missing)
{
    THierarchyLoads loads;
    // The loading is sequential: the first matrix the check refuses is the one at which
    // LoadPositiveHierarchy would have stopped, before any later error of the files.
    std::exception_ptr refused;
    const EigenSolver recording = [&refused](const TReal2DArray& a, int n, TReal1DArray& wr,
                                             TReal1DArray& wi, TReal2DArray& vl, TReal2DArray& vr) {
        if (!refused) {
            try {
                RequirePositive(a, n);
            } catch (...) {
                refused = std::current_exception();
            }
        }
        return AlglibEigenSolver(a, n, wr, wi, vl, vr);
    };
    // Read as the positive load reads (a missing judgement refused): where that succeeds,
    // the files hold none, and LoadHierarchy's value is the same.
    std::exception_ptr failed;
    try {
        loads.Hierarchy = LoadHierarchy(path, style.Separator, recording);
    } catch (...) {
        failed = std::current_exception();
    }
    loads.PositiveError = refused ? refused : failed;
    if (!loads.PositiveError) {
        try {
            for (const THierarchyMatrix& matrix : loads.Hierarchy->Matrices)
                RequirePositive(matrix.Analysis.Matrix, matrix.Analysis.Order);
        } catch (...) {
            loads.PositiveError = std::current_exception();
        }
    }
    if (failed) {
        try {
            loads.Hierarchy = LoadHierarchy(path, style.Separator, AlglibEigenSolver, missing);
        } catch (...) {
            loads.Error = std::current_exception();
        }
    }
    return loads;
}

} // namespace kelm
