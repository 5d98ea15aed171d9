// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/analysis/Types.h"

#include <optional>
#include <vector>

namespace kelm
{

/// The principal eigenvalue of a positive matrix (at least the order where the matrix is
/// reciprocal: AtLeastOrder) and its eigenvector divided by its sum.
struct TPrincipalPair {
    long double LambdaMax = 0;
    std::vector<long double> Priorities;
};

/// Relative width below which the Collatz-Wielandt bounds settle the iteration: lambda max
/// lies between the least and the greatest (A x)_r / x_r of any positive x.
inline constexpr double WarmStartTolerance = 1e-13;

/// The principal pair of matrix with one pair of cells revised (a_ij := upper,
/// a_ji := lower), by the power iteration from start, a positive vector near the answer
/// (the priorities of the matrix before the revision). A revision moves the principal
/// vector a little, so a few products with the matrix replace a full decomposition. The
/// iteration stops once the Collatz-Wielandt bounds enclose lambda max within
/// WarmStartTolerance relative, so the figures agree with a decomposition's to about that.
/// None where the matrix is not positive, the figures stop being finite, or the bounds do
/// not close within a few hundred steps (two leading eigenvalues of nearly one modulus):
/// the caller decomposes the matrix then.
std::optional<TPrincipalPair> RevisedPrincipalPair(const TReal2DArray& matrix, int order, int i,
                                                   int j, double upper, double lower,
                                                   const std::vector<long double>& start);

} // namespace kelm
