// SPDX-License-Identifier: MIT
#include "ValueBars.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kelm
{

namespace
{

// Paints one horizontal bar per value, scaled so that the largest absolute value fills the reach.
// SetBars replaces the data and asks for a new layout and a repaint, and paintEvent then works out
// the geometry afresh from the current width, font and values. The size hints and the painting
// share RowHeight and the gap, so the height asked for matches the rows drawn.
constexpr int Gap = 6;

} // namespace

TValueBars::TValueBars(const TNumberStyle& style, QWidget* parent) : QWidget(parent), style_(style)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TValueBars::SetBars(QStringList labels, std::vector<double> values, bool diverging)
{
    labels_ = std::move(labels);
    values_ = std::move(values);
    diverging_ = diverging;
    // The size hints depend on the number of values, so the layout must hear of the change;
    // update() alone would only repaint.
    updateGeometry();
    update();
}

QVariantList TValueBars::ValueList() const
{
    return QVariantList(values_.cbegin(), values_.cend());
}

int TValueBars::RowHeight() const
{
    // The 4 extra pixels are the 2 left free above and below each bar.
    return fontMetrics().height() + 4;
}

QSize TValueBars::sizeHint() const
{
    return QSize(320, int(values_.size()) * RowHeight() + 2 * Gap);
}

QSize TValueBars::minimumSizeHint() const
{
    // Asks for at most four rows. The painting doesn't squeeze rows, so those below the widget's
    // edge are cut off.
    return QSize(160, std::min<int>(int(values_.size()), 4) * RowHeight() + 2 * Gap);
}

void TValueBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    int labelWidth = 0;
    for (const QString& label : labels_)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
    labelWidth = std::min(labelWidth + 2, width() / 3);
    double largest = 0;
    for (const double value : values_)
        largest = std::max(largest, std::fabs(value));
    const int numberWidth = metrics.horizontalAdvance(style_.Fixed(-0.8888L, 0, 4)) + Gap;
    const int left = labelWidth + Gap;
    // Diverging bars need room for a number at both ends. With width 320, left 66 and numberWidth
    // 50, room is 198 from the left edge; diverging it is 148, with zero at 190 and a reach of 74.
    const int room = std::max(1, width() - left - (diverging_ ? 2 : 1) * numberWidth - Gap);
    const int row = RowHeight();
    const int zero = diverging_ ? left + numberWidth + room / 2 : left;
    const int reach = diverging_ ? room / 2 : room;
    const QColor positive = palette().color(QPalette::Highlight);
    const QColor negative(200, 90, 40);
    if (diverging_) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(zero, Gap, zero, Gap + int(values_.size()) * row);
    }
    for (size_t i = 0; i < values_.size(); ++i) {
        const int top = Gap + int(i) * row;
        const QRect labelBox(0, top, labelWidth, row);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(labels_.value(int(i)), Qt::ElideRight, labelWidth));
        const double value = values_[i];
        // With a reach of 74, the values 0.5 and -0.25 get lengths 74 and 37. When all values are
        // zero, the check avoids dividing by zero.
        const int length = largest > 0 ? int(std::lround(std::fabs(value) / largest * reach)) : 0;
        const QRect bar = value < 0 ? QRect(zero - length, top + 2, length, row - 4)
                                    : QRect(zero, top + 2, length, row - 4);
        painter.fillRect(bar, value < 0 ? negative : positive);
        const QString text = style_.Fixed(value, 0, 4);
        const int textWidth = metrics.horizontalAdvance(text);
        const QRect textBox = value < 0 ? QRect(bar.left() - Gap - textWidth, top, textWidth, row)
                                        : QRect(bar.right() + Gap, top, textWidth, row);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textBox, Qt::AlignVCenter, text);
    }
}

} // namespace kelm
