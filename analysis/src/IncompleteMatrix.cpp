// SPDX-License-Identifier: MIT
#include "kelm/analysis/IncompleteMatrix.h"

#include "kelm/analysis/Arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace kelm
{

namespace
{

using LongMatrix = std::vector<std::vector<long double>>;

// A zero or negative order becomes 0, so the conversion to unsigned cannot wrap to a huge size.
std::size_t Size(int n)
{
    return n > 0 ? std::size_t(n) : 0;
}

// Only lower bounds are tested: a matrix or mask larger than n passes and its extra cells are
// ignored. The order has its own test because n = 0 would pass every size test.
void CheckShape(const TReal2DArray& a, const TJudgementMask& known, int n)
{
    const std::size_t size = Size(n);
    if (n < 1)
        throw std::runtime_error("Matrix order must be at least 1");
    if (a.size() < size || known.size() < size)
        Raise(PlatformError::RangeCheck);
    for (std::size_t i = 0; i < size; ++i)
        if (a[i].size() < size || known[i].size() < size)
            Raise(PlatformError::RangeCheck);
}

/// "1, 2 и 3, 4" or "1, 2 and 3, 4": the groups' items from 1.
std::string GroupsText(const std::vector<std::vector<int>>& groups, const char* conjunction)
{
    std::string text;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0)
            text += conjunction;
        for (std::size_t k = 0; k < groups[g].size(); ++k) {
            if (k > 0)
                text += ", ";
            text += std::to_string(groups[g][k] + 1);
        }
    }
    return text;
}

/// Sums to 1, each component divided by the sum (which must be positive and finite).
std::vector<long double> Normalised(std::vector<long double> v)
{
    const long double sum = std::accumulate(v.begin(), v.end(), 0.0L);
    // A zero sum raises in Divide. For example, {1, 3} becomes {0.25, 0.75}.
    for (long double& x : v)
        x = Finite(Divide(x, sum));
    return v;
}

/// Missing cells from priorities: a_ij = w_i / w_j.
TReal2DArray CompletedFrom(const TReal2DArray& a, const TJudgementMask& known, int n,
                           const std::vector<long double>& w)
{
    const std::size_t size = Size(n);
    TReal2DArray completed(size, TReal1DArray(size, 1.0));
    // The diagonal is 1 whatever a holds there, and known cells are copied unchanged. Only ratios
    // of w matter, so its scale is free: weights 0.6 and 0.2 fill the pair with 3 and 1/3, each
    // rounded to double separately.
    for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = 0; j < size; ++j)
            completed[i][j] = i == j ? 1.0 : known[i][j] ? a[i][j] : ToDouble(Divide(w[i], w[j]));
    return completed;
}

LongMatrix Extended(const TReal2DArray& a, int n)
{
    const std::size_t size = Size(n);
    LongMatrix m(size, std::vector<long double>(size));
    for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = 0; j < size; ++j)
            m[i][j] = a[i][j];
    return m;
}

/// One power iteration to convergence: v <- M v (or M^T v), normalised to sum 1.
long double PowerIterate(const LongMatrix& m, std::size_t n, bool transposed,
                         std::vector<long double>& v)
{
    // A vector of the right size is kept as the starting point, which lets ProbeAt resume from its
    // last result; any other is replaced by equal shares.
    if (v.size() != n)
        v.assign(n, 1.0L / n);
    std::vector<long double> next(n);
    long double lambda = 0;
    constexpr int MaxIterations = 100000;
    for (int iteration = 0; iteration < MaxIterations; ++iteration) {
        // For rows {1, 2} and {0.5, 1}, the start {0.5, 0.5} gives products 1.5 and 0.75,
        // normalised to 2/3 and 1/3; the next pass sums to 2, the root.
        long double sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            long double s = 0;
            for (std::size_t j = 0; j < n; ++j)
                s += (transposed ? m[j][i] : m[i][j]) * v[j];
            next[i] = s;
            sum += s;
        }
        // v sums to 1, so the sum of M v is the Rayleigh-like estimate of the root.
        lambda = Finite(sum);
        // The sum divides every component below, so zero or less has to stop here; NaN and
        // infinity were already raised by Finite.
        if (!(sum > 0))
            Raise(PlatformError::InvalidOperation);
        long double change = 0;
        for (std::size_t i = 0; i < n; ++i) {
            next[i] /= sum;
            // The change is measured relative to each component, so small priorities settle as
            // tightly as large ones.
            change = std::max(change, std::fabs(next[i] - v[i]) / next[i]);
        }
        v.swap(next);
        // If the change never gets this small, the loop ends at MaxIterations and the last
        // estimate is returned without an error.
        if (change <= 1e-17L)
            break;
    }
    return lambda;
}

