// SPDX-License-Identifier: MIT
#include "CrossingSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

namespace kelm
{

namespace
{

/// The room under the groove for the marks.
constexpr int MarkHeight = 6;

} // namespace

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
    return int(std::lround(double(weight) * Steps));
}

void TCrossingSlider::SetMarks(std::vector<double> weights)
{
    marks_ = std::move(weights);
    update();
}

QVariantList TCrossingSlider::MarkList() const
{
    QVariantList list;
    for (const double weight : marks_)
        list << weight;
    return list;
}

QSize TCrossingSlider::sizeHint() const
{
    return QSlider::sizeHint() + QSize(0, MarkHeight);
}

QSize TCrossingSlider::minimumSizeHint() const
{
    return QSlider::minimumSizeHint() + QSize(0, MarkHeight);
}

void TCrossingSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (marks_.empty())
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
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
        const QPointF triangle[] = {QPointF(x, bottom - MarkHeight + 1),
                                    QPointF(x - MarkHeight / 2.0, bottom),
                                    QPointF(x + MarkHeight / 2.0, bottom)};
        painter.drawPolygon(triangle, 3);
    }
}

} // namespace kelm
