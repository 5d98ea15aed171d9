// SPDX-License-Identifier: MIT
#include "kelm/analysis/Priorities.h"

#include "kelm/analysis/Arithmetic.h"
#include "kelm/analysis/Plausibility.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include <linalg.h>

namespace kelm
{

namespace
{

// Computes the eigenvalues, priorities and consistency figures of a judgement matrix.
// ComputePriorities passes the state's matrix and solver to AnalyseEigen and moves the resulting
// arrays back into the state. AnalyseEigen runs the solver, or the ALGLIB one when none is set,
// checks what it returned, sorts out the principal eigenvalue and scales its eigenvector into
// priorities. The plausibility check comes before the consistency index and ratio, which are
// derived from the checked lambda max. Failure to converge shows in the result, while wrong shapes
// and unusable numbers are thrown.
constexpr const char* kOrderTooSmall = "Matrix order must be at least 1";

// The match is exact: surplus rows or cells are refused as well, unlike in IsReciprocal.
bool IsSquare(const TReal2DArray& a, std::size_t n)
{
    if (a.size() != n)
        return false;
    for (const auto& row : a)
        if (row.size() != n)
            return false;
    return true;
}

void CheckFinite(const TReal1DArray& values)
{
    for (const double v : values)
        Finite(v);
}

// Cells already within the new size keep their values; added ones are 0.
void SizeSquare(TReal2DArray& a, std::size_t n)
{
    a.resize(n);
    for (auto& row : a)
        row.resize(n);
}

} // namespace

// Indexed by order minus 1, so order 3 reads 0.58. The zeros of orders 1 and 2 never become
// divisors, because ConsistencyRatioOf returns before using them.
const float RandomIndexTable[15] = {0.0f,  0.0f,  0.58f, 0.9f,  1.12f, 1.24f, 1.32f, 1.41f,
                                    1.45f, 1.49f, 1.51f, 1.48f, 1.56f, 1.57f, 1.59f};

namespace
{

/// rmatrixevd with VNeeded = needed: 1 the right eigenvectors, 3 the left ones too.
bool SolveWithAlglib(const TReal2DArray& a, int n, int needed, TReal1DArray& wr, TReal1DArray& wi,
                     TReal2DArray& vl, TReal2DArray& vr)
{
    // rmatrixevd reads n x n cells wherever the arrays end, so the shape is checked here.
    if (n < 1)
        throw std::runtime_error(kOrderTooSmall);
    const auto size = static_cast<std::size_t>(n);
    if (!IsSquare(a, size))
        Raise(PlatformError::RangeCheck);

    // Declared outside the try block because the results are copied out after it.
    alglib::real_2d_array matrix;
    alglib::real_1d_array re;
    alglib::real_1d_array im;
    alglib::real_2d_array left;
    alglib::real_2d_array right;
    bool converged = false;
    try {
        matrix.setlength(n, n);
        for (int i = 0; i < n; ++i) {
            const double* row = a[static_cast<std::size_t>(i)].data();
            double* target = matrix[i];
            for (int j = 0; j < n; ++j)
                target[j] = row[j];
        }
        converged = alglib::rmatrixevd(matrix, n, needed, re, im, left, right);
    } catch (const alglib::ap_error& e) {
        // ALGLIB's own exception type stops here, so callers need to handle only standard
        // exceptions. An empty message is replaced by the out of memory text.
        throw std::runtime_error(e.msg.empty() ? std::string(MessageOf(PlatformError::OutOfMemory))
                                               : e.msg);
    }

    // The outputs are sized before the convergence test, so a false return still leaves the caller
    // arrays of the expected shape. The left vectors are touched only when they were asked for.
    wr.resize(size);
    wi.resize(size);
    if (needed == 3)
        SizeSquare(vl, size);
    SizeSquare(vr, size);
    if (!converged)
        return false;
    // The copies below index n entries without further checks, so shorter results must be refused
    // first.
    if (re.length() < n || im.length() < n || right.rows() < n || right.cols() < n)
        Raise(PlatformError::RangeCheck);
    for (int j = 0; j < n; ++j) {
        wr[static_cast<std::size_t>(j)] = re[j];
        wi[static_cast<std::size_t>(j)] = im[j];
    }
    for (int i = 0; i < n; ++i) {
        const double* row = right[i];
        double* target = vr[static_cast<std::size_t>(i)].data();
        for (int j = 0; j < n; ++j)
            target[j] = row[j];
    }
    if (needed == 3) {
        if (left.rows() < n || left.cols() < n)
            Raise(PlatformError::RangeCheck);
        for (int i = 0; i < n; ++i) {
            const double* row = left[i];
            double* target = vl[static_cast<std::size_t>(i)].data();
            for (int j = 0; j < n; ++j)
                target[j] = row[j];
        }
    }
    return true;
}

} // namespace

bool AlglibEigenSolver(const TReal2DArray& a, int n, TReal1DArray& wr, TReal1DArray& wi,
                       TReal2DArray& vl, TReal2DArray& vr)
{
    return SolveWithAlglib(a, n, 1, wr, wi, vl, vr);
}

bool AlglibLeftRightSolver(const TReal2DArray& a, int n, TReal1DArray& wr, TReal1DArray& wi,
                           TReal2DArray& vl, TReal2DArray& vr)
{
    return SolveWithAlglib(a, n, 3, wr, wi, vl, vr);
}

// Computes (lambda max - n) / (n - 1): a lambda max of 3.1 at order 3 gives 0.1 / 2 = 0.05. Order
// 1 returns early because the divisor would be 0.
long double ConsistencyIndexOf(long double lambdaMax, int n)
{
    if (n < 1)
        throw std::runtime_error(kOrderTooSmall);
    if (n == 1)
        return 0;
    return Divide(lambdaMax - static_cast<long double>(n), static_cast<long double>(n - 1));
}

// Divides the index by the random index of the order: 0.05 at order 3 gives 0.05 / 0.58, about
// 0.086. Orders above 15 raise a range error because the table ends there.
long double ConsistencyRatioOf(long double consistencyIndex, int n)
{
    if (n < 1)
        throw std::runtime_error(kOrderTooSmall);
    if (n > 15)
        Raise(PlatformError::RangeCheck);
    // The random index of orders 1 and 2 is 0: such a matrix is consistent by construction.
    if (n <= 2)
        return 0;
    return Divide(consistencyIndex, static_cast<long double>(RandomIndexTable[n - 1]));
}

TEigenAnalysis AnalyseEigen(const TReal2DArray& matrix, int order, const EigenSolver& solver,
                            bool withConsistency)
{
    const int n = order;
    if (n < 1)
        throw std::runtime_error(kOrderTooSmall);
    const auto size = static_cast<std::size_t>(n);

    TEigenAnalysis analysis;
    // Sized in advance so that a solver may write by index without resizing.
    analysis.EigenRe.resize(size);
    analysis.EigenIm.resize(size);
    SizeSquare(analysis.EigenVectors, size);

    TPriorityResult& result = analysis.Result;
    // The conditional yields a temporary in both cases, and binding it to the reference keeps it
    // alive until the function ends.
    const EigenSolver& solve = solver ? solver : EigenSolver(AlglibEigenSolver);
    if (!solve(matrix, n, analysis.EigenRe, analysis.EigenIm, analysis.LeftEigenVectors,
               analysis.EigenVectors))
        return analysis;
    // A supplied solver can resize its outputs, so the shapes are checked again before they are
    // indexed. The left vectors are left out, since the default solver does not fill them.
    if (analysis.EigenRe.size() != size || analysis.EigenIm.size() != size ||
        !IsSquare(analysis.EigenVectors, size))
        Raise(PlatformError::RangeCheck);
    // A decomposition that overflowed inside (cells near the double range) hands back
    // infinities or NaNs without a word; the reports print every one of these values.
    CheckFinite(analysis.EigenRe);
    CheckFinite(analysis.EigenIm);
    for (const TReal1DArray& row : analysis.EigenVectors)
        CheckFinite(row);
    result.Converged = true;

    // The principal eigenvalue is the one of largest real part; the sort leaves it last.
    TRankItems& ranked = analysis.RankItems;
    ranked.resize(size);
    // Each eigenvalue carries its original column number through the sort; RankIndex reads it back
    // to find the matching eigenvector.
    for (std::size_t j = 0; j < size; ++j)
        ranked[j] = TRankItem{static_cast<long double>(j), analysis.EigenRe[j]};
    SortRankItems(0, n - 1, ranked);
    const TRankItem& principal = ranked[size - 1];
    // Only the reported figure is lifted to the order; EigenRe and RankItems keep the solver's
    // value.
    result.LambdaMax = AtLeastOrder(principal.Value, matrix, n);
    result.PrincipalColumn = RankIndex(principal);

    // The eigenvector is scaled to a largest component of +-1 with either sign; dividing by
    // its signed sum cancels both the scale and the sign.
    const auto column = static_cast<std::size_t>(result.PrincipalColumn);
    // For example, the column -1, -0.5, -0.5 sums to -2 and gives the priorities 0.5, 0.25, 0.25.
    long double sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += analysis.EigenVectors[i][column];
    result.VectorSum = Finite(sum);
    if (sum == 0)
        Raise(PlatformError::DivisionByZero);
    result.Priorities.resize(size);
    for (std::size_t i = 0; i < size; ++i)
        result.Priorities[i] = Finite(Divide(analysis.EigenVectors[i][column], sum));
    // Judgements far apart give figures that cannot be, as a NaN would.
    CheckPlausible(matrix, n, result.LambdaMax, result.Priorities);

    if (withConsistency) {
        result.ConsistencyIndex = Finite(ConsistencyIndexOf(result.LambdaMax, n));
        // ConsistencyRatioOf raises an error above order 15, so larger matrices get the index but
        // no ratio.
        if (n < 16)
            result.ConsistencyRatio = Finite(ConsistencyRatioOf(result.ConsistencyIndex, n));
    }
    return analysis;
}

// The analysis is built in a local, so an exception from AnalyseEigen leaves the state's earlier
// arrays in place. Without convergence the eigen arrays are still replaced, but RankItems keeps
// its previous content.
TPriorityResult ComputePriorities(TAnalysisState& state, bool withConsistency)
{
    TEigenAnalysis analysis =
        AnalyseEigen(state.JudgementMatrix, state.MatrixOrder, state.Solver, withConsistency);
    state.EigenRe = std::move(analysis.EigenRe);
    state.EigenIm = std::move(analysis.EigenIm);
    state.EigenVectors = std::move(analysis.EigenVectors);
    state.LeftEigenVectors = std::move(analysis.LeftEigenVectors);
    // The state's arrays are sized whichever vectors the solver gave.
    SizeSquare(state.LeftEigenVectors, static_cast<std::size_t>(state.MatrixOrder));
    if (analysis.Result.Converged)
        state.RankItems = std::move(analysis.RankItems);
    // A member of a local is not moved implicitly, so without std::move the result would be
    // copied.
    return std::move(analysis.Result);
}

} // namespace kelm
