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
/// and styles are measured for that screen), and the one before may be larger.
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
        if (event->type() == QEvent::Show && opening_.isValid()) {
            // After the layout requests that the show posts have been answered; not when
            // the window was resized meanwhile (by its program or the user).
            QMetaObject::invokeMethod(
                this,
                [window, opening = opening_, shown = window->size()] {
                    if (window->size() != shown)
                        return;
                    const QScreen* screen = window->screen();
                    window->resize(OpeningSize(opening, opening, window->minimumSizeHint(),
                                               screen ? screen->availableGeometry() : QRect()));
                },
                Qt::QueuedConnection);
            opening_ = QSize();
        }
        if ((event->type() == QEvent::Close || event->type() == QEvent::Hide) &&
            window->isVisible() &&
            !(window->windowState() &
              (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            ProgramSettings()->setValue(key_, window->size());
        return false;
    }

private:
    QString key_;
    /// The size asked for before the first show.
    QSize opening_;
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
