// SPDX-License-Identifier: MIT
#include "kelm/app/OuterSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace kelm
{

namespace
{

// Sizes a window so that it and its frame together take up a given outer size, centred on the
// screen. It fits once without a frame at construction, again when the window is first seen in its
// normal state, and later if the frame's margins change while the window still has the size last
// set here. The window's events drive these checks through an event filter.
class TOuterSize : public QObject
{
public:
    TOuterSize(QWidget& window, QSize outer, FrameMargins frame)
        : QObject(&window), window_(window), outer_(outer), frame_(std::move(frame))
    {
        // The default source reads the native window's margins; before that window exists they
        // count as zero.
        if (!frame_) {
            frame_ = [this] {
                const QWindow* handle = window_.windowHandle();
                return handle ? handle->frameMargins() : QMargins();
            };
        }
        // Until the window is shown, its size is the outer size without a frame.
        Fit(QMargins());
        // Fit has just set this flag; clearing it makes the first check after showing fit again
        // with the real margins.
        fitted_ = false;
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::WindowStateChange:
            case QEvent::Move:
            case QEvent::Resize:
                Check();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool Normal() const
    {
        return window_.isVisible() &&
               !(window_.windowState() &
                 (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    }

    void Check()
    {
        // Fit's own resize and move send events back to this filter, and fitting_ stops them from
        // starting another fit.
        if (fitting_ || !Normal())
            return;
        const QMargins margins = frame_();
        if (!fitted_) {
            Fit(margins);
            return;
        }
        // A frame reported after the first fit: fit again unless the user has resized.
        if (margins != margins_ && window_.size() == size_)
            Fit(margins);
    }

    void Fit(const QMargins& margins)
    {
        fitting_ = true;
        margins_ = margins;
        // For an outer size of 800 x 600 and margins of 8 left, right and bottom and 31 on top,
        // the window gets 784 x 561.
        size_ = outer_ - QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
        window_.resize(size_);
        if (const QScreen* screen =
                window_.screen() ? window_.screen() : QGuiApplication::primaryScreen()) {
            // A window's position is that of its frame.
            const QRect frame(QPoint(), outer_);
            window_.move(screen->availableGeometry().center() - frame.center());
        }
        fitted_ = true;
        fitting_ = false;
    }

    QWidget& window_;
    QSize outer_;
    FrameMargins frame_;
    QMargins margins_;
    QSize size_;
    bool fitted_ = false;
    bool fitting_ = false;
};

} // namespace

void KeepOuterSize(QWidget& window, QSize outer, FrameMargins frame)
{
    // The window is the object's parent and deletes it, so no pointer is kept.
    new TOuterSize(window, outer, std::move(frame));
}

} // namespace kelm
