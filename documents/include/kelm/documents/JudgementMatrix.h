// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/analysis/Types.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelm
{

/// Saaty's scale as the picker offers it: "9" … "2", "1", "1/2" … "1/9".
QStringList SaatyScaleTexts();
/// Whether value is one of the scale's seventeen judgements (within 1e-9 relative).
bool IsOnSaatyScale(double value);

/// Reads a typed judgement: a positive number ("3", "2,5" or "2.5") or "1/k" with k a
/// positive number. Blanks around the parts are allowed; anything else gives nullopt.
std::optional<double> ParseJudgement(const QString& text, const TNumberStyle& style);
/// A judgement as the grid shows it: "3", "2,5", or "1/k" for a value below 1; six
/// significant digits at most.
QString JudgementText(double value, const TNumberStyle& style);

/// A cell of an opened matrix that does not follow the reciprocal rules.
struct TRuleDeviation {
    enum Kind { NotReciprocal, Diagonal, OffScale, NotPositive };
    Kind What = NotReciprocal;
    /// Zero-based; Row == Column for a diagonal cell. For a pair, the upper cell.
    int Row = 0;
    int Column = 0;
    double Value = 0;
    /// The lower partner of a pair.
    double Partner = 0;
};

/// The line of the list of differences for one deviation (1-based cells).
QString DeviationText(const TRuleDeviation& deviation, const TNumberStyle& style);

/// The judgements of one matrix as the editor holds them: the order, the goal, the item
/// names and the full matrix as completion leaves it. The user edits the upper triangle
/// (or the lower, which sets its upper partner); every edit writes the pair in the
/// canonical form a_ij = v, a_ji = 1/v. Cells of an opened file that break the
/// reciprocal rules keep their values until they are edited or normalised, and the file's
/// fields are kept with them so that untouched cells can be written as the file had them.
class TJudgementMatrix
{
public:
    static constexpr int MaxOrder = 15;

    /// Order n, every judgement 1, empty goal and names.
    explicit TJudgementMatrix(int order = 3);
    /// A completed matrix as read from a file (any order, as given).
    TJudgementMatrix(TReal2DArray completed, int order, QString goal, QStringList names);

    int Order() const { return order_; }
    /// Keeps the judgements and names of the first min(old, new) items; new items are
    /// judged 1 against every other and have empty names.
    void SetOrder(int order);
    /// Raises the order to order, taking back from earlier (this matrix before a lower
    /// order dropped items) what it dropped: the names of the items back and the
    /// judgements of their pairs, where earlier has them.
    void RestoreOrder(int order, const TJudgementMatrix& earlier);
    /// Every judgement is still 1 and none is missing: nobody has judged anything yet.
    bool IsUntouched() const;

    bool operator==(const TJudgementMatrix& other) const;

    const QString& Goal() const { return goal_; }
    void SetGoal(const QString& goal) { goal_ = goal; }
    const QStringList& Names() const { return names_; }
    void SetName(int item, const QString& name) { names_[item] = name; }

    const TReal2DArray& Matrix() const { return cells_; }
    double Value(int row, int column) const { return cells_[size_t(row)][size_t(column)]; }
    /// Sets the judgement "row item against column item" (row != column) to value and its
    /// partner to 1/value.
    void SetJudgement(int row, int column, double value);

    /// Missing judgements: the pair is left empty and its cells hold the LLSM completion of
    /// the known judgements, so that every figure of the editor is that of the completion.
    bool IsMissing(int row, int column) const;
    bool HasMissing() const;
    /// Leaves the pair (row != column) empty; refused, with the message of the comparison
    /// graph, where the known judgements would no longer connect every item.
    std::optional<QString> SetMissing(int row, int column);
    /// The matrix to write: the judgements with MissingJudgement (NaN) in missing pairs.
    TReal2DArray WithMissing() const;

    /// The cells that break the reciprocal rules: pairs whose product is off 1 by more
    /// than 1e-9, diagonal cells other than 1, values off Saaty's scale, values not
    /// positive; in row-major order of their upper cells.
    std::vector<TRuleDeviation> Deviations() const;
    /// Whether a pair is not reciprocal or a diagonal cell is not 1: a save must ask
    /// whether to normalise them or write them as the file had them.
    bool BreaksReciprocalRules() const;
    /// Writes every pair in the canonical form from its upper cell and every diagonal
    /// cell as 1.
    void Normalise();

    /// The fields of the file the matrix was read from, before completion (order x order).
    /// Until a cell is edited or normalised, Fields gives it as the file had it.
    void KeepFields(TReal2DArray fields);
    /// Whether a cell (a diagonal cell, or a pair) is still as the file had it.
    bool KeepsFields() const;
    /// The fields to write, for EncodeMatrixFields: a diagonal cell or pair as the file had
    /// it while it is kept; otherwise in the canonical form, the upper field v >= 1 as v,
    /// 1/k as k/10, the lower field empty (0) and the diagonal 1.
    TReal2DArray Fields() const;

private:
    /// The cell stops being kept: (row, column) and its partner alike.
    void Release(int row, int column);

    int order_ = 0;
    QString goal_;
    QStringList names_;
    TReal2DArray cells_;
    /// The file's fields, and for each upper or diagonal cell (i <= j) whether it is kept.
    TReal2DArray fields_;
    std::vector<std::vector<bool>> kept_;
    /// Missing pairs, both cells marked; empty while none is.
    std::vector<std::vector<bool>> missing_;
    /// Refills the missing cells from the known judgements.
    void Complete();
};

} // namespace kelm
