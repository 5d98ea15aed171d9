// SPDX-License-Identifier: MIT
#include "kelm/analysis/WarmStart.h"

#include "kelm/analysis/Plausibility.h"

#include <cmath>
#include <cstddef>

namespace kelm
{

namespace
{

// Finds the principal eigenvalue and priorities of a positive matrix with one pair of cells
// revised, by power iteration from a starting vector such as the priorities before the revision.
// The matrix itself is not changed: each step multiplies by it as it stands, using Dot, and then
// corrects the two affected rows. The loop ends once the component ratios agree within
// WarmStartTolerance. Unusable input, a bad ratio or running out of steps gives nullopt, so
// callers must be ready for no answer.
constexpr int MaxSteps = 400;

/// sum_c row[c] x[c] with four partial sums, which the compiler can keep in vector lanes.
double Dot(const double* row, const double* x, std::size_t n)
{
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::size_t c = 0;
    for (; c + 4 <= n; c += 4) {
        s0 += row[c] * x[c];
        s1 += row[c + 1] * x[c + 1];
        s2 += row[c + 2] * x[c + 2];
        s3 += row[c + 3] * x[c + 3];
    }
    // The remainder goes into the first sum: with n = 6, cells 4 and 5 are added here.
    for (; c < n; ++c)
        s0 += row[c] * x[c];
    return (s0 + s1) + (s2 + s3);
}

} // namespace

std::optional<TPrincipalPair> RevisedPrincipalPair(const TReal2DArray& matrix, int order, int i,
                                                   int j, double upper, double lower,
                                                   const std::vector<long double>& start)
{
    const auto n = static_cast<std::size_t>(order);
    if (order < 1 || matrix.size() < n || start.size() < n || i < 0 || j < 0 || i >= order ||
        j >= order || !(upper > 0) || !(lower > 0) || !std::isfinite(upper) ||
        !std::isfinite(lower))
        return std::nullopt;
    const auto si = static_cast<std::size_t>(i), sj = static_cast<std::size_t>(j);
    const double oldUpper = matrix[si][sj], oldLower = matrix[sj][si];
    for (std::size_t r = 0; r < n; ++r) {
        if (matrix[r].size() < n)
            return std::nullopt;
        for (std::size_t c = 0; c < n; ++c)
            if (!(matrix[r][c] > 0) || !std::isfinite(matrix[r][c]))
                return std::nullopt;
    }

    std::vector<double> x(n), y(n);
    long double sum = 0;
    for (std::size_t r = 0; r < n; ++r)
        sum += start[r];
    for (std::size_t r = 0; r < n; ++r) {
        // Scaling to a sum of 1 also cancels a common factor in the start. Each component must be
        // positive because the ratios below divide by it.
        x[r] = static_cast<double>(start[r] / sum);
        if (!(x[r] > 0))
            return std::nullopt;
    }
    for (int step = 0; step < MaxSteps; ++step) {
        // y = A' x: the matrix as it stands, with the revised pair of cells put right.
        for (std::size_t r = 0; r < n; ++r)
            y[r] = Dot(matrix[r].data(), x.data(), n);
        // Only the change is added: a cell going from 3 to 5 with x[sj] = 0.2 adds 0.4 to the
        // row's product.
        y[si] += (upper - oldUpper) * x[sj];
        y[sj] += (lower - oldLower) * x[si];
        double least = INFINITY, greatest = 0;
        long double total = 0, mass = 0;
        for (std::size_t r = 0; r < n; ++r) {
            const double ratio = y[r] / x[r];
            if (!(ratio > 0) || !std::isfinite(ratio))
                return std::nullopt;
            least = std::fmin(least, ratio);
            greatest = std::fmax(greatest, ratio);
            total += y[r];
            mass += x[r];
        }
        // sum(A'x) / sum(x) is a mean of the ratios, so lambda max and it lie between them.
        const long double lambda = total / mass;
        const bool settled = greatest - least <= WarmStartTolerance * static_cast<double>(lambda);
        // Dividing by the total keeps the sum at 1, so repeated steps neither overflow nor fade to
        // 0. It runs before the settled test, so the returned priorities come from the newest
        // vector.
        for (std::size_t r = 0; r < n; ++r)
            x[r] = static_cast<double>(y[r] / total);
        if (settled) {
            TPrincipalPair pair;
            pair.LambdaMax = lambda;
            if (lambda < order) {
                // Rare (a revision that leaves the matrix consistent), so the copy does not weigh.
                TReal2DArray revised(matrix.begin(), matrix.begin() + std::ptrdiff_t(n));
                // AtLeastOrder tests reciprocity, so it has to see the revised cells rather than
                // the old ones.
                revised[si][sj] = upper;
                revised[sj][si] = lower;
                pair.LambdaMax = AtLeastOrder(lambda, revised, order);
            }
            pair.Priorities.assign(x.begin(), x.end());
            // The components were rounded to double one by one, so they are normalised once more
            // in long double.
            long double norm = 0;
            for (const long double p : pair.Priorities)
                norm += p;
            for (long double& p : pair.Priorities)
                p /= norm;
            return pair;
        }
    }
    return std::nullopt;
}

} // namespace kelm
