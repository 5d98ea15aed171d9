// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QSlider;

namespace kelm
{

/// One pair's judgement on Saaty's verbal scale: which item is more important and how much
/// («немного», «существенно», … «абсолютно важнее»), or a slider between the two items'
/// names (9 … 1 … 9, equal in the middle), with the judgement read in words under them.
/// The picker and the slider show the same judgement; either one chooses it.
class TVerbalEntry : public QWidget
{
    Q_OBJECT
public:
    explicit TVerbalEntry(const TNumberStyle& style, QWidget* parent = nullptr);

    /// Shows the judgement "row against column" of a pair (its items' captions), editable
    /// or not; none: no pair (a diagonal cell, nothing current), and nothing to choose.
    void ShowPair(const QString& row, const QString& column, std::optional<double> value,
                  bool editable = true);
    std::optional<double> Value() const { return value_; }

    /// The first and last fields, for the tab order of the window it is in.
    QWidget* FirstField() const;
    QWidget* LastField() const;

signals:
    /// The user chose a judgement "row against column" on the picker or the slider.
    void Chosen(double value);

private:
    void Choose(double value);
    void ShowValue();

    TNumberStyle style_;
    QString row_;
    QString column_;
    std::optional<double> value_;
    bool showing_ = false;

    QComboBox* aheadPicker_ = nullptr;
    QComboBox* degreePicker_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* leftName_ = nullptr;
    QLabel* rightName_ = nullptr;
    QLabel* reading_ = nullptr;
};

} // namespace kelm
