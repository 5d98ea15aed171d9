// SPDX-License-Identifier: MIT
// kelm-startup-probe: the program's start-up as kelm-ahp does it, ending once the main
// window has painted its first frame. Timed from outside, it gives the start-up to the
// first shown frame.
#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace
{

/// Quits the application once the first paint of the window has gone through: the timer
/// fires after the paint events of that frame have been handled.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(QWidget* window) : window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    QWidget* window_;
    bool painted_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(kelm::ApplicationTitle());
    kelm::TForm1 form;
    kelm::TAboutBox about;
    form.SetAboutBox(&about);
    FirstFrame firstFrame(&form);
    application.installEventFilter(&firstFrame);
    // A platform that never paints still ends.
    QTimer::singleShot(10000, &application, [] { QCoreApplication::exit(1); });
    form.showMaximized();
    return application.exec();
}