/// Lambda max of the matrix with cell (i, j) = e^x and (j, i) = e^-x, with its right and left
/// vectors (warm-started from what they hold), and the sign-bearing derivative in x.
struct Probe {
    long double Lambda;
    // Positive when raising x raises lambda max, so the minimum then lies at a smaller x. Its size
    // lacks the factor 1 / v.w, so only the sign is meaningful.
    long double Slope;
};

// Leaves the probed values in m and the new vectors in right and left. A caller that settles on
// another x must write the two cells again itself.
Probe ProbeAt(LongMatrix& m, std::size_t n, std::size_t i, std::size_t j, long double x,
              std::vector<long double>& right, std::vector<long double>& left)
{
    m[i][j] = std::exp(x);
    m[j][i] = std::exp(-x);
    const long double lambda = PowerIterate(m, n, false, right);
    PowerIterate(m, n, true, left);
    // d lambda / dx is proportional (by 1 / v.w > 0) to v_i w_j a_ij - v_j w_i a_ji.
    return {lambda, left[i] * right[j] * m[i][j] - left[j] * right[i] * m[j][i]};
}

} // namespace

TJudgementMask FullMask(int n)
{
    return TJudgementMask(Size(n), std::vector<bool>(Size(n), true));
}

// The diagonal is scanned too, so a false diagonal cell counts as missing.
bool HasMissing(const TJudgementMask& known)
{
    for (const auto& row : known)
        for (const bool k : row)
            if (!k)
                return true;
    return false;
}

// Walks the graph depth first with an explicit stack, starting from each item not yet in a group.
// Starting points rise, which orders the groups by first item. With only the pairs (0, 1) and (2,
// 3) known among four items, the result is {0, 1} and {2, 3}.
std::vector<std::vector<int>> ComparisonGroups(const TJudgementMask& known, int n)
{
    const std::size_t size = Size(n);
    std::vector<int> group(size, -1);
    std::vector<std::vector<int>> groups;
    for (std::size_t start = 0; start < size; ++start) {
        if (group[start] >= 0)
            continue;
        const int g = int(groups.size());
        groups.emplace_back();
        std::vector<std::size_t> stack{start};
        group[start] = g;
        while (!stack.empty()) {
            const std::size_t i = stack.back();
            stack.pop_back();
            groups.back().push_back(int(i));
            // A judgement known in either direction links the two items.
            for (std::size_t j = 0; j < size; ++j)
                if (j != i && group[j] < 0 && (known[i][j] || known[j][i])) {
                    // Marked when pushed rather than when popped, so no item can enter the stack
                    // twice.
                    group[j] = g;
                    stack.push_back(j);
                }
        }
        // The stack visits later neighbours first, so the group is not yet in increasing order.
        std::sort(groups.back().begin(), groups.back().end());
    }
    return groups;
}

// The base class is initialised before the members, so the message is built from groups and where
// before they are moved away.
TDisconnectedJudgements::TDisconnectedJudgements(std::vector<std::vector<int>> groups,
                                                 std::string where)
    : std::runtime_error((where.empty() ? std::string() : where + ": ") + "Элементы " +
                         GroupsText(groups, " и ") +
                         " не сравниваются между собой: добавьте суждение между группами"),
      groups_(std::move(groups)), where_(std::move(where))
{
}

std::string TDisconnectedJudgements::English() const
{
    return (where_.empty() ? std::string() : where_ + ": ") + "Items " +
           GroupsText(groups_, " and ") +
           " are not compared with each other: add a judgement between the groups";
}

// Builds a new error from the same groups; a name given earlier is replaced, not prefixed.
TDisconnectedJudgements TDisconnectedJudgements::In(std::string where) const
{
    return TDisconnectedJudgements(groups_, std::move(where));
}

// An order below 1 yields no groups and passes here; the completions reject it beforehand in
// CheckShape.
void CheckConnected(const TJudgementMask& known, int n)
{
    std::vector<std::vector<int>> groups = ComparisonGroups(known, n);
    if (groups.size() > 1)
        throw TDisconnectedJudgements(std::move(groups));
}

// Llsm leaves the switch, so a value outside the enumeration also gets "llsm".
const char* MissingMethodName(TMissingMethod method)
{
    switch (method) {
    case TMissingMethod::Harker:
        return "harker";
    case TMissingMethod::Optimal:
        return "optimal";
    case TMissingMethod::Llsm:
        break;
    }
    return "llsm";
}

