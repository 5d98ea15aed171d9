// SPDX-License-Identifier: MIT
#include "UiFixture.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"
#include "kelm/app/OuterSize.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <stdexcept>

using kelm::TAboutBox;
using kelm::TForm1;

// Tests the main window together with its About box. init() and cleanup() run around each test
// function and data row, so a test starts with a fresh window whose analysis menus are still
// locked. Modal boxes block the call that opens them; such tests first tell the guard how to
// answer, then make the call and check what was recorded.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TAboutBox> about;
    kelm::test::ModalGuard guard;

    QAction* Action(const char* name) const { return kelm::test::MenuAction(form.get(), name); }
    // True when both menus are enabled. False also covers the case of one enabled and the other
    // not, and then the warning is what tells the two cases apart.
    bool AnalysisMenusEnabled() const
    {
        const bool matrix = Action("mmOpen")->isEnabled();
        const bool hierarchy = Action("mmGroup")->isEnabled();
        if (matrix != hierarchy)
            qWarning("Matrix and Hierarchy differ in their enabled state");
        return matrix && hierarchy;
    }
    QPlainTextEdit* Pane() const { return form->findChild<QPlainTextEdit*>("meResults"); }
    QPushButton* OKButton() const { return about->findChild<QPushButton*>("OKButton"); }
    void ChooseAboutEntry() { Action("AboutEntry")->trigger(); }

