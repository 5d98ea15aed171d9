// SPDX-License-Identifier: MIT
#include "CrossingSlider.h"

#include "kelm/insight/DynamicSensitivityReport.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

#include <cmath>

namespace kelm
{

namespace
{

/// The room under the groove for the marks.
constexpr int MarkHeight = 6;

} // namespace

// Maps a weight from 0 to 1 onto integer slider positions and paints a red triangle under the
// groove at each crossing weight. SetCrossings stores the crossings for the tooltip and their
// weights as doubles for painting and the marks property, then asks for a repaint. Painting goes
// through PositionOf, the same mapping callers use to place the handle, so a mark and a handle at
// one weight line up.
TCrossingSlider::TCrossingSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(0, Steps);
    // Arrows move by 0.01, Page Up/Down by 0.1; Home and End go to 0 and 1.
    setSingleStep(Steps / 100);
    setPageStep(Steps / 10);
    setFocusPolicy(Qt::StrongFocus);
}

int TCrossingSlider::PositionOf(long double weight)
{
    // Rounded, not truncated, because a product may fall just below its integer: 0.4134 must give
    // 4134, not 4133.
    return int(std::lround(double(weight) * Steps));
}

void TCrossingSlider::SetCrossings(int criterion, std::vector<TCrossing> crossings,
                                   const TNumberStyle& style)
{
    criterion_ = criterion;
    style_ = style;
    crossings_ = std::move(crossings);
    // Rebuilt along with crossings_, so both lists describe the same crossings in the same order.
    marks_.clear();
    for (const TCrossing& crossing : crossings_)
        marks_.push_back(double(crossing.X));
    update();
}

bool TCrossingSlider::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QSlider::event(event);
    // Made when asked for: the crossings change with every move of a slider.
    constexpr size_t Shown = 12;
    QStringList lines;
    for (size_t c = 0; c < crossings_.size() && c < Shown; ++c)
        lines << CrossingSentence(crossings_[c], criterion_, style_);
    // With 15 crossings the tooltip holds 12 sentences and a last line counting the other 3.
    if (crossings_.size() > Shown)
        lines << QStringLiteral("… и ещё %1").arg(crossings_.size() - Shown);
    QToolTip::showText(
        static_cast<QHelpEvent*>(event)->globalPos(),
        lines.isEmpty() ? QStringLiteral("Пересечений нет") : lines.join(QLatin1Char('\n')), this);
    // Handled here even without crossings, so the base class shows no tooltip of its own.
    return true;
}

QVariantList TCrossingSlider::MarkList() const
{
    return QVariantList(marks_.cbegin(), marks_.cend());
}

QSize TCrossingSlider::sizeHint() const
{
    // The extra height goes into both size hints, so a layout that squeezes the slider still
    // leaves room for the marks.
    return QSlider::sizeHint() + QSize(0, MarkHeight);
}

QSize TCrossingSlider::minimumSizeHint() const
{
    return QSlider::minimumSizeHint() + QSize(0, MarkHeight);
}

void TCrossingSlider::paintEvent(QPaintEvent* event)
{
    // The base class draws the groove and handle first; the marks then go on top.
    QSlider::paintEvent(event);
    if (marks_.empty())
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's centre travels the groove less one handle width. With a groove 200 wide and a
    // handle 20 wide the span is 180, so weight 0.5 lands at 90 + 10 = 100 from the groove's left
    // edge, its middle.
    const int span = groove.width() - handle.width();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 40, 40));
    const int bottom = height() - 1;
    for (const double weight : marks_) {
        const int x =
            groove.x() + handle.width() / 2 +
            QStyle::sliderPositionFromValue(minimum(), maximum(), PositionOf(weight), span);
        // The tip points up at the groove, and the base rests on the widget's last pixel row.
        const QPointF triangle[] = {QPointF(x, bottom - MarkHeight + 1),
                                    QPointF(x - MarkHeight / 2.0, bottom),
                                    QPointF(x + MarkHeight / 2.0, bottom)};
        painter.drawPolygon(triangle, 3);
    }
}

} // namespace kelm
