// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <vector>

namespace kelm
{

/// A bar per row, labelled, with its value written beside it in the user's number style:
/// from the left edge for values of one sign (the objects' overall priorities), or from a
/// middle line, to the right for positive values and to the left for negative ones (the
/// contributions of a head-to-head comparison). Drawn by hand: it changes with every move
/// of a weight slider, and nothing of a chart's machinery is needed for that.
class TValueBars : public QWidget
{
    Q_OBJECT
    /// The bars' labels and values as drawn (for tests and accessibility tools).
    Q_PROPERTY(QStringList labels READ Labels)
    Q_PROPERTY(QVariantList values READ ValueList)
public:
    explicit TValueBars(const TNumberStyle& style, QWidget* parent = nullptr);

    /// labels[i] with values[i]; diverging draws from the middle line.
    void SetBars(QStringList labels, std::vector<double> values, bool diverging);
    const std::vector<double>& Values() const { return values_; }
    const QStringList& Labels() const { return labels_; }
    QVariantList ValueList() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int RowHeight() const;

    TNumberStyle style_;
    QStringList labels_;
    std::vector<double> values_;
    bool diverging_ = false;
};

} // namespace kelm