private slots:
    void init() { kelm::test::OpenMainWindow(form, &about); }

    void cleanup() { kelm::test::CloseMainWindow(guard, form, &about); }

    void startUpState()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("KELM.AHP - Метод анализа иерархий"));
        // The two analysis menus wait for the About box to be confirmed, while Save waits for a
        // command to finish, as the tests below show.
        QVERIFY(!Action("mmOpen")->isEnabled());
        QVERIFY(!Action("mmGroup")->isEnabled());
        QVERIFY(!Action("mmSave")->isEnabled());
        QVERIFY(!about->isVisible());
        QVERIFY(form->State().HierarchyFiles.isEmpty());

        QStringList bar;
        for (const QAction* action : form->menuBar()->actions())
            bar << action->text();
        // The three menus, then Tools with its mnemonic.
        QCOMPARE(bar, (QStringList{"Matrix", "Hierarchy", "Save", "&Tools"}));
        QVERIFY(!Action("mmSave")->menu());

        // The sub-items are always enabled; only their parent waits for the About box.
        for (const char* name : {"mmSummary", "mmDetailed", "mmOpenAnalysisShot", "OpenAnalysis1"})
            QVERIFY2(Action(name)->isEnabled(), name);
        for (const char* name : {"mmOpen", "mmSummary", "mmDetailed", "mmGroup",
                                 "mmOpenAnalysisShot", "OpenAnalysis1", "mmSave"}) {
            QAction* action = Action(name);
            QVERIFY2(action->shortcuts().isEmpty() && !action->text().contains(u'&'), name);
            // The icon is asked for a size of 64, more than it has. actualSize() then answers with
            // the size it really offers, 16 for Save and 18 for the others.
            const int side = QStringLiteral("mmSave") == QLatin1String(name) ? 16 : 18;
            QCOMPARE(action->icon().actualSize(QSize(64, 64)), QSize(side, side));
        }

        QPlainTextEdit* pane = Pane();
        QCOMPARE(form->centralWidget(), pane);
        QVERIFY(pane->toPlainText().isEmpty());
        QVERIFY(!pane->isReadOnly());
        QCOMPARE(pane->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(pane->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(pane->font().pixelSize(), 15);
        // font() gives back the family that was asked for, even if it is not installed. QFontInfo
        // describes the font in use, and the report's columns line up only if that one has a fixed
        // pitch.
        QVERIFY(QFontInfo(pane->font()).fixedPitch());

        QVERIFY(form->ProgramFolder().endsWith(QDir::separator()));
        // The folder ends in a separator, so a file name can be appended directly. QDir drops the
        // separator, which makes the two paths comparable.
        QCOMPARE(QDir(form->ProgramFolder()).absolutePath(),
                 QCoreApplication::applicationDirPath());
    }

    void windowMenuEntries()
    {
        auto* menu = form->findChild<QMenu*>("WindowMenu");
        QVERIFY(menu);
        QCOMPARE(form->menuBar()->cornerWidget(Qt::TopLeftCorner),
                 form->findChild<QWidget*>("WindowMenuButton"));
        QStringList entries;
        QList<int> ids;
        for (const QAction* action : menu->actions()) {
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
            // An action without data gives 0, which is why the separator shows up as 0 in the list
            // of identifiers.
            ids << action->data().toInt();
        }
        QCOMPARE(entries, (QStringList{"Восстановить", "Свернуть", "Развернуть", "Закрыть", "-",
                                       "О программе"}));
        // The first four are the Windows system command values for restore, minimize, maximize and
        // close, in the order of the entries. The last is 0x0401, the About entry's own number.
        QCOMPARE(ids, (QList<int>{0xF120, 0xF020, 0xF030, 0xF060, 0, 1025}));
        QCOMPARE(TForm1::AboutCommandId, 1025);
    }

    void outerSizeWhenNotMaximized_data()
    {
        QTest::addColumn<QMargins>("frame");
        QTest::newRow("no frame") << QMargins();
        // QMargins takes left, top, right and bottom. This frame leaves 693 - 4 - 4 = 685 by 658 -
        // 30 - 4 = 624 for the contents.
        QTest::newRow("a title bar and borders") << QMargins(4, 30, 4, 4);
    }

    void outerSizeWhenNotMaximized()
    {
        // 693 x 658 is the size with the frame; the frame may be reported only after the
        // window is shown.
        QFETCH(QMargins, frame);
        QWidget window;
        QMargins reported;
        // The frame is passed as a function and not as a value, so it can be asked again later.
        // The lambda refers to the variable, and changing that below acts as the window system
        // reporting its frame late.
        kelm::KeepOuterSize(window, QSize(693, 658), [&] { return reported; });
        // The window starts out maximized, so its normal size first matters on the restore that
        // follows. With no frame reported yet, the contents get the full 693 x 658.
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showNormal();
        QTRY_COMPARE(window.size(), QSize(693, 658));
        reported = frame;
        // The window system reports its frame, which moves the window's contents.
        QMoveEvent framed(window.pos(), window.pos());
        // Old and new position are the same: the arrival of the event is what counts, as the cue
        // to ask for the frame again.
        QApplication::sendEvent(&window, &framed);
        const QSize client(693 - frame.left() - frame.right(), 658 - frame.top() - frame.bottom());
        QTRY_COMPARE(window.size(), client);
        const QRect available = window.screen()->availableGeometry();
        // The outer size is centred, not the contents. With an available area of 800 x 800 at the
        // origin the centres are (399, 399) and (346, 328), which puts the window at (53, 71).
        QCOMPARE(window.pos(), available.center() - QRect(QPoint(), QSize(693, 658)).center());

        // A size the user chose stays through maximizing and restoring.
        window.resize(500, 400);
        // A second round of maximizing and restoring must not bring 693 x 658 back, since that
        // size applies until the user chooses another.
        window.showMaximized();
        window.showNormal();
        QTRY_COMPARE(window.size(), QSize(500, 400));
    }

    void mainWindowOuterSize()
    {
        // Offscreen windows have no frame: the outer size is the client size.
        form->showMaximized();
        form->showNormal();
        QTRY_COMPARE(form->frameGeometry().size(), QSize(693, 658));
    }

    void picturesForThePixelRatio()
    {
        // At a device pixel ratio of 2 a picture is drawn on twice the pixels, not scaled up.
        for (const char* name : {"mmOpen", "mmSummary", "mmDetailed", "mmGroup",
                                 "mmOpenAnalysisShot", "OpenAnalysis1", "mmSave"}) {
            const QIcon icon = Action(name)->icon();
            const int side = QStringLiteral("mmSave") == QLatin1String(name) ? 16 : 18;
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                const QPixmap sharp = icon.pixmap(QSize(side, side), 2.0, mode);
                // An 18-pixel picture at ratio 2 has 36 physical pixels a side, while its
                // device-independent size stays 18, so it takes the same room in the menu.
                QCOMPARE(sharp.size(), QSize(2 * side, 2 * side));
                QCOMPARE(sharp.devicePixelRatio(), 2.0);
                QCOMPARE(sharp.deviceIndependentSize(), QSizeF(side, side));
                // Enlarges the ratio 1 picture to the same pixel count. If the sharp one were a
                // mere enlargement, the two could come out equal. Both are converted to one
                // format, because QImage also compares formats and a difference there would pass
                // for a different picture.
                const QImage scaledUp = icon.pixmap(QSize(side, side), 1.0, mode)
                                            .toImage()
                                            .scaled(2 * side, 2 * side)
                                            .convertToFormat(QImage::Format_ARGB32);
                QVERIFY2(sharp.toImage().convertToFormat(QImage::Format_ARGB32) != scaledUp, name);
            }
        }
    }

    void gettingStarted()
    {
        auto* button = form->findChild<QToolButton*>("WindowMenuButton");
        auto* menu = form->findChild<QMenu*>("WindowMenu");
        QCOMPARE(button->toolTip(), QStringLiteral("Меню окна"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Меню окна"));

        // Alt+Space opens the window menu wherever the focus is, the pane included.
        form->activateWindow();
        Pane()->setFocus();
        // The key press is sent only once the window is active, as focus and shortcuts depend on
        // that.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        bool shown = false;
        // The menu runs its own event loop until it closes.
        QTimer::singleShot(100, menu, [&] {
            shown = menu->isVisible() && QApplication::activePopupWidget() == menu;
            // The menu has to be closed from inside the timer. keyClick() does not return while
            // the menu's event loop runs, so nothing after it could do this.
            menu->close();
        });
        QTest::keyClick(Pane(), Qt::Key_Space, Qt::AltModifier);
        QTRY_VERIFY(shown);
        // The pane had the focus, so this shows that the shortcut consumed the key and no space
        // was typed.
        QVERIFY(Pane()->toPlainText().isEmpty());

        // The empty pane tells how to begin; the hint is no part of its text.
        const QString hint = Pane()->placeholderText();
        for (const char* word : {"Matrix", "Hierarchy", "«О программе»", "меню окна", "OK"})
            QVERIFY2(hint.contains(QString::fromUtf8(word)), word);
        QVERIFY(Pane()->toPlainText().isEmpty());
        QVERIFY(form->PaneLines().isEmpty());
        ChooseAboutEntry();
        QTest::mouseClick(OKButton(), Qt::LeftButton);
        QVERIFY(AnalysisMenusEnabled());
        // Once the menus are unlocked, the hint drops the step about the About entry, as it no
        // longer applies.
        QVERIFY(!Pane()->placeholderText().contains(QStringLiteral("О программе")));
    }

    void standardWindowCommands()
    {
        form->WMSysCommand(TForm1::ScMaximize);
        QVERIFY(form->isMaximized());
        form->WMSysCommand(TForm1::ScRestore);
        QVERIFY(!form->isMaximized() && !form->isMinimized());
        form->WMSysCommand(TForm1::ScMinimize);
        QVERIFY(form->isMinimized());
        form->WMSysCommand(TForm1::ScRestore);
        QVERIFY(!form->isMinimized());

        ChooseAboutEntry();
        QVERIFY(about->isVisible());
        // Puts an entry into the list so that the check after closing means something: an empty
        // list would pass even if closing did not clear it.
        form->State().HierarchyFiles << "a.cry";
        form->WMSysCommand(TForm1::ScClose);
        QVERIFY(!form->isVisible());
        // The About box is a window of its own, open at this point, and has to go when the main
        // window closes.
        QVERIFY(!about->isVisible());
        QVERIFY(form->State().HierarchyFiles.isEmpty());
    }

    void aboutEntryNeedsItsExactIdentifier()
    {
        // 1024 and 1026 are the neighbours of 0x0401, which is 1025. The last value, 0x10401, has
        // the same low 16 bits, so a comparison cut to 16 bits would wrongly accept it.
        for (int id : {0, 1024, 1026, 0x0401 + 0x10000})
            form->WMSysCommand(id);
        QVERIFY(!about->isVisible());
        form->WMSysCommand(0x0401);
        QVERIFY(about->isVisible());
    }

    void aboutGate_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("enabled");
        // Hiding the box and unlocking the menus are separate results: the title-bar close does
        // the first without the second, and Esc does neither.
        QTest::newRow("title-bar close hides, enables nothing") << "close" << true << false;
        QTest::newRow("OK clicked hides and enables") << "click" << true << true;
        QTest::newRow("Return hides and enables") << "return" << true << true;
        QTest::newRow("keypad Enter hides and enables") << "enter" << true << true;
        QTest::newRow("Esc does nothing") << "escape" << false << false;
    }

    void aboutGate()
    {
        QFETCH(QString, how);
        QFETCH(bool, hidden);
        QFETCH(bool, enabled);

        ChooseAboutEntry();
        QVERIFY(about->isVisible());
        // The box does not block the main window. What keeps the analysis out of reach is the
        // disabled menus.
        QVERIFY(!about->isModal());
        QVERIFY(!AnalysisMenusEnabled());

        if (how == "close")
            QVERIFY(about->close());
        else if (how == "click")
            QTest::mouseClick(OKButton(), Qt::LeftButton);
        else if (how == "return")
            QTest::keyClick(about.get(), Qt::Key_Return);
        else if (how == "enter")
            QTest::keyClick(about.get(), Qt::Key_Enter);
        else
            QTest::keyClick(about.get(), Qt::Key_Escape);

        QCOMPARE(about->isHidden(), hidden);
        QCOMPARE(AnalysisMenusEnabled(), enabled);
        // Confirming the About box does not unlock Save in any of the five cases; that takes a
        // command, as menuHandlersSetDetailLevel() shows.
        QVERIFY(!Action("mmSave")->isEnabled());
    }

    // Closing from the title bar is no dead end: the box opens again and OK still unlocks the
    // menus. Once unlocked, they stay so while the box is shown and confirmed another time.
    void aboutBoxCanBeShownAgain()
    {
        ChooseAboutEntry();
        QVERIFY(about->close());
        QVERIFY(!AnalysisMenusEnabled());
        ChooseAboutEntry();
        QVERIFY(about->isVisible());
        QTest::mouseClick(OKButton(), Qt::LeftButton);
        QVERIFY(AnalysisMenusEnabled());
        ChooseAboutEntry();
        QVERIFY(about->isVisible());
        QTest::keyClick(about.get(), Qt::Key_Return);
        QVERIFY(about->isHidden());
        QVERIFY(AnalysisMenusEnabled());
    }

    void aboutEntryWhileOpenChangesNothing()
    {
        ChooseAboutEntry();
        // Moves the box off its starting place, so that a second call which placed it afresh would
        // show up as a changed position.
        about->move(about->pos() + QPoint(37, 23));
        const QPoint moved = about->pos();
        ChooseAboutEntry();
        QVERIFY(about->isVisible());
        QCOMPARE(about->pos(), moved);
        QVERIFY(!AnalysisMenusEnabled());
    }

    void aboutBoxLayout()
    {
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(about->size(), QSize(298, 225));
        // Equal minimum and maximum sizes mean that the box cannot be resized, which the fixed
        // coordinates below rely on.
        QCOMPARE(about->minimumSize(), about->maximumSize());
        QCOMPARE(about->findChild<QWidget*>("Panel2")->geometry(), QRect(8, 8, 281, 185));
        QCOMPARE(OKButton()->geometry(), QRect(111, 196, 75, 25));
        QVERIFY(OKButton()->isDefault());
        QCOMPARE(about->findChild<QLabel*>("WebLabel")->text(), QStringLiteral("KELM.AHP"));
        QCOMPARE(about->findChild<QLabel*>("Label3")->text(),
                 QStringLiteral("Ранжирование объектов на\nоснове взвешенных критериев.\n"
                                "Метод Саати (AHP)"));
        QCOMPARE(about->findChild<QLabel*>("Label1")->text(), QStringLiteral(" Version 2.01"));
        QCOMPARE(about->findChild<QLabel*>("Label4")->text(),
                 QStringLiteral("Contact points are: "));
        QVERIFY(about->findChild<QLabel*>("WebLabel")->graphicsEffect());
    }

    void menuHandlersSetDetailLevel_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("detailed");
        QTest::newRow("Matrix, Summary") << "mmSummary" << false;
        QTest::newRow("Matrix, Detailed") << "mmDetailed" << true;
        QTest::newRow("Hierarchy, Summary") << "mmOpenAnalysisShot" << false;
        QTest::newRow("Hierarchy, Detailed") << "OpenAnalysis1" << true;
    }

    void menuHandlersSetDetailLevel()
    {
        QFETCH(QString, item);
        QFETCH(bool, detailed);
        int dialogs = 0;
        // Stands in for the file dialog. Returning nullopt means cancelled, so no file is needed,
        // and the count shows how many dialogs the command asked for.
        form->DialogAnswer = [&](QFileDialog& dialog) -> std::optional<QString> {
            ++dialogs;
            // QCOMPARE leaves its function with a plain return, which does not compile in a lambda
            // that returns a value. The inner void lambda gives it a place to return from.
            [&] { QCOMPARE(dialog.objectName(), QStringLiteral("OpenDialog")); }();
            return std::nullopt;
        };
        // Starts from the opposite value, so the check passes only if the handler itself sets the
        // level.
        form->State().DetailedReport = !detailed;
        // The sub-item is triggered directly. This works without confirming the About box, because
        // the lock is on the parent menu and not on its items.
        Action(qPrintable(item))->trigger();
        QCOMPARE(form->State().DetailedReport, detailed);
        QVERIFY(dialogs <= 1);
        // A command that reaches its end enables Save, also after a cancelled dialog.
        QVERIFY(Action("mmSave")->isEnabled());
    }

    void openDialogDriven_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("file typed and accepted") << true;
        QTest::newRow("dialog cancelled") << false;
    }

    void openDialogDriven()
    {
        QFETCH(bool, accept);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString matrix = folder.filePath("m.cry");
        // An empty file is enough, since choosing it does not read it.
        QFile file(matrix);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QString title, directory, typed, filter;
        // Runs while ChooseMatrixFile() is waiting in the dialog. The values are copied out
        // because the dialog is over when they are checked. If another kind of widget turns up,
        // they stay empty and the checks on title and folder fail.
        guard.Expect([&](QWidget* widget) {
            QFileDialog* dialog = kelm::test::FileDialogOrClose(widget);
            if (!dialog)
                return;
            title = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            filter = dialog->nameFilters().join(u'|');
            // This is the object name of the name field in Qt's own file dialog; a native dialog
            // would have no such child.
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            typed = edit->text();
            if (accept) {
                // Types the bare name, so the full path expected below also shows that it is
                // resolved against the folder the dialog opened in.
                QTest::keyClicks(edit, "m.cry");
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        const std::optional<QString> chosen =
            form->ChooseMatrixFile(QStringLiteral("Открыть"), folder.path());
        QCOMPARE(title, QStringLiteral("Открыть"));
        QCOMPARE(directory, QDir(folder.path()).absolutePath());
        QCOMPARE(filter, QStringLiteral("CRY Files (*.cry)"));
        QCOMPARE(typed, QString());
        if (accept)
            QCOMPARE(chosen.value_or(QString()), QDir::toNativeSeparators(matrix));
        else
            QVERIFY(!chosen);
    }

    void errorInCommand_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // A full stop is added after a letter, Latin or Cyrillic, or a digit. A message that
        // already ends in punctuation stays as it is: "Bad order (0)" gets none.
        QTest::newRow("ends in a letter") << "'x1' is not a valid integer value"
                                          << "'x1' is not a valid integer value.";
        QTest::newRow("ends in a Cyrillic letter") << "Ошибка в файле"
                                                   << "Ошибка в файле.";
        QTest::newRow("ends in a digit") << "Cannot open file /tmp/m1"
                                         << "Cannot open file /tmp/m1.";
        QTest::newRow("ends in a full stop") << "Range check error."
                                             << "Range check error.";
        QTest::newRow("ends in a closing parenthesis") << "Bad order (0)"
                                                       << "Bad order (0)";
        QTest::newRow("ends in an exclamation mark") << "Stop!"
                                                     << "Stop!";
    }

    void errorInCommand()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QPlainTextEdit* pane = Pane();
        // Holds what the message box looked like while it was open. It is filled inside the guard
        // and compared after RunGuarded() returns, when the box is gone.
        struct Seen {
            QString title, text;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QMessageBox::StandardButtons buttons;
            qsizetype buttonCount = 0;
            bool normalCursor = false;
            bool paneUpdates = false;
        } seen;
        guard.Expect([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box) {
                widget->close();
                return;
            }
            // The values follow the order of the members of Seen. The last two record whether
            // cursor and pane were already back to normal while the box was on screen.
            seen = {box->windowTitle(),    box->text(),
                    box->icon(),           box->standardButtons(),
                    box->buttons().size(), QApplication::overrideCursor() == nullptr,
                    pane->updatesEnabled()};
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        bool busyInside = false;
        bool frozenInside = false;
        // The exception unwinds the bracket first and then the cursor, in reverse order of
        // construction, before the box opens. With the error shown inside their scope, the user
        // would read it under a wait cursor and over a frozen pane.
        form->RunGuarded([&] {
            kelm::BusyCursor busy(*form);
            form->AppendLine("before the bracket");
            kelm::UpdateBracket bracket(*form);
            form->AppendLine("");
            form->AppendLine("inside the bracket");
            busyInside = QApplication::overrideCursor() &&
                         QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            frozenInside = !pane->updatesEnabled();
            throw std::runtime_error(message.toStdString());
        });
        QVERIFY(busyInside);
        QVERIFY(frozenInside);
        QCOMPARE(seen.title, QStringLiteral("KELM.matrix"));
        QCOMPARE(seen.text, shown);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // standardButtons() does not list custom buttons, so the count is needed to show that OK
        // stands alone.
        QCOMPARE(seen.buttonCount, 1);
        QVERIFY(seen.normalCursor);
        QVERIFY(seen.paneUpdates);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(pane->updatesEnabled() && pane->viewport()->updatesEnabled());
        // The lines appended before the error stay, those of the bracket included.
        QCOMPARE(form->PaneLines(), (QStringList{"before the bracket", "", "inside the bracket"}));
        // A command that fails does not reach the step that enables Save, unlike one whose dialog
        // was cancelled.
        QVERIFY(!Action("mmSave")->isEnabled());
        // The pane still takes and shows new text.
        form->AppendLine("after");
        QCOMPARE(form->PaneLines().constLast(), QStringLiteral("after"));
    }

    void paneLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("bracketed");
        // Empty lines are the hard part: a text document has a block even when empty, so "no
        // lines" and "one empty line" look alike in its text but must be read back differently.
        const QList<QPair<const char*, QStringList>> cases{
            {"no lines", {}},
            {"one empty line", {""}},
            {"leading empty lines", {"", "", "X"}},
            {"trailing empty lines", {"X", "", ""}},
            {"A, empty line, B", {"A", "", "B"}},
            {"non-breaking space and Cyrillic", {QString::fromUtf8("О.1\u00a0ранг"), "  7"}},
        };
        for (const auto& [name, lines] : cases) {
            QTest::addRow("%s, line by line", name) << lines << false;
            QTest::addRow("%s, in a bracket", name) << lines << true;
        }
    }

    void paneLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, bracketed);
        // Leaves a line and clears it, so the first line appended afterwards must land at the top,
        // with neither old text nor an empty line before it.
        form->AppendLine("left from before");
        form->ClearPane();
        if (bracketed)
            form->BeginUpdate();
        for (const QString& line : lines)
            form->AppendLine(line);
        if (bracketed) {
            QVERIFY(!Pane()->updatesEnabled());
            // Inside a bracket the appended lines are held back and not counted as pane lines.
            // EndUpdate() puts them in, so what is read before it is empty.
            QCOMPARE(form->PaneLines(), QStringList());
            form->EndUpdate();
        }
        QVERIFY(Pane()->updatesEnabled());
        QCOMPARE(form->PaneLines(), lines);
    }

    void linesOutsideABracketShowOnceTheLoopRuns()
    {
        form->ClearPane();
        form->AppendLine("goal");
        form->AppendLine("table");
        // Lines appended outside a bracket reach the document when the event loop runs, which is
        // why the check keeps trying instead of comparing at once.
        QTRY_COMPARE(Pane()->document()->blockCount(), 2);
        QCOMPARE(Pane()->toPlainText(), QStringLiteral("goal\ntable"));
        // Save reads the pane at once, without waiting for the loop.
        form->AppendLine("row");
        QCOMPARE(form->PaneLines(), (QStringList{"goal", "table", "row"}));
    }

    void linesReadBeforeTheLoopRunsAreThoseItShows_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("line");
        // Builds a string of the characters 1 to 31. Tab, line feed and carriage return are among
        // them, so one appended line can turn into several lines in the pane.
        const QString controls = [] {
            QString text;
            for (char16_t c = 1; c < 0x20; ++c)
                text += QChar(c);
            return text;
        }();
        const QList<std::pair<const char*, QString>> lines{
            {"control characters", controls},
            {"CR LF, lone CR and LF", QStringLiteral("a\r\nb\rc\nd\r")},
            {"paragraph and line separators", QStringLiteral("a\u2029b\u2028c")},
            {"frame marks", QStringLiteral("a\uFDD0b\uFDD1c")},
            {"empty", QString()},
        };
        // Each line is tried after three states of the pane, as it matters whether the last block
        // is missing, is a real empty line, or was left empty by a typed Return.
        for (const auto& [name, line] : lines) {
            QTest::addRow("%s, after an empty pane", name) << QString() << line;
            QTest::addRow("%s, after an empty line", name) << QStringLiteral("\n") << line;
            QTest::addRow("%s, after a typed line break", name) << QStringLiteral("x\n") << line;
        }
    }

    void linesReadBeforeTheLoopRunsAreThoseItShows()
    {
        // Reading the pane counts the lines not yet inserted as inserting them will put them.
        QFETCH(QString, before);
        QFETCH(QString, line);
        form->ClearPane();
        if (before == QStringLiteral("\n")) {
            form->AppendLine(QString());
            // Lets the loop insert the empty line now. Without this it would still be pending
            // together with the tested line, and the case would be a different one.
            QCoreApplication::processEvents();
        } else if (!before.isEmpty()) {
            Pane()->setPlainText(QStringLiteral("x"));
            Pane()->moveCursor(QTextCursor::End);
            // Typing Return after "x" leaves the cursor in a new empty block, a state made by the
            // user and not by AppendLine().
            QTest::keyClick(Pane(), Qt::Key_Return);
        }
        form->AppendLine(line);
        // A second line follows, so that a wrong count for the tested one would also show in where
        // this line ends up.
        form->AppendLine(QStringLiteral("last"));
        // Read while the lines are still pending. The same call after the loop has run gives the
        // lines as really inserted, and the two must agree.
        const QStringList beforeTheLoop = form->PaneLines();
        QCoreApplication::processEvents();
        QCOMPARE(Pane()->document()->toPlainText().endsWith(QStringLiteral("last")), true);
        QCOMPARE(beforeTheLoop, form->PaneLines());
    }

    void nestedBracketsRepaintOnceClosed()
    {
        form->BeginUpdate();
        form->AppendLine("one");
        form->BeginUpdate();
        form->AppendLine("two");
        form->EndUpdate();
        // Closing the inner bracket must not wake the pane, because the outer one is still open.
        // Updates come back with the last EndUpdate().
        QVERIFY(!Pane()->updatesEnabled());
        form->EndUpdate();
        QVERIFY(Pane()->updatesEnabled());
        QCOMPARE(form->PaneLines(), (QStringList{"one", "two"}));
    }

    void bigBracketFillsFast()
    {
        // A Detailed report of order 820: 820 lines of about 5,700 characters.
        const QString line = QStringLiteral("  0.123").repeated(814);
        QElapsedTimer timer;
        timer.start();
        form->ClearPane();
        {
            // The scope closes the bracket before the timer is read, so the time for putting the
            // held lines into the pane is part of the measurement.
            kelm::UpdateBracket bracket(*form);
            for (int i = 0; i < 820; ++i)
                form->AppendLine(line);
        }
        // repaint() draws at once instead of queueing a paint event, so laying out and drawing the
        // visible text counts towards the time as well.
        Pane()->repaint();
        QCoreApplication::processEvents();
        const qint64 elapsed = timer.elapsed();
        // Blocks count appended lines and not the rows they wrap to, so 820 long lines give
        // exactly 820.
        QCOMPARE(Pane()->document()->blockCount(), 820);
        QVERIFY2(elapsed < 3000, qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));
    }
};

KELM_UI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
