// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/MyResource.h"
#include "kelm/analysis/Types.h"

#include <functional>
#include <vector>

namespace kelm
{

/// The dense nonsymmetric eigen decomposition: the contract of ALGLIB's rmatrixevd with
/// VNeeded = 1 (eigenvalues as real and imaginary parts in no particular order, right
/// eigenvectors as columns, each real one scaled so that its largest component is +-1).
/// Returns false when the iteration did not converge.
using EigenSolver = std::function<bool(const TReal2DArray& a, int n, TReal1DArray& wr,
                                       TReal1DArray& wi, TReal2DArray& vl, TReal2DArray& vr)>;

/// The decomposition of the program: ALGLIB's rmatrixevd.
bool AlglibEigenSolver(const TReal2DArray& a, int n, TReal1DArray& wr, TReal1DArray& wi,
                       TReal2DArray& vl, TReal2DArray& vr);
/// The same decomposition with the left eigenvectors too (VNeeded = 3), as the columns of
/// vl, matched to the eigenvalues as the right ones are.
bool AlglibLeftRightSolver(const TReal2DArray& a, int n, TReal1DArray& wr, TReal1DArray& wi,
                           TReal2DArray& vl, TReal2DArray& vr);

/// Saaty's random consistency index for the orders 1 to 15, held as singles.
extern const float RandomIndexTable[15];

/// The state of the analysis module. Every run overwrites what it uses; the values stay
/// until the next run.
struct TAnalysisState {
    TReal2DArray JudgementMatrix;
    int MatrixOrder = 0;
    TRankItems RankItems;
    TReal1DArray EigenRe;
    TReal1DArray EigenIm;
    TReal2DArray EigenVectors;
    TReal2DArray LeftEigenVectors;
    /// The decomposition in use; tests replace it to reach the non-convergence paths.
    EigenSolver Solver = AlglibEigenSolver;
};

struct TPriorityResult {
    bool Converged = false;
    long double LambdaMax = 0;
    int PrincipalColumn = 0;
    long double VectorSum = 0;
    std::vector<long double> Priorities;
    long double ConsistencyIndex = 0;
    long double ConsistencyRatio = 0; ///< set only for orders below 16
};

/// What one eigen analysis yields: the figures and the decomposition's arrays (sized n, or
/// n x n, also when the decomposition did not converge; RankItems only when it did).
struct TEigenAnalysis {
    TPriorityResult Result;
    TReal1DArray EigenRe;
    TReal1DArray EigenIm;
    TReal2DArray EigenVectors;
    /// As the solver leaves them: n x n from AlglibLeftRightSolver, empty from
    /// AlglibEigenSolver, which computes none.
    TReal2DArray LeftEigenVectors;
    /// The eigenvalues as ranked by SortRankItems: lambda max last.
    TRankItems RankItems;
};

/// The eigenvector method on a matrix of the given order, without any state: the pure form
/// of ComputePriorities, with the same figures and errors.
TEigenAnalysis AnalyseEigen(const TReal2DArray& matrix, int order,
                            const EigenSolver& solver = AlglibEigenSolver,
                            bool withConsistency = true);

/// The eigenvector method on state.JudgementMatrix of order state.MatrixOrder: all
/// eigenvalues, the one of largest real part as lambda max (n where a positive reciprocal
/// matrix gives less: AtLeastOrder; the eigenvalues stay as the decomposition gives them), its
/// eigenvector divided by its sum as the priorities, and (when withConsistency) CI and, below
/// order 16, CR. Orders 1 and 2 are consistent by construction: their random index is 0, so CR
/// is 0, and for order 1 CI is 0 too. Order 0 (or less) raises "Matrix order must be at
/// least 1", a matrix that is not N x N "Range check error", and a principal vector summing
/// to 0 "Floating point division by zero". When the decomposition does not converge only
/// Converged (false) is set, and nothing but the decomposition's arrays is touched.
/// It runs AnalyseEigen and keeps its arrays in the state.
TPriorityResult ComputePriorities(TAnalysisState& state, bool withConsistency = true);

/// CI = (lambda - n) / (n - 1), with CI = 0 for n = 1.
long double ConsistencyIndexOf(long double lambdaMax, int n);
/// CR = CI / RandomIndexTable[n - 1] for 1 <= n <= 15, with CR = 0 for n = 1 and 2; there is
/// no ratio above order 15 ("Range check error").
long double ConsistencyRatioOf(long double consistencyIndex, int n);

} // namespace kelm
