// SPDX-License-Identifier: MIT
#include "kelm/app/Pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

#include <functional>

namespace kelm
{

namespace
{

// Draws the program's icon and its menu and button pictures in code, as vector shapes in a small
// unit grid, so one drawing serves different pixel sizes. Draw maps the grid onto a transparent
// pixmap. The menu and button pictures go through Picture, which wraps a paint function in an icon
// engine that redraws it for the size and pixel ratio requested. The program icon is instead a set
// of ready pixmaps. The four colours are shared by the drawings.
const QColor Ink(0x1f, 0x3a, 0x68);
const QColor Accent(0xe0, 0x7b, 0x1a);
const QColor Paper(0xfb, 0xfb, 0xf7);
const QColor Sky(0x3d, 0x7c, 0xc9);

/// Draws on a transparent square pixmap in a coordinate system of units x units.
QPixmap Draw(int size, const std::function<void(QPainter&)>& paint, qreal units = 18)
{
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it is cleared before anything is painted on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // One unit becomes size / units pixels: 36 pixels for 18 units gives 2 pixels a unit.
    painter.scale(size / units, size / units);
    paint(painter);
    return pixmap;
}

/// A menu picture drawn for the pixel size each request asks for: at a device pixel ratio of
/// 2 an 18 x 18 picture is drawn on 36 x 36 pixels instead of being scaled up blurred. Its
/// logical size stays side x side (a larger request gets that size).
class TPictureEngine : public QIconEngine
{
public:
    TPictureEngine(int side, std::function<void(QPainter&)> paint)
        : side_(side), paint_(std::move(paint))
    {
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The picture stays square and never exceeds its side: with a side of 18, a request for 24
        // x 16 gives 16 x 16.
        const int side = std::min({side_, size.width(), size.height()});
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1);
    }

    /// size is in device pixels: the logical size asked for times scale.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // With a side of 18 and a scale of 2, requests for 36 x 36 and for 64 x 64 both give 36
        // pixels, while one for 20 x 20 gives 20.
        const int pixels = std::min({qRound(side_ * scale), size.width(), size.height()});
        // At least one pixel, so that an empty request still yields a pixmap that can be painted
        // on. Passing side_ as the units makes the drawing fill the pixmap at any size.
        QPixmap pixmap = Draw(std::max(pixels, 1), paint_, side_);
        // The application's style derives the disabled and selected looks from the normal picture,
        // so they match its other icons.
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        // Set last, on the pixmap that is returned, since the style may have replaced the one
        // drawn. At a ratio of 2, 36 pixels then count as 18 logical ones.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1;
        // The engine is asked for device pixels, but rect is logical; drawPixmap stretches the
        // result to fill rect when that is larger than the picture's side.
        painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(side_, side_)};
    }

    // The copy holds its own side and paint function, so it does not depend on the original.
    QIconEngine* clone() const override { return new TPictureEngine(*this); }

private:
    int side_;
    std::function<void(QPainter&)> paint_;
};

QIcon Picture(int side, std::function<void(QPainter&)> paint)
{
    // The icon takes ownership of the engine.
    return QIcon(new TPictureEngine(side, std::move(paint)));
}

// Outlines a sheet with a folded top right corner. Coordinates end in .5 so that a pen one unit
// wide covers whole pixels at 18 pixels: a line at 3.5 fills 3 to 4. The pen and brush stay
// changed, so callers set their own afterwards.
void DrawPage(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(11.5, 1.5);
    page.lineTo(14.5, 4.5);
    page.lineTo(14.5, 16.5);
    page.lineTo(3.5, 16.5);
    page.closeSubpath();
    p.drawPath(page);
    p.drawLine(QPointF(11.5, 1.5), QPointF(11.5, 4.5));
    p.drawLine(QPointF(11.5, 4.5), QPointF(14.5, 4.5));
}

void DrawTree(QPainter& p, qreal nodeRadius)
{
    const QPointF top(9, 4);
    const QPointF row[] = {{3.5, 14}, {9, 14}, {14.5, 14}};
    p.setPen(QPen(Ink, 1.2));
    // The lines come first so that the nodes painted later cover their ends.
    for (const QPointF& node : row)
        p.drawLine(top, node);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Accent);
    p.drawEllipse(top, nodeRadius + 0.5, nodeRadius + 0.5);
    p.setBrush(Sky);
    for (const QPointF& node : row)
        p.drawEllipse(node, nodeRadius, nodeRadius);
}

} // namespace

QPixmap ProgramPicture(int size)
{
    return Draw(size, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        p.drawRoundedRect(QRectF(0.5, 0.5, 17, 17), 3, 3);
        const QPointF top(9, 4.5);
        const QPointF row[] = {{3.8, 13.5}, {9, 13.5}, {14.2, 13.5}};
        p.setPen(QPen(Paper, 1));
        for (const QPointF& node : row)
            p.drawLine(top, node);
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        p.drawEllipse(top, 2.4, 2.4);
        p.setBrush(Paper);
        for (const QPointF& node : row)
            p.drawEllipse(node, 1.9, 1.9);
    });
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Each size is drawn separately, which spares the icon scaling when one of these sizes is
    // asked for.
    for (int size : {16, 18, 24, 32, 48, 64})
        icon.addPixmap(ProgramPicture(size));
    return icon;
}

QIcon MatrixPicture()
{
    return Picture(18, [](QPainter& p) {
        p.setPen(QPen(Ink, 1));
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                p.setBrush(row == column ? Accent : Paper);
                // Cells start 5 units apart and are 5 wide, so neighbours share an edge and the
                // grid runs from 1.5 to 16.5.
                p.drawRect(QRectF(1.5 + 5 * column, 1.5 + 5 * row, 5, 5));
            }
        }
    });
}

QIcon HierarchyPicture()
{
    return Picture(18, [](QPainter& p) { DrawTree(p, 2.2); });
}

QIcon SummaryPicture()
{
    return Picture(18, [](QPainter& p) {
        DrawPage(p);
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        p.drawRect(QRectF(5.5, 7, 7, 1.6));
        p.setBrush(Sky);
        p.drawRect(QRectF(5.5, 10, 5, 1.6));
        p.drawRect(QRectF(5.5, 13, 3, 1.6));
    });
}

QIcon DetailedPicture()
{
    return Picture(18, [](QPainter& p) {
        DrawPage(p);
        p.setPen(QPen(Ink, 0.8));
        // Six lines, from 4.5 to 14.5; the first ends at 10.5 to stay clear of the folded corner,
        // which begins at 11.5.
        for (qreal y = 4.5; y < 15.5; y += 2)
            p.drawLine(QPointF(5.5, y), QPointF(y < 5 ? 10.5 : 12.5, y));
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        // Painted after the lines, so it covers the start of the one at 12.5.
        p.drawRect(QRectF(5.5, 12, 2.5, 2.5));
    });
}

QIcon SavePicture()
{
    // This picture uses a 16-unit grid, so its coordinates stay below 16.
    return Picture(16, [](QPainter& p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Sky);
        QPainterPath disk;
        disk.moveTo(1.5, 1.5);
        disk.lineTo(12.5, 1.5);
        disk.lineTo(14.5, 3.5);
        disk.lineTo(14.5, 14.5);
        disk.lineTo(1.5, 14.5);
        disk.closeSubpath();
        p.drawPath(disk);
        p.setBrush(Paper);
        p.drawRect(QRectF(4.5, 1.5, 7, 4.5));
        p.drawRect(QRectF(3.5, 8.5, 9, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        p.drawRect(QRectF(9, 2.5, 1.5, 2.5));
    });
}

} // namespace kelm
