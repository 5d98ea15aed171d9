// SPDX-License-Identifier: MIT
#include "kelm/insight/Diagnosis.h"

#include "kelm/analysis/Arithmetic.h"
#include "kelm/insight/Consistency.h"

#include "Ties.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>
#include <utility>

namespace kelm
{

namespace
{

/// The eigenvector method's priorities of a matrix; none when the decomposition does not
/// converge. The state is the caller's so that repeated runs reuse its arrays.
std::optional<std::vector<long double>> PrincipalPriorities(TAnalysisState& state,
                                                            const TReal2DArray& matrix, int n)
{
    state.JudgementMatrix = matrix;
    state.MatrixOrder = n;
    TPriorityResult result = ComputePriorities(state, false);
    if (!result.Converged)
        return std::nullopt;
    return std::move(result.Priorities);
}

TReal2DArray Transposed(const TReal2DArray& matrix, int n)
{
    TReal2DArray t(static_cast<size_t>(n), TReal1DArray(static_cast<size_t>(n)));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            t[size_t(j)][size_t(i)] = matrix[size_t(i)][size_t(j)];
    return t;
}

std::optional<std::vector<long double>> ScaledLeft(std::optional<std::vector<long double>> u,
                                                   const std::vector<long double>& w)
{
    if (!u)
        return std::nullopt;
    long double dot = 0;
    for (size_t k = 0; k < w.size(); ++k)
        dot += (*u)[k] * w[k];
    for (long double& x : *u)
        x = Divide(x, dot);
    return u;
}

/// m_ij: the geometric mean of the paths i -> k -> j through every other item.
long double ImpliedValue(const TReal2DArray& matrix, int n, int i, int j)
{
    long double product = 1;
    for (int k = 0; k < n; ++k)
        if (k != i && k != j)
            product *= PairJudgement(matrix, i, k) * PairJudgement(matrix, k, j);
    if (n == 3)
        return product;
    if (n == 4)
        return std::sqrt(product);
    return std::pow(product, 1.0L / (n - 2));
}

/// Saaty's scale step of x: k in 1..9 and whether the value is 1/k. A half rounds up, and
/// a value that ties with a half is that half: the 2.5 of 1/2 and 5 comes out of a stored
/// 0.2 as 2.4999... and is still 2.5.
std::pair<int, bool> ScaleStep(long double x)
{
    const auto step = [](long double y) {
        const long double half = std::floor(y) + 0.5L;
        if (Ties(y, half))
            y = half;
        return int(std::fmin(9.0L, std::fmax(1.0L, std::floor(y + 0.5L))));
    };
    if (x >= 1)
        return {step(x), false};
    const int k = step(Divide(1, x));
    return {k, k > 1};
}

/// d lambda max / d ln x with a_ij = x, a_ji = 1/x: x v_i w_j - v_j w_i / x.
class LogDerivative
{
public:
    LogDerivative(const TReal2DArray& matrix, int n, int i, int j, const EigenSolver& solver)
        : matrix_(matrix), n_(n), i_(i), j_(j)
    {
        state_.Solver = solver;
    }

