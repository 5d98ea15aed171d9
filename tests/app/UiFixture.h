// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QFileDialog;
class QWidget;

namespace kelm
{
class TAboutBox;
class TForm1;
} // namespace kelm

namespace kelm::test
{

/// Watches for modal dialogs while a window test runs. Each dialog goes to the next
/// expected handler, which must close it; a dialog that no handler expects is recorded and
/// closed, so a test can neither hang on it nor pass over it unnoticed.
class ModalGuard : public QObject
{
public:
    ModalGuard();

    void Expect(std::function<void(QWidget* dialog)> handler);
    /// A modal window that the test drives itself (a window-modal dialog it clicks through):
    /// never handed to a handler nor closed.
    void Allow(QWidget* window) { allowed_.append(window); }
    /// Expected dialogs that have not appeared.
    qsizetype Pending() const { return handlers_.size(); }
    /// Descriptions of the dialogs that appeared unexpected.
    QStringList Unexpected;

    /// Fails the current test on unexpected or missing dialogs, then forgets them.
    void Verify();

private:
    void Poll();

    QTimer timer_;
    QList<std::function<void(QWidget*)>> handlers_;
    QList<QWidget*> handling_;
    QList<QPointer<QWidget>> allowed_;
};

/// Shows a new main window in form and waits until it is on screen. With about, the window
/// gets a new About box, so that the Tools menu waits for it as at the program's start.
void OpenMainWindow(std::unique_ptr<TForm1>& form, std::unique_ptr<TAboutBox>* about = nullptr);
/// Checks the test's dialogs, closes the About box (when given) and the window, and checks
/// that no busy cursor is left behind.
void CloseMainWindow(ModalGuard& guard, std::unique_ptr<TForm1>& form,
                     std::unique_ptr<TAboutBox>* about = nullptr);

/// The dialog a handler was given, when it is a file dialog; any other is closed, and
/// nullptr returned, so that the test's checks fail on what the handler did not see.
QFileDialog* FileDialogOrClose(QWidget* dialog);

/// Window sizes, save folders and recent sources go to a settings folder of this test
/// program's own, empty at its start: tests running side by side never share them, nor
/// touch the user's.
void IsolateSettings();

/// What is wrong with a window's size, or an empty text: the window that open brings up can
/// be made small enough for a 1024×700 screen, and once resized, closed and brought up by
/// open again (after restart, which may make a new main window), it has its size back.
QString SizeProblem(const std::function<QWidget*()>& open, const std::function<void()>& restart);

/// What is wrong with copying the tables of window, or an empty text: in every table and
/// tree of results that has rows, Ctrl+C on everything selected copies a header line of
/// the column titles and then each row as shown, tab-separated.
QString CopyProblem(const QWidget& window);

/// The menu item of the window by its object name: a submenu's own action, or an action.
QAction* MenuAction(const QWidget* window, const char* name);

/// What a test of the main window's items holds: the window, its About box, the dialogs'
/// guard and a folder for its files. A test class derives from QObject and from this.
struct MainWindowFixture {
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TAboutBox> about;
    ModalGuard guard;
    QTemporaryDir dir;

    /// The window's menu item named name (see MenuAction).
    QAction* Action(const char* name) const;
    /// Answers the window's file dialogs with path from now on.
    void Answer(const QString& path);
};

/// Makes window the active one, for what only reaches an active window (its shortcuts);
/// false when it never becomes active. Another program on the same display (a window test
/// run beside this one) may take the activation meanwhile: it asks again. Checks that need
/// no activation send their events to the widget instead.
bool Activate(QWidget* window);

/// The analysis window of the main window once no tab of it is being computed (waiting up to
/// a minute, generous for a loaded machine); nullptr when there is none, or it stays busy.
QWidget* SettledAnalysisWindow(const QWidget* window);

} // namespace kelm::test

/// A main for window tests: like QTEST_MAIN, but offscreen unless QT_QPA_PLATFORM is set,
/// and with the application title that the program sets.
#define KELM_UI_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        QApplication application(argc, argv);                                                      \
        QApplication::setApplicationName(kelm::ApplicationTitle());                                \
        kelm::test::IsolateSettings();                                                             \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
