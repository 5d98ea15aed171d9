// SPDX-License-Identifier: MIT
#include "MenuStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>

namespace kelm
{

namespace
{

// Used for both measuring and drawing, so the reserved width includes the same gap that is
// painted.
constexpr int Spacing = 4;
constexpr int TextFlags = Qt::TextSingleLine | Qt::TextHideMnemonic;

// Returns null for a null option, another option type or an item without an icon; callers then
// leave the work to the base style.
const QStyleOptionMenuItem* BarItemWithPicture(const QStyleOption* option)
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    return item && !item->icon.isNull() ? item : nullptr;
}

// The icon may offer less than the requested square, so layout relies on this size rather than on
// PictureSize.
QSize PictureSizeOf(const QIcon& icon)
{
    return icon.actualSize(QSize(TMenuStyle::PictureSize, TMenuStyle::PictureSize));
}

} // namespace

// The application object owns the style and deletes it. QPointer then turns null by itself, so a
// later call creates a new style instead of returning a dangling pointer.
TMenuStyle* TMenuStyle::Instance()
{
    static QPointer<TMenuStyle> instance;
    if (!instance) {
        instance = new TMenuStyle;
        instance->setParent(QCoreApplication::instance());
    }
    return instance;
}

int TMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                            const QWidget* widget) const
{
    if (metric == PM_SmallIconSize)
        return PictureSize;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize TMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    if (type == CT_MenuBarItem) {
        if (const auto* item = BarItemWithPicture(option)) {
            const QSize picture = PictureSizeOf(item->icon);
            const QSize text = item->fontMetrics.size(TextFlags, item->text);
            // Picture and caption stand side by side, so widths add up and the larger height wins:
            // a 16x16 picture and 40x14 text give 60x16. This replaces the caller's size, and the
            // base style turns it into the item's size.
            const QSize contents(picture.width() + Spacing + text.width(),
                                 qMax(picture.height(), text.height()));
            return QProxyStyle::sizeFromContents(type, option, contents, widget);
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void TMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    // Null also covers every other control element, which goes to the base style unchanged.
    const QStyleOptionMenuItem* item =
        element == CE_MenuBarItem ? BarItemWithPicture(option) : nullptr;
    if (!item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The base style draws the item's background; the picture and the caption follow.
    QStyleOptionMenuItem background(*item);
    // Only the copy loses its icon and text, so the base style can't paint them a second time;
    // state and rectangle stay, keeping the right highlight.
    background.icon = QIcon();
    background.text.clear();
    QProxyStyle::drawControl(element, &background, painter, widget);

    const bool enabled = item->state & State_Enabled;
    // An item that is selected but not sunken keeps the ordinary text colour.
    const bool active = (item->state & State_Selected) && (item->state & State_Sunken);
    const QPixmap picture =
        item->icon.pixmap(PictureSizeOf(item->icon), painter->device()->devicePixelRatio(),
                          enabled ? QIcon::Normal : QIcon::Disabled);
    // On a screen with ratio 2 a 16x16 picture holds 32x32 pixels; the layout below needs the
    // logical 16x16.
    const QSize pictureSize = picture.deviceIndependentSize().toSize();
    const int textWidth = item->fontMetrics.horizontalAdvance(item->text);
    const QRect& rect = item->rect;
    // Centres picture, gap and caption as one block: in a width of 100, a 16 wide picture and 40
    // wide text start 20 from the left edge.
    const int left = rect.x() + (rect.width() - pictureSize.width() - Spacing - textWidth) / 2;
    painter->drawPixmap(left, rect.y() + (rect.height() - pictureSize.height()) / 2, picture);
    const QRect textRect(left + pictureSize.width() + Spacing, rect.y(), textWidth + 1,
                         rect.height());
    drawItemText(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter | TextFlags, item->palette,
                 enabled, item->text,
                 active && enabled ? QPalette::HighlightedText : QPalette::ButtonText);
}

} // namespace kelm
