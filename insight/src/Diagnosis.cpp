// SPDX-License-Identifier: MIT
#include "kelm/insight/Diagnosis.h"

#include "kelm/analysis/Arithmetic.h"
#include "kelm/analysis/Plausibility.h"
#include "kelm/analysis/WarmStart.h"
#include "kelm/data/Processors.h"
#include "kelm/insight/Consistency.h"

#include "kelm/insight/Parallel.h"
#include "Ties.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <mutex>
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

/// From this order on, a revision's principal pair comes from the warm-started iteration:
/// below it a decomposition per revision costs little (a few milliseconds in all at order
/// 15) and the figures stay the decomposition's to the last digit.
constexpr int WarmStartOrder = 16;

/// d lambda max / d ln x with a_ij = x, a_ji = 1/x: x v_i w_j - v_j w_i / x. With the
/// program's solver w and v come from one decomposition (its right and left vectors), and
/// from order WarmStartOrder on from the iteration warm-started at the vectors of the step
/// before (on A and on A^T) where it settles; another solver decomposes A and A^T.
class LogDerivative
{
public:
    LogDerivative(const TReal2DArray& matrix, int n, int i, int j, const EigenSolver& solver,
                  bool leftRight)
        : matrix_(matrix), n_(n), i_(i), j_(j), leftRight_(leftRight),
          warm_(leftRight && n >= WarmStartOrder)
    {
        state_.Solver = solver;
        if (warm_) {
            original_ = matrix;
            transposed_ = Transposed(matrix, n);
        }
    }

    std::optional<long double> operator()(long double t)
    {
        const long double x = std::exp(t);
        const double upper = ToDouble(x), lower = ToDouble(1 / x);
        matrix_[size_t(i_)][size_t(j_)] = upper;
        matrix_[size_t(j_)][size_t(i_)] = lower;
        std::optional<std::vector<long double>> w, v;
        if (warm_ && !right_.empty()) {
            std::optional<TPrincipalPair> r =
                RevisedPrincipalPair(original_, n_, i_, j_, upper, lower, right_);
            std::optional<TPrincipalPair> l =
                r ? RevisedPrincipalPair(transposed_, n_, j_, i_, upper, lower, left_)
                  : std::nullopt;
            if (r && l) {
                right_ = r->Priorities;
                left_ = l->Priorities;
                w = std::move(r->Priorities);
                v = ScaledLeft(std::move(l->Priorities), *w);
            }
        }
        if (w) {
        } else if (leftRight_) {
            TEigenAnalysis both = AnalyseEigen(matrix_, n_, AlglibLeftRightSolver, false);
            if (!both.Result.Converged)
                return std::nullopt;
            const size_t column = size_t(both.Result.PrincipalColumn);
            std::vector<long double> u(static_cast<size_t>(n_));
            long double sum = 0;
            for (size_t k = 0; k < u.size(); ++k)
                sum += u[k] = both.LeftEigenVectors[k][column];
            w = std::move(both.Result.Priorities);
            if (warm_) {
                right_ = *w;
                left_ = u;
                for (long double& value : left_)
                    value = Divide(value, sum);
            }
            v = ScaledLeft(std::move(u), *w);
        } else {
            w = PrincipalPriorities(state_, matrix_, n_);
            if (!w)
                return std::nullopt;
            v = ScaledLeft(PrincipalPriorities(state_, Transposed(matrix_, n_), n_), *w);
        }
        if (!v)
            return std::nullopt;
        const size_t i = size_t(i_), j = size_t(j_);
        return x * (*v)[i] * (*w)[j] - (*v)[j] * (*w)[i] / x;
    }

private:
    TReal2DArray matrix_;
    int n_, i_, j_;
    bool leftRight_;
    bool warm_;
    TAnalysisState state_;
    /// For the warm start: the matrix as given and its transpose, and the last step's
    /// right and left principal vectors (each summing to 1).
    TReal2DArray original_, transposed_;
    std::vector<long double> right_, left_;
};

