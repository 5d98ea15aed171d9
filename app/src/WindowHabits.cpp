// SPDX-License-Identifier: MIT
#include "kelm/app/WindowHabits.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QTableView>
#include <QWidget>

namespace kelm
{

namespace
{

/// Room for the window frame and a panel: a window of the area's size would be cut.
constexpr QSize FrameAllowance(16, 48);

/// Passes the wheel over a spin box without focus to its parent.
class TWheelFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            auto* spin = static_cast<QWidget*>(watched);
            if (!spin->hasFocus()) {
                event->ignore();
                return true;
            }
        }
        return false;
    }
};

/// Writes the window's size when it closes (or hides) in the normal state. At its first
/// show it fits the window again: only a window on its screen has its true minimum (fonts
/// and styles are measured for that screen), and the one before may be larger. From then on
/// it keeps the window at that size until something else resizes it: a minimum that grows
/// for a while (a progress row, content that arrives later) grows the window, and once the
/// minimum is back the window returns to the size it opened at instead of staying larger.
class TSizeKeeper : public QObject
{
public:
    TSizeKeeper(QWidget& window, QString key, QSize opening)
        : QObject(&window), key_(std::move(key)), opening_(opening)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (state_ == TState::Unshown) {
                // After the layout requests that the show posts have been answered; not
                // when the window was resized meanwhile (by its program or the user).
                state_ = TState::Shown;
                base_ = window->size();
                QMetaObject::invokeMethod(
                    this,
                    [this, window] {
                        if (state_ != TState::Shown)
                            return;
                        base_ = opening_;
                        state_ = TState::Keeping;
                        Fit(*window);
                    },
                    Qt::QueuedConnection);
            }
            break;
        case QEvent::Resize:
            if ((state_ == TState::Shown || state_ == TState::Keeping) && !fitting_ &&
                !Explained(*window))
                state_ = TState::Left;
            break;
        case QEvent::LayoutRequest:
            // The layout answers the request after this filter: look at its minimum then.
            if (state_ == TState::Keeping)
                QMetaObject::invokeMethod(
                    this,
                    [this, window] {
                        if (state_ == TState::Keeping)
                            Fit(*window);
                    },
                    Qt::QueuedConnection);
            break;
        case QEvent::Close:
        case QEvent::Hide:
            if (window->isVisible() &&
                !(window->windowState() &
                  (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
                ProgramSettings()->setValue(key_, window->size());
            if (state_ != TState::Unshown)
                state_ = TState::Left;
            break;
        default:
            break;
        }
        return false;
    }

private:
    enum class TState {
        /// Not shown yet.
        Unshown,
        /// Shown, not yet fitted.
        Shown,
        /// Kept at the opening size, or as little above it as its minimum asks.
        Keeping,
        /// Resized by something else, or closed: left alone.
        Left,
    };

    /// Whether the window's size is base_ grown to its minimum, as the minimum grows it.
    bool Explained(const QWidget& window) const
    {
        const QSize size = window.size();
        return size == base_ || size == base_.expandedTo(window.minimumSize()) ||
               size == base_.expandedTo(window.minimumSizeHint());
    }

    void Fit(QWidget& window)
    {
        const QScreen* screen = window.screen();
        const QSize size = OpeningSize(base_, base_, window.minimumSizeHint(),
                                       screen ? screen->availableGeometry() : QRect());
        if (size == window.size())
            return;
        fitting_ = true;
        window.resize(size);
        fitting_ = false;
    }

    QString key_;
    /// The size asked for before the first show.
    QSize opening_;
    /// The size the window is kept at while it is kept, the one it was shown at before.
    QSize base_;
    TState state_ = TState::Unshown;
    bool fitting_ = false;
};

} // namespace

std::unique_ptr<QSettings> ProgramSettings()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return std::make_unique<QSettings>(folder + QStringLiteral("/window.ini"),
                                       QSettings::IniFormat);
}

void LeaveTablesByTab(QWidget& window)
{
    for (QTableView* table : window.findChildren<QTableView*>())
        table->setTabKeyNavigation(false);
    // A table made later (a tab's page built on demand) gives Tab up as it takes the focus,
    // before any key reaches it.
    QWidget* target = &window;
    QObject::connect(qApp, &QApplication::focusChanged, &window, [target](QWidget*, QWidget* now) {
        if (auto* table = qobject_cast<QTableView*>(now); table && target->isAncestorOf(table))
            table->setTabKeyNavigation(false);
    });
}

void AddFileShortcuts(QWidget& window, const std::function<void()>& save,
                      const std::function<void()>& saveAs)
{
    const auto add = [&](const QKeySequence& keys, const char* name, std::function<void()> run) {
        auto* shortcut = new QShortcut(keys, &window);
        shortcut->setObjectName(QLatin1String(name));
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &window, std::move(run));
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_S), "SaveShortcut", save);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "SaveAsShortcut", saveAs);
    QWidget* target = &window;
    add(QKeySequence(Qt::CTRL | Qt::Key_W), "CloseShortcut", [target] { target->close(); });
}

void WheelOnlyWithFocus(QAbstractSpinBox& spin)
{
    spin.setFocusPolicy(Qt::StrongFocus);
    spin.installEventFilter(new TWheelFilter(&spin));
}

QSize OpeningSize(QSize remembered, QSize preferred, QSize minimum, const QRect& available)
{
    QSize size = remembered.isValid() && !remembered.isEmpty() ? remembered : preferred;
    if (!available.isEmpty())
        size = size.boundedTo(available.size() - FrameAllowance);
    return size.expandedTo(minimum);
}

void FitAndRemember(QWidget& window, const QString& key, QSize preferred)
{
    const QScreen* screen = window.screen() ? window.screen() : QApplication::primaryScreen();
    const QSize remembered = ProgramSettings()->value(key).toSize();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    window.resize(OpeningSize(remembered, preferred, window.minimumSizeHint(), available));
    window.installEventFilter(
        new TSizeKeeper(window, key, OpeningSize(remembered, preferred, QSize(), available)));
}

} // namespace kelm
