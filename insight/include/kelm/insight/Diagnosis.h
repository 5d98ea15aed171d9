// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/analysis/Priorities.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/MatrixAnalysis.h"

#include <QChar>
#include <QString>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelm
{

/// What a matrix becomes when one judgement is revised, analysed again.
struct TRevisionEffect {
    bool Converged = false;
    long double LambdaMax = 0;
    /// The program's random-index table; none above order 15.
    std::optional<long double> ConsistencyRatio;
    std::vector<long double> Priorities;
    std::vector<int> Ranking;
    bool RankingChanges = false;
};

/// One upper judgement (Row < Column, both 0-based) of a matrix with eigenvector
/// priorities w and left principal vector v (v^T w = 1).
struct TJudgementDiagnosis {
    int Row = 0;
    int Column = 0;
    /// a_ij as the matrix holds it.
    double Value = 0;
    /// epsilon = a_ij w_j / w_i and the deviation |ln epsilon| that orders the rows.
    long double Epsilon = 0;
    long double Deviation = 0;
    /// Harker's d lambda max / d a_ij = v_i w_j - v_j w_i / a_ij^2.
    long double HarkerDerivative = 0;
    /// Saaty's consistent value w_i / w_j.
    long double ConsistentValue = 0;
    /// m_ij = (prod_{k != i,j} a_ik a_kj)^(1/(n-2)): what the other judgements say.
    long double ImpliedValue = 0;
    /// m_ij put on Saaty's scale: SuggestionStep k >= 1 with SuggestionInverse for 1/k.
    int SuggestionStep = 1;
    bool SuggestionInverse = false;
    double Suggestion = 1;
    /// Whether the suggestion differs from a_ij.
    bool Changes = false;
    /// The matrix with a_ij := s, a_ji := 1/s analysed again (not computed on request, nor
    /// for a row beyond TDiagnosisOptions::Top but the best revision).
    std::optional<TRevisionEffect> Effect;
    /// --all-values: Harker's value w'_i / w'_j (w' of A with a_ij = a_ji = 0 and 1 added
    /// to a_ii and a_jj) and the x minimising lambda max(A with a_ij = x, a_ji = 1/x).
    /// None when a decomposition did not converge (or beyond TDiagnosisOptions::Top).
    std::optional<long double> HarkerValue;
    std::optional<long double> OptimalValue;
};

/// The cell text that writes a suggestion in a matrix file: "k", or for 1/k the decimal
/// k/10 with the given separator ("0.3").
QString SuggestionCell(int step, bool inverse, const TNumberStyle& style);

/// Watches a running diagnosis from another thread and may stop it: the window's progress
/// bar and Cancel button, kelm-cli's progress line. Every member may be used from any
/// thread while the diagnosis runs.
class TDiagnosisControl
{
public:
    /// Asks the diagnosis to stop; it ends soon after by raising DiagnosisCancelled.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }
    /// Steps done and all the steps known so far: one per judgement whose revision is
    /// analysed again or whose values are sought, and one per matrix for its best revision.
    long long Done() const { return done_; }
    long long Total() const { return total_; }

    /// For the diagnosis itself.
    void AddSteps(long long steps) { total_ += steps; }
    void Step() { ++done_; }

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<long long> done_{0};
    std::atomic<long long> total_{0};
};

/// A diagnosis stopped by TDiagnosisControl::Cancel: it has no result.
class DiagnosisCancelled : public std::runtime_error
{
public:
    DiagnosisCancelled() : std::runtime_error("Диагностика прервана") {}
};

/// Without effects the rows alone are cheap enough to follow every edit: at order 15 the
/// analysis, MeasureConsistency and the rows take about 0.35 ms, and Judgements.front() is
/// the most inconsistent judgement. The effects add one analysis per row, all values one
/// decomposition per root-finding step; they run on every processor the process may use.
struct TDiagnosisOptions {
    TDiagnosisOptions() = default;
    TDiagnosisOptions(bool effects, bool allValues) : Effects(effects), AllValues(allValues) {}

    /// Analyse every revision again (lambda', CR', ranking after) and pick the best one.
    bool Effects = true;
    /// Harker's value and the optimal value of every judgement.
    bool AllValues = false;
    /// Only the first Top rows of the ordered list are analysed in full (their effect and
    /// values), and the best revision: the others get lambda' alone, to choose the best
    /// among every row. All rows without it.
    std::optional<int> Top;
    /// Watches the run and may stop it; none: it runs to its end.
    TDiagnosisControl* Control = nullptr;
};

/// The diagnosis of one analysed matrix.
struct TDiagnosis {
    int Order = 0;
    /// Orders 1 and 2 are always consistent: nothing to diagnose, no rows.
    bool Applicable = false;
    /// False when a decomposition (of A or of A^T) did not converge: no figures then.
    bool Converged = false;
    /// v, the left principal vector scaled so that v^T w = 1.
    std::vector<long double> LeftVector;
    /// Decreasing deviation; deviations equal within 1e-9 relative keep row-major order.
    std::vector<TJudgementDiagnosis> Judgements;
    /// Index into Judgements of the best single revision: among rows that change, the lowest
    /// lambda' (values within 1e-9 relative tie, kept by the earlier row), only when it is
    /// below lambda max by more than 1e-9 lambda max. Needs the effects.
    std::optional<size_t> BestRevision;
};

/// Diagnoses a completed, analysed matrix. The solver is the one of the analysis. With the
/// program's solver, a revision of a matrix of order 16 or more takes its lambda' and
/// priorities from the power iteration warm-started at the matrix's own priorities
/// (RevisedPrincipalPair), which agrees with a decomposition within 1e-12 relative; so does
/// the lambda' of a row beyond Top. A cancelled run raises DiagnosisCancelled.
TDiagnosis DiagnoseMatrix(const TMatrixAnalysis& analysis, const TDiagnosisOptions& options = {},
                          const EigenSolver& solver = AlglibEigenSolver);

/// The left principal vector: the principal eigenvector of A^T (the eigenvalue of largest
/// real part, as ComputePriorities chooses it) scaled so that v^T w = 1; none when the
/// decomposition does not converge.
std::optional<std::vector<long double>> LeftPrincipalVector(const TReal2DArray& matrix, int order,
                                                            const std::vector<long double>& w,
                                                            const EigenSolver& solver);

/// One matrix of a hierarchy diagnosed, with its best revision carried through the
/// synthesis.
struct THierarchyMatrixDiagnosis {
    TDiagnosis Diagnosis;
    /// The overall priorities and ranking with the best revision's priorities in place of
    /// the matrix's; none without a best revision.
    std::optional<std::vector<long double>> OverallAfter;
    std::optional<std::vector<int>> OverallRankingAfter;
    bool OverallRankingChanges = false;
};

/// Every matrix of an analysed hierarchy, in its file order.
std::vector<THierarchyMatrixDiagnosis>
DiagnoseHierarchy(const THierarchy& hierarchy, const TDiagnosisOptions& options = {},
                  const EigenSolver& solver = AlglibEigenSolver);

} // namespace kelm