    std::optional<long double> operator()(long double t)
    {
        const long double x = std::exp(t);
        matrix_[size_t(i_)][size_t(j_)] = ToDouble(x);
        matrix_[size_t(j_)][size_t(i_)] = ToDouble(1 / x);
        const std::optional<std::vector<long double>> w = PrincipalPriorities(state_, matrix_, n_);
        if (!w)
            return std::nullopt;
        const std::optional<std::vector<long double>> v =
            ScaledLeft(PrincipalPriorities(state_, Transposed(matrix_, n_), n_), *w);
        if (!v)
            return std::nullopt;
        const size_t i = size_t(i_), j = size_t(j_);
        return x * (*v)[i] * (*w)[j] - (*v)[j] * (*w)[i] / x;
    }

private:
    TReal2DArray matrix_;
    int n_, i_, j_;
    TAnalysisState state_;
};

/// The x minimising lambda max over a_ij = x, a_ji = 1/x. Lambda max is convex in ln x, so
/// its derivative there rises through one root: bracketed from ln a_ij outwards, then
/// Brent's method to 1e-13 in ln x (1e-12 relative in x).
std::optional<long double> OptimalValue(const TReal2DArray& matrix, int n, int i, int j,
                                        const EigenSolver& solver)
{
    LogDerivative derivative(matrix, n, i, j, solver);
    long double a = std::log(static_cast<long double>(matrix[size_t(i)][size_t(j)]));
    std::optional<long double> fa = derivative(a);
    if (!fa)
        return std::nullopt;
    if (*fa == 0)
        return std::exp(a);
    const long double direction = *fa > 0 ? -1 : 1;
    long double b = a, step = 0.5L;
    std::optional<long double> fb;
    for (;;) {
        b = a + direction * step;
        fb = derivative(b);
        if (!fb)
            return std::nullopt;
        if ((*fb > 0) != (*fa > 0) || *fb == 0)
            break;
        a = b;
        fa = fb;
        step *= 2;
        if (step > 128)
            return std::nullopt;
    }

    // Brent's root finder: inverse quadratic interpolation, secant or bisection steps with
    // b the best estimate and c the other end of the bracket.
    constexpr long double tolerance = 1e-13L;
    long double c = a, fc = *fa, fbv = *fb, fav = *fa, d = b - a, e = d;
    for (int iteration = 0; iteration < 200; ++iteration) {
        if ((fbv > 0) == (fc > 0)) {
            c = a;
            fc = fav;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fbv)) {
            a = b;
            b = c;
            c = a;
            fav = fbv;
            fbv = fc;
            fc = fav;
        }
        const long double half = (c - b) / 2;
        if (std::fabs(half) <= tolerance || fbv == 0)
            return std::exp(b);
        if (std::fabs(e) >= tolerance && std::fabs(fav) > std::fabs(fbv)) {
            long double p, q;
            const long double s = fbv / fav;
            if (a == c) {
                p = 2 * half * s;
                q = 1 - s;
            } else {
                const long double r = fbv / fc;
                const long double t = fav / fc;
                p = s * (2 * half * t * (t - r) - (b - a) * (r - 1));
                q = (t - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            p = std::fabs(p);
            if (2 * p < std::fmin(3 * half * q - std::fabs(tolerance * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = half;
                e = d;
            }
        } else {
            d = half;
            e = d;
        }
        a = b;
        fav = fbv;
        b += std::fabs(d) > tolerance ? d : (half > 0 ? tolerance : -tolerance);
        const std::optional<long double> next = derivative(b);
        if (!next)
            return std::nullopt;
        fbv = *next;
    }
    return std::exp(b);
}

std::optional<long double> HarkerValue(TAnalysisState& state, TReal2DArray matrix, int n, int i,
                                       int j)
{
    matrix[size_t(i)][size_t(j)] = 0;
    matrix[size_t(j)][size_t(i)] = 0;
    matrix[size_t(i)][size_t(i)] += 1;
    matrix[size_t(j)][size_t(j)] += 1;
    const std::optional<std::vector<long double>> w = PrincipalPriorities(state, matrix, n);
    if (!w)
        return std::nullopt;
    return Divide((*w)[size_t(i)], (*w)[size_t(j)]);
}

TRevisionEffect EffectOf(const TMatrixAnalysis& analysis, const TJudgementDiagnosis& row,
                         const EigenSolver& solver)
{
    TReal2DArray revised = analysis.Matrix;
    const double step = row.SuggestionStep;
    revised[size_t(row.Row)][size_t(row.Column)] = row.Suggestion;
    revised[size_t(row.Column)][size_t(row.Row)] = row.SuggestionInverse ? step : 1 / step;
    const TMatrixAnalysis after = AnalyseMatrix(revised, analysis.Order, solver);
    TRevisionEffect effect;
    effect.Converged = after.Converged;
    if (!after.Converged)
        return effect;
    effect.LambdaMax = after.LambdaMax;
    effect.ConsistencyRatio = after.ConsistencyRatio;
    effect.Priorities = after.Priorities;
    effect.Ranking = after.Ranking;
    effect.RankingChanges = after.Ranking != analysis.Ranking;
    return effect;
}

} // namespace

QString SuggestionCell(int step, bool inverse, const TNumberStyle& style)
{
    if (!inverse)
        return QString::number(step);
    // k/10 for k in 1..9.
    return QStringLiteral("0") + style.Separator + QString::number(step);
}

std::optional<std::vector<long double>> LeftPrincipalVector(const TReal2DArray& matrix, int order,
                                                            const std::vector<long double>& w,
                                                            const EigenSolver& solver)
{
    TAnalysisState state;
    state.Solver = solver;
    return ScaledLeft(PrincipalPriorities(state, Transposed(matrix, order), order), w);
}

TDiagnosis DiagnoseMatrix(const TMatrixAnalysis& analysis, const TDiagnosisOptions& options,
                          const EigenSolver& solver)
{
    TDiagnosis diagnosis;
    const int n = analysis.Order;
    diagnosis.Order = n;
    diagnosis.Applicable = n >= 3;
    if (!analysis.Converged)
        return diagnosis;
    const std::vector<long double>& w = analysis.Priorities;
    std::optional<std::vector<long double>> left;
    if (diagnosis.Applicable) {
        left = LeftPrincipalVector(analysis.Matrix, n, w, solver);
        if (!left)
            return diagnosis;
        diagnosis.LeftVector = *left;
    }
    diagnosis.Converged = true;
    if (!diagnosis.Applicable)
        return diagnosis;
    const std::vector<long double>& v = diagnosis.LeftVector;

    TAnalysisState state;
    state.Solver = solver;
    std::vector<TJudgementDiagnosis> rows;
    rows.reserve(size_t(n * (n - 1) / 2));
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            TJudgementDiagnosis row;
            row.Row = i;
            row.Column = j;
            const double a = analysis.Matrix[size_t(i)][size_t(j)];
            row.Value = a;
            const long double wi = w[size_t(i)], wj = w[size_t(j)];
            row.Epsilon = Divide(a * wj, wi);
            row.Deviation = std::fabs(std::log(row.Epsilon));
            row.HarkerDerivative =
                v[size_t(i)] * wj - Divide(v[size_t(j)] * wi, static_cast<long double>(a) * a);
            row.ConsistentValue = Divide(wi, wj);
            row.ImpliedValue = ImpliedValue(analysis.Matrix, n, i, j);
            const auto [step, inverse] = ScaleStep(row.ImpliedValue);
            row.SuggestionStep = step;
            row.SuggestionInverse = inverse;
            row.Suggestion = inverse ? 1 / double(step) : double(step);
            row.Changes = row.Suggestion != a;
            if (options.Effects)
                row.Effect = EffectOf(analysis, row, solver);
            if (options.AllValues) {
                row.HarkerValue = HarkerValue(state, analysis.Matrix, n, i, j);
                row.OptimalValue = OptimalValue(analysis.Matrix, n, i, j, solver);
            }
            // Insertion keeps row-major order among ties, whatever the tolerance groups.
            size_t at = rows.size();
            while (at > 0 && ClearlyBelow(rows[at - 1].Deviation, row.Deviation))
                --at;
            rows.insert(rows.begin() + std::ptrdiff_t(at), std::move(row));
        }
    diagnosis.Judgements = std::move(rows);

    if (options.Effects) {
        std::optional<size_t> best;
        for (size_t k = 0; k < diagnosis.Judgements.size(); ++k) {
            const TJudgementDiagnosis& row = diagnosis.Judgements[k];
            if (!row.Changes || !row.Effect || !row.Effect->Converged)
                continue;
            if (!best ||
                ClearlyBelow(row.Effect->LambdaMax, diagnosis.Judgements[*best].Effect->LambdaMax))
                best = k;
        }
        const long double lambda = analysis.LambdaMax;
        if (best && ClearlyBelow(diagnosis.Judgements[*best].Effect->LambdaMax, lambda))
            diagnosis.BestRevision = best;
    }
    return diagnosis;
}

namespace
{

THierarchyMatrixDiagnosis DiagnoseHierarchyMatrix(const THierarchy& hierarchy,
                                                  const THierarchyMatrix& matrix,
                                                  const TDiagnosisOptions& options,
                                                  const EigenSolver& solver)
{
    THierarchyMatrixDiagnosis entry;
    entry.Diagnosis = DiagnoseMatrix(matrix.Analysis, options, solver);
    if (!entry.Diagnosis.BestRevision)
        return entry;
    const TRevisionEffect& effect =
        *entry.Diagnosis.Judgements[*entry.Diagnosis.BestRevision].Effect;
    // The revised matrix's priorities stored as the command stores them.
    std::vector<long double> weights = hierarchy.CriteriaWeights;
    std::vector<std::vector<long double>> local = hierarchy.LocalPriorities;
    const size_t count = effect.Priorities.size();
    if (matrix.Criterion == 0) {
        for (size_t c = 0; c < weights.size() && c < count; ++c)
            weights[c] = ToDouble(effect.Priorities[c]);
    } else {
        const size_t c = size_t(matrix.Criterion - 1);
        for (size_t i = 0; i < local.size() && i < count; ++i)
            if (c < local[i].size())
                local[i][c] = ToDouble(effect.Priorities[i]);
    }
    std::vector<long double> overall = Synthesise(local, weights);
    entry.OverallRankingAfter = RankOrder(overall);
    entry.OverallRankingChanges = *entry.OverallRankingAfter != hierarchy.Ranking;
    entry.OverallAfter = std::move(overall);
    return entry;
}

} // namespace

std::vector<THierarchyMatrixDiagnosis> DiagnoseHierarchy(const THierarchy& hierarchy,
                                                         const TDiagnosisOptions& options,
                                                         const EigenSolver& solver)
{
    // The matrices are diagnosed on as many threads as there are processors: each analyses
    // every judgement's revision again, and they share nothing but the hierarchy they read.
    const size_t count = hierarchy.Matrices.size();
    std::vector<THierarchyMatrixDiagnosis> result(count);
    std::vector<std::exception_ptr> errors(count);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t m = next++; m < count; m = next++) {
            try {
                result[m] =
                    DiagnoseHierarchyMatrix(hierarchy, hierarchy.Matrices[m], options, solver);
            } catch (...) {
                errors[m] = std::current_exception();
            }
        }
    };
    const size_t threads =
        std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    // The error of the first failing matrix in file order, as one pass would have met it.
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
    return result;
}

} // namespace kelm
