// SPDX-License-Identifier: MIT
#include "UiFixture.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QMenu>
#include <QTableView>
#include <QTreeView>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>

namespace kelm::test
{

// A failed QVERIFY returns from this helper only: the calling test runs on unless it checks for
// the failure itself.
void OpenMainWindow(std::unique_ptr<TForm1>& form, std::unique_ptr<TAboutBox>* about)
{
    form = std::make_unique<TForm1>();
    if (about) {
        *about = std::make_unique<TAboutBox>();
        // The window gets a plain pointer; the caller's unique_ptr keeps the ownership.
        form->SetAboutBox(about->get());
    }
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void CloseMainWindow(ModalGuard& guard, std::unique_ptr<TForm1>& form,
                     std::unique_ptr<TAboutBox>* about)
{
    // A failure in Verify leaves only Verify, so the windows below are still destroyed and do not
    // reach into the next test.
    guard.Verify();
    if (about)
        about->reset();
    form.reset();
    // Checked after the window is gone, so that a cursor restored by its destruction does not
    // count as left behind.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void IsolateSettings()
{
    // A folder of the test program's own under the temporary folder, which every user may
    // write (the unprivileged run's home is not writable), removed when the program ends.
    static QTemporaryDir config(QDir::tempPath() + QStringLiteral("/kelm-settings-XXXXXX"));
    // This has to come before the first settings object is made, since QSettings takes its folder
    // from this variable on Unix.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
}

QString SizeProblem(const std::function<QWidget*()>& open, const std::function<void()>& restart)
{
    QWidget* window = open();
    if (!window)
        return QStringLiteral("no window");
    // The limits below come to 1008×652.
    const QSize minimum = window->minimumSizeHint();
    // The room a 1024×700 screen leaves inside a window's frame and beside a panel.
    if (minimum.width() > 1024 - 16 || minimum.height() > 700 - 48)
        return QStringLiteral("at least %1x%2").arg(minimum.width()).arg(minimum.height());
    // Larger than the least, within what the window opens at on this screen.
    const QSize room = window->screen()->availableGeometry().size() - QSize(16, 48);
    // The least size is applied last and so wins over the room. With a minimum of 760×500 and a
    // room of 784×552, the wish for 800×580 becomes 784×552. A size above the minimum keeps a
    // window that merely reopens at its least size from passing.
    window->resize((minimum + QSize(40, 80)).boundedTo(room).expandedTo(minimum));
    // The size the window settles at: the window system answers later, and a label wrapped
    // at the new width may take more height.
    QSize size;
    // Settled means that the size is the same before and after 50 ms of event processing.
    do {
        size = window->size();
        QTest::qWait(50);
    } while (window->size() != size);
    // Closing comes before restart, which may destroy the window; the old pointer is not used
    // after it, and size is a copy.
    window->close();
    restart();
    window = open();
    if (!window)
        return QStringLiteral("no window the second time");
    // The size comes back once the window has settled: a busy machine may take seconds.
    if (!QTest::qWaitFor([&] { return window->size() == size; }, 5000))
        return QStringLiteral("%1x%2 again instead of %3x%4")
            .arg(window->width())
            .arg(window->height())
            .arg(size.width())
            .arg(size.height());
    return {};
}

QString CopyProblem(const QWidget& window)
{
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        // Other item views, such as lists and the header views inside the tables themselves, are
        // left out.
        if (!qobject_cast<QTableView*>(view) && !qobject_cast<QTreeView*>(view))
            continue;
        const QAbstractItemModel* model = view->model();
        if (!model || model->rowCount() == 0)
            continue;
        QStringList header, rows;
        for (int column = 0; column < model->columnCount(); ++column)
            header << model->headerData(column, Qt::Horizontal).toString();
        // A std::function, because the lambda has to call itself. Each row is followed by its
        // children, found under its column 0, before the next sibling.
        const std::function<void(const QModelIndex&)> add = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                QStringList cells;
                for (int column = 0; column < model->columnCount(parent); ++column)
                    cells << model->index(row, column, parent).data().toString();
                rows << cells.join(QLatin1Char('\t'));
                add(model->index(row, 0, parent));
            }
        };
        add(QModelIndex());
        // In single selection mode selectAll would select nothing. The view keeps the changed mode
        // afterwards.
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->selectAll();
        // Emptied first, so that text left by the view before cannot pass for this one's copy.
        QApplication::clipboard()->clear();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        // Titles A and B over one row 1, 2 give "A\tB\n1\t2\n", with a line end after the last row
        // too.
        const QString expected = header.join(QLatin1Char('\t')) + QLatin1Char('\n') +
                                 rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
        const QString copied = QApplication::clipboard()->text();
        if (copied != expected)
            return QStringLiteral("%1 copies\n%2instead of\n%3")
                .arg(view->objectName(), copied.left(300), expected.left(300));
    }
    return {};
}