/// The x minimising lambda max over a_ij = x, a_ji = 1/x. Lambda max is convex in ln x, so
/// its derivative there rises through one root: bracketed from ln a_ij outwards, then
/// Brent's method to 1e-13 in ln x (1e-12 relative in x).
std::optional<long double> OptimalValue(const TReal2DArray& matrix, int n, int i, int j,
                                        const EigenSolver& solver, bool leftRight)
{
    LogDerivative derivative(matrix, n, i, j, solver, leftRight);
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

bool IsProgramSolver(const EigenSolver& solver)
{
    using Function = bool (*)(const TReal2DArray&, int, TReal1DArray&, TReal1DArray&, TReal2DArray&,
                              TReal2DArray&);
    const Function* function = solver.target<Function>();
    return !solver || (function && *function == &AlglibEigenSolver);
}

/// The cells of a revision: a_ij := the suggestion, a_ji := its reciprocal as a file holds it.
std::pair<double, double> RevisedCells(const TJudgementDiagnosis& row)
{
    const double step = row.SuggestionStep;
    return {row.Suggestion, row.SuggestionInverse ? step : 1 / step};
}

TRevisionEffect EffectOf(const TMatrixAnalysis& before, long double lambda,
                         std::optional<long double> ratio, std::vector<long double> priorities)
{
    TRevisionEffect effect;
    effect.Converged = true;
    effect.LambdaMax = lambda;
    effect.ConsistencyRatio = ratio;
    effect.Ranking = RankOrder(priorities);
    effect.Priorities = std::move(priorities);
    effect.RankingChanges = effect.Ranking != before.Ranking;
    return effect;
}

/// The revision's principal pair from the warm-started iteration, with the checks of a full
/// analysis; none where it does not settle.
std::optional<TPrincipalPair> WarmPair(const TMatrixAnalysis& analysis,
                                       const TJudgementDiagnosis& row)
{
    const auto [upper, lower] = RevisedCells(row);
    std::optional<TPrincipalPair> pair = RevisedPrincipalPair(
        analysis.Matrix, analysis.Order, row.Row, row.Column, upper, lower, analysis.Priorities);
    if (pair)
        CheckPlausible(analysis.Matrix, analysis.Order, pair->LambdaMax, pair->Priorities);
    return pair;
}

TRevisionEffect FullEffect(const TMatrixAnalysis& analysis, const TJudgementDiagnosis& row,
                           const EigenSolver& solver, bool warm)
{
    const int n = analysis.Order;
    if (warm && n >= WarmStartOrder) {
        if (std::optional<TPrincipalPair> pair = WarmPair(analysis, row)) {
            std::optional<long double> ratio;
            if (n < 16)
                ratio = Finite(ConsistencyRatioOf(ConsistencyIndexOf(pair->LambdaMax, n), n));
            return EffectOf(analysis, pair->LambdaMax, ratio, std::move(pair->Priorities));
        }
    }
    TReal2DArray revised = analysis.Matrix;
    const auto [upper, lower] = RevisedCells(row);
    revised[size_t(row.Row)][size_t(row.Column)] = upper;
    revised[size_t(row.Column)][size_t(row.Row)] = lower;
    TMatrixAnalysis after = AnalyseMatrix(revised, n, solver);
    if (!after.Converged)
        return TRevisionEffect{};
    return EffectOf(analysis, after.LambdaMax, after.ConsistencyRatio, std::move(after.Priorities));
}

/// lambda' alone, for a row that is not printed: all it takes to choose the best revision.
std::optional<long double> RevisedLambda(const TMatrixAnalysis& analysis,
                                         const TJudgementDiagnosis& row, const EigenSolver& solver,
                                         bool warm)
{
    if (warm)
        if (const std::optional<TPrincipalPair> pair = WarmPair(analysis, row))
            return pair->LambdaMax;
    const TRevisionEffect effect = FullEffect(analysis, row, solver, false);
    return effect.Converged ? std::optional<long double>(effect.LambdaMax) : std::nullopt;
}

/// The rows of a matrix's diagnosis with nothing analysed again, in their order.
TDiagnosis RowsOf(const TMatrixAnalysis& analysis, const EigenSolver& solver)
{
    TDiagnosis diagnosis;
    const int n = analysis.Order;
    diagnosis.Order = n;
    diagnosis.Applicable = n >= 3;
    if (!analysis.Converged)
        return diagnosis;
    const std::vector<long double>& w = analysis.Priorities;
    if (diagnosis.Applicable) {
        std::optional<std::vector<long double>> left =
            LeftPrincipalVector(analysis.Matrix, n, w, solver);
        if (!left)
            return diagnosis;
        diagnosis.LeftVector = std::move(*left);
    }
    diagnosis.Converged = true;
    if (!diagnosis.Applicable)
        return diagnosis;
    const std::vector<long double>& v = diagnosis.LeftVector;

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
            // Insertion keeps row-major order among ties, whatever the tolerance groups.
            size_t at = rows.size();
            while (at > 0 && ClearlyBelow(rows[at - 1].Deviation, row.Deviation))
                --at;
            rows.insert(rows.begin() + std::ptrdiff_t(at), std::move(row));
        }
    diagnosis.Judgements = std::move(rows);
    return diagnosis;
}

