// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/documents/JudgementMatrix.h"

#include <QAbstractTableModel>

#include <optional>
#include <utility>

namespace kelm
{

/// The judgement grid over a TJudgementMatrix: every cell shows its judgement; the upper
/// triangle takes typed values, the lower triangle shows the reciprocals and passes a value
/// typed there on to its upper partner as 1/value; the diagonal is fixed.
class TJudgementGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    /// matrix must outlive the model; the owner calls Reset() after changing it directly.
    TJudgementGridModel(TJudgementMatrix& matrix, const TNumberStyle& style,
                        QObject* parent = nullptr);

    void Reset();
    void SetReadOnly(bool readOnly);
    /// The cell shown as the most inconsistent judgement (upper triangle), or none.
    void SetHighlight(std::optional<std::pair<int, int>> cell);
    std::optional<std::pair<int, int>> Highlight() const { return highlight_; }

    /// Sets a judgement from its text at (row, column), as typing it there does. Returns
    /// the reason when the text is refused; the matrix is then unchanged.
    std::optional<QString> Enter(int row, int column, const QString& text);
    /// Sets the judgement "row item against column item" to value (below the diagonal: its
    /// upper partner to 1/value). Returns the reason when the file could not hold it; the
    /// matrix is then unchanged.
    std::optional<QString> SetValue(int row, int column, double value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    /// A judgement changed: (row, column) of the upper cell.
    void Edited(int row, int column);
    /// A typed text was refused, with the reason.
    void Refused(const QString& message);

private:
    void CellChanged(int row, int column);

    TJudgementMatrix& matrix_;
    TNumberStyle style_;
    bool readOnly_ = false;
    std::optional<std::pair<int, int>> highlight_;
};

/// The item label of the grid and the tables: "O.k" (Latin O), as the reports label items.
QString ItemCaption(int item);
/// The item with its name, as tooltips and the verbal entry name it: "O.2 Качество", or
/// "O.2" without a name.
QString ItemTitle(int item, const QStringList& names);

} // namespace kelm