// Compares with the names MissingMethodName gives, so the spelling is defined once; the match is
// exact, including case.
std::optional<TMissingMethod> MissingMethodOf(std::string_view name)
{
    for (const TMissingMethod method :
         {TMissingMethod::Llsm, TMissingMethod::Harker, TMissingMethod::Optimal})
        if (name == MissingMethodName(method))
            return method;
    return std::nullopt;
}

// Both vectors are read as well as written: one that already has n components serves as the
// starting point. The root returned comes from the right iteration; the left one only fills its
// vector.
long double PerronRoot(const LongMatrix& m, int n, std::vector<long double>* right,
                       std::vector<long double>* left)
{
    std::vector<long double> v;
    std::vector<long double>& r = right ? *right : v;
    const long double lambda = PowerIterate(m, Size(n), false, r);
    if (left)
        PowerIterate(m, Size(n), true, *left);
    return lambda;
}

// Solves the normal equations by elimination, then turns y into weights. With a_12 = 2 and a_23 =
// 3 known and a_13 missing, the weights are 0.6, 0.3 and 0.1, so a_13 becomes 6.
TCompletion CompleteLlsm(const TReal2DArray& a, const TJudgementMask& known, int n)
{
    // The shape comes first because ComparisonGroups indexes the mask without checking bounds.
    CheckShape(a, known, n);
    CheckConnected(known, n);
    const std::size_t size = Size(n);
    // (L + J) y = r: J (all ones) pins sum y = 0, since the entries of r sum to 0 and L's
    // columns do too; L + J is regular on a connected graph.
    LongMatrix m(size, std::vector<long double>(size + 1, 1.0L));
    for (std::size_t i = 0; i < size; ++i) {
        long double r = 0;
        long double degree = 0;
        for (std::size_t j = 0; j < size; ++j)
            if (j != i && known[i][j]) {
                // The cell starts as J's 1, so a known pair ends at 0 and a missing one stays 1.
                // For the chain 1-2-3 the middle row becomes 0, 3, 0.
                m[i][j] -= 1;
                degree += 1;
                // Zero and negative judgements have no usable logarithm; the negated comparison
                // catches NaN as well.
                if (!(a[i][j] > 0))
                    Raise(PlatformError::InvalidOperation);
                r += std::log(static_cast<long double>(a[i][j]));
            }
        m[i][i] += degree;
        m[i][size] = r;
    }
    // Gaussian elimination; taking the largest remaining entry of the column as pivot limits the
    // growth of rounding errors.
    for (std::size_t c = 0; c < size; ++c) {
        std::size_t pivot = c;
        for (std::size_t i = c + 1; i < size; ++i)
            if (std::fabs(m[i][c]) > std::fabs(m[pivot][c]))
                pivot = i;
        std::swap(m[c], m[pivot]);
        for (std::size_t i = c + 1; i < size; ++i) {
            const long double f = m[i][c] / m[c][c];
            // Runs through column size, so the right-hand side is reduced together with the row.
            for (std::size_t j = c; j <= size; ++j)
                m[i][j] -= f * m[c][j];
        }
    }
    std::vector<long double> y(size);
    // Back substitution from the last row up; testing before the decrement lets the unsigned index
    // reach 0 without wrapping.
    for (std::size_t c = size; c-- > 0;) {
        long double s = m[c][size];
        for (std::size_t j = c + 1; j < size; ++j)
            s -= m[c][j] * y[j];
        y[c] = s / m[c][c];
    }
    std::vector<long double> w(size);
    for (std::size_t i = 0; i < size; ++i)
        w[i] = Finite(std::exp(y[i]));
    TCompletion completion;
    completion.Method = TMissingMethod::Llsm;
    completion.Weights = Normalised(std::move(w));
    completion.Completed = CompletedFrom(a, known, n, completion.Weights);
    return completion;
}

// A missing cell w_i / w_j times w_j contributes just w_i, which is what adding 1 to c_ii does.
// With a_12 = 2, a_23 = 3 and a_13 missing, the diagonal is 2, 1, 2 and the vector 6 : 3 : 1 has
// root 3, so a_13 becomes 6.
TCompletion CompleteHarker(const TReal2DArray& a, const TJudgementMask& known, int n)
{
    CheckShape(a, known, n);
    CheckConnected(known, n);
    const std::size_t size = Size(n);
    LongMatrix c(size, std::vector<long double>(size, 0.0L));
    for (std::size_t i = 0; i < size; ++i) {
        c[i][i] = 1;
        for (std::size_t j = 0; j < size; ++j)
            if (j != i) {
                if (known[i][j])
                    c[i][j] = a[i][j];
                else
                    c[i][i] += 1;
            }
    }
    TCompletion completion;
    completion.Method = TMissingMethod::Harker;
    completion.LambdaMax = PerronRoot(c, n, &completion.Weights);
    completion.Weights = Normalised(std::move(completion.Weights));
    completion.Completed = CompletedFrom(a, known, n, completion.Weights);
    return completion;
}

