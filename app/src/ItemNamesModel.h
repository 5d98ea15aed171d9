// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/documents/JudgementMatrix.h"

#include <QAbstractTableModel>

namespace kelm
{

/// The item names of a TJudgementMatrix as a one-column table, rows labelled "O.k".
class TItemNamesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TItemNamesModel(TJudgementMatrix& matrix, QObject* parent = nullptr);

    // Makes attached views read everything again; needed after the matrix changes other than
    // through setData().
    void Reset();
    // Stops edits through this model only; the matrix itself can still be changed by its other
    // users.
    void SetReadOnly(bool readOnly);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // Emitted after the matrix holds the new name; item counts from zero, so 0 is the row labelled
    // O.1.
    void Renamed(int item);

private:
    TJudgementMatrix& matrix_;
    bool readOnly_ = false;
};

} // namespace kelm