QFileDialog* FileDialogOrClose(QWidget* dialog)
{
    // The wrong dialog must be closed here, or the code that waits for it in exec would never go
    // on.
    auto* file = qobject_cast<QFileDialog*>(dialog);
    if (!file)
        dialog->close();
    return file;
}

QAction* MenuAction(const QWidget* window, const char* name)
{
    // A submenu is looked up first, as the name sits on the QMenu and not on the action that opens
    // it. Without a match of either kind the result is nullptr.
    if (auto* menu = window->findChild<QMenu*>(QLatin1String(name)))
        return menu->menuAction();
    return window->findChild<QAction*>(QLatin1String(name));
}

QAction* MainWindowFixture::Action(const char* name) const
{
    return MenuAction(form.get(), name);
}

void MainWindowFixture::Answer(const QString& path)
{
    // The path is captured by value, because the answer is called long after this function has
    // returned.
    form->DialogAnswer = [path](QFileDialog&) -> std::optional<QString> { return path; };
}

bool Activate(QWidget* window)
{
    // Up to 20 requests of 500 ms each, so about ten seconds before giving up.
    for (int attempt = 0; attempt < 20; ++attempt) {
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window, 500))
            return true;
    }
    return false;
}

QWidget* SettledAnalysisWindow(const QWidget* window)
{
    auto* analysis = window->findChild<QWidget*>(QStringLiteral("AnalysisWindow"));
    if (!analysis)
        return nullptr;
    QDeadlineTimer deadline(60000);
    // qWait keeps the event loop running, so that the end of a computation can be delivered. A
    // window without the property reads as not computing.
    while (analysis->property("computing").toBool() && !deadline.hasExpired())
        QTest::qWait(5);
    // The loop also ends on the deadline, so the property is read once more to tell the two cases
    // apart.
    return analysis->property("computing").toBool() ? nullptr : analysis;
}

// A dialog's exec runs an event loop of its own, in which this timer still fires; that is how the
// guard acts while the test itself is blocked.
ModalGuard::ModalGuard()
{
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &ModalGuard::Poll);
    timer_.start();
}

// Handlers are used up in the order they were added, one for each dialog. Call this before the
// step that opens the dialog, as that step may not return until it is closed.
void ModalGuard::Expect(std::function<void(QWidget*)> handler)
{
    handlers_.append(std::move(handler));
}

void ModalGuard::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // A dialog stays in handling_ while its handler runs; otherwise the next tick, 10 ms later,
    // would spend a second handler on it.
    if (!modal || !modal->isVisible() || handling_.contains(modal) || allowed_.contains(modal))
        return;
    if (!handlers_.isEmpty()) {
        // The handler runs from the event queue, not from this timer, so that the timer
        // keeps watching while the handler waits on a nested dialog of its own.
        handling_.append(modal);
        // The handler leaves the queue now, not when the event is delivered, so a nested dialog
        // gets the next one. The QPointer covers a dialog destroyed before the event arrives.
        QMetaObject::invokeMethod(
            this,
            [this, modal = QPointer<QWidget>(modal), handler = handlers_.takeFirst()] {
                if (modal)
                    handler(modal);
                handling_.removeOne(modal.data());
            },
            Qt::QueuedConnection);
        return;
    }
    QString description = QString::fromLatin1(modal->metaObject()->className()) +
                          QStringLiteral(" \"") + modal->windowTitle() + QLatin1Char('"');
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        description += QStringLiteral(": ") + box->text();
    Unexpected.append(description);
    // done ends the dialog even where close would be ignored, as by a message box without an
    // escape button.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(QDialog::Rejected);
    else
        modal->close();
}

void ModalGuard::Verify()
{
    // Both lists are emptied before the checks, because a failing QVERIFY2 returns at once and the
    // next test would inherit what was left.
    const QStringList unexpected = std::exchange(Unexpected, {});
    const qsizetype pending = handlers_.size();
    handlers_.clear();
    QVERIFY2(unexpected.isEmpty(),
             qPrintable(QStringLiteral("unexpected modal dialog: ") + unexpected.join(u"; ")));
    // Two handlers expected and one dialog shown leaves 1 pending, which fails the test.
    QVERIFY2(pending == 0,
             qPrintable(QStringLiteral("%1 expected dialog(s) did not appear").arg(pending)));
}

} // namespace kelm::test