// Shape, connection and positive judgements are checked by CompleteLlsm, which must therefore run
// first. Each missing pair is then moved in turn to its own minimum with the others held fixed,
// and sweeps repeat because moving one pair shifts the minima of the rest.
TCompletion CompleteOptimal(const TReal2DArray& a, const TJudgementMask& known, int n)
{
    TCompletion completion = CompleteLlsm(a, known, n);
    completion.Method = TMissingMethod::Optimal;
    const std::size_t size = Size(n);
    // Each pair is listed once, by its upper cell; the lower cell always follows as the
    // reciprocal.
    std::vector<std::pair<std::size_t, std::size_t>> missing;
    for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = i + 1; j < size; ++j)
            if (!known[i][j])
                missing.emplace_back(i, j);

    LongMatrix m = Extended(completion.Completed, n);
    std::vector<long double> x(missing.size());
    for (std::size_t k = 0; k < missing.size(); ++k)
        x[k] = std::log(m[missing[k].first][missing[k].second]);
    // Shared by all probes, so each power iteration starts from the vectors of a nearby matrix.
    std::vector<long double> right;
    std::vector<long double> left;

    constexpr int MaxSweeps = 10000;
    for (int sweep = 0; sweep < MaxSweeps && !missing.empty(); ++sweep) {
        long double largestMove = 0;
        for (std::size_t k = 0; k < missing.size(); ++k) {
            const auto [i, j] = missing[k];
            const long double x0 = x[k];
            // A bracket [lo, hi] with the slope negative at lo and positive at hi, grown
            // from the current value; then bisection to the last bits.
            long double lo = x0;
            long double hi = x0;
            const long double slope0 = ProbeAt(m, size, i, j, x0, right, left).Slope;
            // Already at the minimum; the probe has just written x0 into m, so nothing needs
            // restoring.
            if (slope0 == 0) {
                continue;
            }
            long double step = 0.5L;
            // Steps away from the slope's sign, trying distances 0.5, 1, 2 and so on from x0. The
            // other end follows to the last point tried, so the bracket spans only the final step.
            for (int grow = 0; grow < 200; ++grow, step *= 2) {
                if (slope0 > 0) {
                    lo = x0 - step;
                    if (ProbeAt(m, size, i, j, lo, right, left).Slope <= 0)
                        break;
                    hi = lo;
                } else {
                    hi = x0 + step;
                    if (ProbeAt(m, size, i, j, hi, right, left).Slope >= 0)
                        break;
                    lo = hi;
                }
            }
            for (int halving = 0; halving < 200; ++halving) {
                const long double mid = (lo + hi) / 2;
                // Stops when no representable value lies between the ends, or when the width is
                // within 1e-15, taken relative to mid once that exceeds 1 in size.
                if (!(mid > lo && mid < hi) || hi - lo <= 1e-15L * std::max(1.0L, std::fabs(mid)))
                    break;
                if (ProbeAt(m, size, i, j, mid, right, left).Slope > 0)
                    hi = mid;
                else
                    lo = mid;
            }
            x[k] = (lo + hi) / 2;
            // The last probe left m at another x, so the chosen value must be written back before
            // the next pair is probed.
            m[i][j] = std::exp(x[k]);
            m[j][i] = std::exp(-x[k]);
            largestMove = std::max(largestMove, std::fabs(x[k] - x0));
        }
        if (largestMove <= 1e-12L)
            break;
    }
    // The vectors still belong to the last probe, so the root and the right vector are computed
    // again for the final matrix.
    completion.LambdaMax = PerronRoot(m, n, &right);
    completion.Weights = Normalised(right);
    // Replaces the LLSM values in both cells of each missing pair; known cells and the diagonal
    // stay as they were.
    for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = 0; j < size; ++j)
            if (!known[i][j] && i != j)
                completion.Completed[i][j] = ToDouble(m[i][j]);
    return completion;
}

// Any value other than Harker or Optimal falls back to LLSM, matching MissingMethodName.
TCompletion CompleteMissing(TMissingMethod method, const TReal2DArray& a,
                            const TJudgementMask& known, int n)
{
    switch (method) {
    case TMissingMethod::Harker:
        return CompleteHarker(a, known, n);
    case TMissingMethod::Optimal:
        return CompleteOptimal(a, known, n);
    case TMissingMethod::Llsm:
        break;
    }
    return CompleteLlsm(a, known, n);
}

} // namespace kelm
