// SPDX-License-Identifier: MIT
#include "kelm/analysis/Priorities.h"

#include "kelm/analysis/Arithmetic.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include <linalg.h>

namespace kelm
{

namespace
{

constexpr const char* kOrderTooSmall = "Matrix order must be at least 1";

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

void SizeSquare(TReal2DArray& a, std::size_t n)
{
    a.resize(n);
    for (auto& row : a)
        row.resize(n);
}

} // namespace

const float RandomIndexTable[15] = {0.0f,  0.0f,  0.58f, 0.9f,  1.12f, 1.24f, 1.32f, 1.41f,
                                    1.45f, 1.49f, 1.51f, 1.48f, 1.56f, 1.57f, 1.59f};

bool AlglibEigenSolver(const TReal2DArray& a, int n, TReal1DArray& wr, TReal1DArray& wi,
                       TReal2DArray& vl, TReal2DArray& vr)
{
    // rmatrixevd reads n x n cells wherever the arrays end, so the shape is checked here.
    if (n < 1)
        throw std::runtime_error(kOrderTooSmall);
    const auto size = static_cast<std::size_t>(n);
    if (!IsSquare(a, size))
        Raise(PlatformError::RangeCheck);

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
        converged = alglib::rmatrixevd(matrix, n, 1, re, im, left, right);
    } catch (const alglib::ap_error& e) {
        throw std::runtime_error(e.msg.empty() ? std::string(MessageOf(PlatformError::OutOfMemory))
                                               : e.msg);
    }

    wr.resize(size);
    wi.resize(size);
    SizeSquare(vl, size);
    SizeSquare(vr, size);
    if (!converged)
        return false;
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
    return true;
}

long double ConsistencyIndexOf(long double lambdaMax, int n)
{
    if (n < 1)
        throw std::runtime_error(kOrderTooSmall);
    if (n == 1)
        return 0;
    return Divide(lambdaMax - static_cast<long double>(n), static_cast<long double>(n - 1));
}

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

TPriorityResult ComputePriorities(TAnalysisState& state, bool withConsistency)
{
    const int n = state.MatrixOrder;
    if (n < 1)
        throw std::runtime_error(kOrderTooSmall);
    const auto size = static_cast<std::size_t>(n);

    state.EigenRe.resize(size);
    state.EigenIm.resize(size);
    SizeSquare(state.EigenVectors, size);
    SizeSquare(state.LeftEigenVectors, size);

    TPriorityResult result;
    const EigenSolver& solve = state.Solver ? state.Solver : EigenSolver(AlglibEigenSolver);
    if (!solve(state.JudgementMatrix, n, state.EigenRe, state.EigenIm, state.LeftEigenVectors,
               state.EigenVectors))
        return result;
    if (state.EigenRe.size() != size || state.EigenIm.size() != size ||
        !IsSquare(state.EigenVectors, size))
        Raise(PlatformError::RangeCheck);
    // A decomposition that overflowed inside (cells near the double range) hands back
    // infinities or NaNs without a word; the reports print every one of these values.
    CheckFinite(state.EigenRe);
    CheckFinite(state.EigenIm);
    for (const TReal1DArray& row : state.EigenVectors)
        CheckFinite(row);
    result.Converged = true;

    // The principal eigenvalue is the one of largest real part; the sort leaves it last.
    state.RankItems.resize(size);
    for (std::size_t j = 0; j < size; ++j)
        state.RankItems[j] = TRankItem{static_cast<long double>(j), state.EigenRe[j]};
    SortRankItems(0, n - 1, state.RankItems);
    const TRankItem& principal = state.RankItems[size - 1];
    result.LambdaMax = principal.Value;
    result.PrincipalColumn = RankIndex(principal);

    // The eigenvector is scaled to a largest component of +-1 with either sign; dividing by
    // its signed sum cancels both the scale and the sign.
    const auto column = static_cast<std::size_t>(result.PrincipalColumn);
    long double sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += state.EigenVectors[i][column];
    result.VectorSum = Finite(sum);
    if (sum == 0)
        Raise(PlatformError::DivisionByZero);
    result.Priorities.resize(size);
    for (std::size_t i = 0; i < size; ++i)
        result.Priorities[i] = Finite(Divide(state.EigenVectors[i][column], sum));

    if (withConsistency) {
        result.ConsistencyIndex = Finite(ConsistencyIndexOf(result.LambdaMax, n));
        if (n < 16)
            result.ConsistencyRatio = Finite(ConsistencyRatioOf(result.ConsistencyIndex, n));
    }
    return result;
}

} // namespace kelm
