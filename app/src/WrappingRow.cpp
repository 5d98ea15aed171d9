// SPDX-License-Identifier: MIT
#include "WrappingRow.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace kelm
{

// Lays items out left to right at their size hints and starts a new line where the next one would
// pass the right edge. Arrange does the measuring and the placing alike: heightForWidth runs it
// without moving anything and setGeometry runs it again with the real rectangle, so the height
// announced and the positions given come from one calculation. Items that report themselves empty
// take no part in sizes or placing. The layout owns the items added to it and deletes those still
// held when it is destroyed.
TWrappingRow::TWrappingRow(QWidget* parent) : QLayout(parent) {}

TWrappingRow::~TWrappingRow()
{
    // takeAt removes the item before it is deleted and returns null once the list is empty, which
    // ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TWrappingRow::addItem(QLayoutItem* item)
{
    items_.append(item);
}

int TWrappingRow::count() const
{
    return int(items_.size());
}

QLayoutItem* TWrappingRow::itemAt(int index) const
{
    // value() gives null for an index outside the list, the end mark by which Qt walks a layout's
    // items.
    return items_.value(index);
}

QLayoutItem* TWrappingRow::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations TWrappingRow::expandingDirections() const
{
    return {};
}

bool TWrappingRow::hasHeightForWidth() const
{
    return true;
}

int TWrappingRow::heightForWidth(int width) const
{
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize TWrappingRow::minimumSize() const
{
    // The widest item: every other one can go onto a line of its own.
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TWrappingRow::sizeHint() const
{
    // Everything on one line.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) {
            width += item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
            ++shown;
        }
    const QMargins m = contentsMargins();
    // Three shown items have two gaps; the max keeps an empty row from subtracting one.
    return QSize(width + std::max(0, shown - 1) * Gap(Qt::Horizontal) + m.left() + m.right(),
                 height + m.top() + m.bottom());
}

void TWrappingRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int TWrappingRow::Arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = Gap(Qt::Horizontal);
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty())
            shown.append(item);
    int x = area.left();
    int y = area.top();
    int lineHeight = 0;
    for (qsizetype k = 0; k < shown.size(); ++k) {
        const QSize size = shown[k]->sizeHint();
        // QRect::right() is left + width - 1, hence the + 1: in an area 100 wide from 0, at x =
        // 60, an item 40 wide still fits and one of 41 wraps. The first item of a line stays there
        // even if it is too wide, so no line is left empty.
        if (x > area.left() && x + size.width() > area.right() + 1) {
            x = area.left();
            y += lineHeight + Gap(Qt::Vertical);
            lineHeight = 0;
        }
        // The last item at the right end of its line.
        const int left = k + 1 == shown.size() ? std::max(x, area.right() + 1 - size.width()) : x;
        if (place)
            shown[k]->setGeometry(QRect(QPoint(left, y), size));
        x = left + size.width() + gap;
        lineHeight = std::max(lineHeight, size.height());
    }
    return y + lineHeight - rect.top() + contentsMargins().bottom();
}

int TWrappingRow::Gap(Qt::Orientation orientation) const
{
    if (spacing() >= 0)
        return spacing();
    const QWidget* widget = parentWidget();
    const int gap = widget ? widget->style()->layoutSpacing(QSizePolicy::PushButton,
                                                            QSizePolicy::PushButton, orientation)
                           : -1;
    // Reached with -1 when there is no parent widget or the style names no spacing.
    return gap >= 0 ? gap : 6;
}

} // namespace kelm
