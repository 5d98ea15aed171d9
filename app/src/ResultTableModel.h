// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include <QAbstractTableModel>
#include <QChar>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace kelm
{

/// A read-only table of results: every cell has the text it shows and, under Qt::UserRole,
/// the value it was made from (a double, an int, a bool or a text), so that a test or a
/// copy can reach the figure itself. Each result kind fills it through a model of its own.
class TResultTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    /// Cell values without text of their own: Qt::UserRole holds an invalid QVariant.
    struct TCell {
        QString Text;
        QVariant Value;
        bool Number = false;
    };

    explicit TResultTableModel(const TNumberStyle& style, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    /// The row shown highlighted, or -1.
    int HighlightedRow() const { return highlighted_; }
    QChar Separator() const { return style_.Separator; }

protected:
    /// Replaces the whole table.
    void SetTable(QStringList headers, std::vector<std::vector<TCell>> rows, int highlighted = -1);
    /// Replaces the whole table by count rows that row makes when they are first shown or
    /// copied: a table of many thousand rows costs the GUI thread only what is seen.
    void SetTable(QStringList headers, int count, std::function<std::vector<TCell>(int row)> row);

    /// A figure as the reports print it: the user's separator, the formatter's rounding.
    TCell Fixed(long double value, int decimals) const;
    /// A figure that may be undefined: "—" with no value.
    TCell Fixed(const std::optional<long double>& value, int decimals) const;
    TCell Fixed(const std::optional<double>& value, int decimals) const;
    static TCell Int(long long value);
    static TCell Text(const QString& text);
    static TCell YesNo(bool value);

private:
    TNumberStyle style_;
    QStringList headers_;
    /// Rows made so far (an empty row is not made yet) and what makes the others.
    mutable std::vector<std::vector<TCell>> rows_;
    std::function<std::vector<TCell>(int row)> makeRow_;
    int highlighted_ = -1;
};

/// The text of an undefined figure.
QString NoValueText();

} // namespace kelm
