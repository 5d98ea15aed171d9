// SPDX-License-Identifier: MIT
#pragma once

// Judgement matrices with missing judgements: which items the known judgements connect, and
// the three ways of completing the matrix (least squares in logarithms, Harker's and the
// completion of least lambda max).

#include "kelm/analysis/Types.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelm
{

/// known[i][j]: whether a_ij is a given judgement (symmetric, the diagonal true).
using TJudgementMask = std::vector<std::vector<bool>>;

/// A mask with every judgement of an order-n matrix known.
TJudgementMask FullMask(int n);
/// Whether some judgement of the mask is missing.
bool HasMissing(const TJudgementMask& known);

/// The items (0-based) that the known judgements connect, one group per connected part of the
/// comparison graph, each in increasing order, the groups ordered by their first item.
std::vector<std::vector<int>> ComparisonGroups(const TJudgementMask& known, int n);

/// The comparison graph falls apart: no completion can relate its groups. The message is
/// Russian ("Элементы 1, 2 и 3, 4 не сравниваются между собой: добавьте суждение между
/// группами", items from 1); English() gives the same in English.
class TDisconnectedJudgements : public std::runtime_error
{
public:
    /// where, when given, names the matrix (its path): both messages then begin "where: ".
    explicit TDisconnectedJudgements(std::vector<std::vector<int>> groups, std::string where = {});
    const std::vector<std::vector<int>>& Groups() const { return groups_; }
    std::string English() const;
    /// The same error naming the matrix it is of.
    TDisconnectedJudgements In(std::string where) const;

private:
    std::vector<std::vector<int>> groups_;
    std::string where_;
};

/// Raises TDisconnectedJudgements unless the known judgements connect all n items.
void CheckConnected(const TJudgementMask& known, int n);

enum class TMissingMethod { Llsm, Harker, Optimal };

/// "llsm", "harker", "optimal".
const char* MissingMethodName(TMissingMethod method);
/// The method of a name MissingMethodName gives; nullopt for any other text.
std::optional<TMissingMethod> MissingMethodOf(std::string_view name);

/// A completed matrix and what its method found.
struct TCompletion {
    TMissingMethod Method = TMissingMethod::Llsm;
    /// The matrix with every missing cell filled (known cells as given).
    TReal2DArray Completed;
    /// The method's own priorities, summing to 1: exp(y) normalised (LLSM), C's principal
    /// vector (Harker), the completion's principal vector (optimal).
    std::vector<long double> Weights;
    /// Harker: lambda max of C; optimal: lambda max of the completion; none for LLSM.
    std::optional<long double> LambdaMax;
};

/// LLSM: y minimising sum over known pairs (ln a_ij - y_i + y_j)^2 with sum y = 0, from
/// L y = r (L the graph's Laplacian, r_i = sum_{j~i} ln a_ij); missing cells w_i / w_j.
TCompletion CompleteLlsm(const TReal2DArray& a, const TJudgementMask& known, int n);
/// Harker: C = A with missing cells 0 and c_ii = 1 + (missing cells of row i); w its
/// principal vector, missing cells w_i / w_j (so the completion has C's eigenpair).
TCompletion CompleteHarker(const TReal2DArray& a, const TJudgementMask& known, int n);
/// The completion of least lambda max: coordinate descent in x = ln a_ij over the missing
/// pairs (lambda max is log-convex in each), from the LLSM completion, each coordinate set
/// where the derivative of lambda max changes sign, until no coordinate moves by more than
/// 1e-12 (relative in a_ij).
TCompletion CompleteOptimal(const TReal2DArray& a, const TJudgementMask& known, int n);
/// One of the three by method. Every one first checks the graph (CheckConnected).
TCompletion CompleteMissing(TMissingMethod method, const TReal2DArray& a,
                            const TJudgementMask& known, int n);

/// The Perron root of a nonnegative irreducible matrix with a positive diagonal, by power
/// iteration in extended precision; its right vector (sum 1) in *right and, when asked, its
/// left vector (sum 1) in *left.
long double PerronRoot(const std::vector<std::vector<long double>>& m, int n,
                       std::vector<long double>* right, std::vector<long double>* left = nullptr);

} // namespace kelm
