// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/insight/Sensitivity.h"
#include "kelm/model/NumberStyle.h"

#include <QSlider>
#include <QVariantList>

#include <vector>

namespace kelm
{

/// A criterion's weight slider, 0 to 1 in Steps steps, with marks under its groove at the
/// weights where two objects change places (the crossings), so that a user sees where the
/// ranking turns before dragging there.
class TCrossingSlider : public QSlider
{
    Q_OBJECT
    /// The marked weights, as doubles (for tests and accessibility tools).
    Q_PROPERTY(QVariantList marks READ MarkList)
public:
    static constexpr int Steps = 10000;

    explicit TCrossingSlider(QWidget* parent = nullptr);

    /// The crossings of the slider's criterion (from 1) to mark; its tooltip says them in
    /// the style's numbers when it is asked for.
    void SetCrossings(int criterion, std::vector<TCrossing> crossings, const TNumberStyle& style);
    const std::vector<double>& Marks() const { return marks_; }
    QVariantList MarkList() const;

    /// The weight of the slider's position, and the position of a weight.
    double Weight() const { return double(value()) / Steps; }
    static int PositionOf(long double weight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int criterion_ = 0;
    TNumberStyle style_;
    std::vector<TCrossing> crossings_;
    std::vector<double> marks_;
};

} // namespace kelm