/// One matrix's diagnosis on its way: its rows, then what is analysed again of each.
struct TMatrixRun {
    const TMatrixAnalysis* Analysis = nullptr;
    TDiagnosis Diagnosis;
    /// The rows analysed in full: the first Full.
    size_t Full = 0;
    /// lambda' of every row that changes, where it converged (with the effects).
    std::vector<std::optional<long double>> Lambda;
    /// The first error met, in the order of one pass: the rows, each row, the best.
    std::exception_ptr Error;
    size_t ErrorRow = 0;
    std::mutex Guard;

    void Fail(size_t row)
    {
        const std::lock_guard<std::mutex> lock(Guard);
        if (!Error || row < ErrorRow) {
            Error = std::current_exception();
            ErrorRow = row;
        }
    }
};

/// Diagnoses the matrices of runs side by side: every row of every matrix is a task of its
/// own, so that one large matrix keeps every processor busy as well as many small ones.
/// Each run's error stays with it; a cancelled run raises DiagnosisCancelled.
void Diagnose(std::vector<TMatrixRun>& runs, const TDiagnosisOptions& options,
              const EigenSolver& solver)
{
    TDiagnosisControl* control = options.Control;
    const std::function<bool()> stop = [control] { return control && control->Cancelled(); };
    const bool warm = IsProgramSolver(solver);
    // Threads pay only where the work outweighs starting them (some 50 microseconds each):
    // a decomposition of order n costs about n^3 / 2000 microseconds.
    const auto threadsFor = [](double cubes) {
        return cubes < 2e5 ? size_t(1) : size_t(UsableProcessors());
    };
    double baseCubes = 0;
    for (const TMatrixRun& run : runs)
        baseCubes += std::pow(double(run.Analysis->Order), 3);
    const size_t perMatrix = threadsFor(runs.size() > 1 ? baseCubes : 0);

    ParallelFor(
        runs.size(), perMatrix,
        [&](size_t m, size_t) {
            TMatrixRun& run = runs[m];
            try {
                run.Diagnosis = RowsOf(*run.Analysis, solver);
            } catch (...) {
                run.Fail(0);
            }
        },
        stop);

    // The tasks: (matrix, row) in file order, row by row.
    std::vector<std::pair<size_t, size_t>> tasks;
    for (size_t m = 0; m < runs.size(); ++m) {
        TMatrixRun& run = runs[m];
        const size_t count = run.Error ? 0 : run.Diagnosis.Judgements.size();
        run.Full = options.Top ? std::min(count, size_t(std::max(0, *options.Top))) : count;
        run.Lambda.assign(count, std::nullopt);
        if (!options.Effects && !options.AllValues)
            continue;
        for (size_t k = 0; k < (options.Effects ? count : run.Full); ++k)
            tasks.emplace_back(m, k);
    }
    if (control)
        control->AddSteps(
            static_cast<long long>(tasks.size() + (options.Effects ? runs.size() : 0)));

    double taskCubes = 0;
    for (const auto& [m, k] : tasks)
        taskCubes += std::pow(double(runs[m].Analysis->Order), 3) *
                     (options.AllValues && k < runs[m].Full ? 16 : 1);
    ParallelFor(
        tasks.size(), threadsFor(taskCubes),
        [&](size_t t, size_t) {
            TMatrixRun& run = runs[tasks[t].first];
            const size_t k = tasks[t].second;
            const TMatrixAnalysis& analysis = *run.Analysis;
            TJudgementDiagnosis& row = run.Diagnosis.Judgements[k];
            try {
                if (options.Effects && k < run.Full) {
                    row.Effect = FullEffect(analysis, row, solver, warm);
                    if (row.Effect->Converged)
                        run.Lambda[k] = row.Effect->LambdaMax;
                } else if (options.Effects && row.Changes) {
                    run.Lambda[k] = RevisedLambda(analysis, row, solver, warm);
                }
                if (options.AllValues && k < run.Full) {
                    TAnalysisState state;
                    state.Solver = solver;
                    row.HarkerValue =
                        HarkerValue(state, analysis.Matrix, analysis.Order, row.Row, row.Column);
                    row.OptimalValue = OptimalValue(analysis.Matrix, analysis.Order, row.Row,
                                                    row.Column, solver, warm);
                }
            } catch (...) {
                run.Fail(k + 1);
            }
            if (control)
                control->Step();
        },
        stop);
    if (stop())
        throw DiagnosisCancelled();
    if (!options.Effects)
        return;

    // The best revision of each matrix, analysed in full where it was not.
    ParallelFor(
        runs.size(), perMatrix,
        [&](size_t m, size_t) {
            TMatrixRun& run = runs[m];
            if (control)
                control->Step();
            if (run.Error)
                return;
            TDiagnosis& diagnosis = run.Diagnosis;
            std::optional<size_t> best;
            for (size_t k = 0; k < diagnosis.Judgements.size(); ++k) {
                if (!diagnosis.Judgements[k].Changes || !run.Lambda[k])
                    continue;
                if (!best || ClearlyBelow(*run.Lambda[k], *run.Lambda[*best]))
                    best = k;
            }
            if (!best || !ClearlyBelow(*run.Lambda[*best], run.Analysis->LambdaMax))
                return;
            TJudgementDiagnosis& row = diagnosis.Judgements[*best];
            try {
                if (!row.Effect)
                    row.Effect = FullEffect(*run.Analysis, row, solver, warm);
            } catch (...) {
                run.Fail(diagnosis.Judgements.size() + 1);
                return;
            }
            if (row.Effect->Converged &&
                ClearlyBelow(row.Effect->LambdaMax, run.Analysis->LambdaMax))
                diagnosis.BestRevision = best;
        },
        stop);
    if (stop())
        throw DiagnosisCancelled();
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
    std::vector<TMatrixRun> runs(1);
    runs.front().Analysis = &analysis;
    Diagnose(runs, options, solver);
    if (runs.front().Error)
        std::rethrow_exception(runs.front().Error);
    return std::move(runs.front().Diagnosis);
}

namespace
{

THierarchyMatrixDiagnosis CarriedThrough(const THierarchy& hierarchy,
                                         const THierarchyMatrix& matrix, TDiagnosis diagnosis)
{
    THierarchyMatrixDiagnosis entry;
    entry.Diagnosis = std::move(diagnosis);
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
    const size_t count = hierarchy.Matrices.size();
    std::vector<TMatrixRun> runs(count);
    for (size_t m = 0; m < count; ++m)
        runs[m].Analysis = &hierarchy.Matrices[m].Analysis;
    Diagnose(runs, options, solver);
    // The error of the first failing matrix in file order, as one pass would have met it.
    for (const TMatrixRun& run : runs)
        if (run.Error)
            std::rethrow_exception(run.Error);
    std::vector<THierarchyMatrixDiagnosis> result;
    result.reserve(count);
    for (size_t m = 0; m < count; ++m)
        result.push_back(
            CarriedThrough(hierarchy, hierarchy.Matrices[m], std::move(runs[m].Diagnosis)));
    return result;
}

} // namespace kelm
