// SPDX-License-Identifier: MIT
#pragma once

#include <QProxyStyle>

namespace kelm
{

/// The style of the main window's menus: 18-pixel pictures, and menu-bar items that show
/// their picture beside their caption (the base styles draw a menu-bar item's picture in
/// place of its caption).
class TMenuStyle : public QProxyStyle
{
public:
    static constexpr int PictureSize = 18;

    /// One instance for the whole application, owned by the application object.
    static TMenuStyle* Instance();

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

} // namespace kelm
