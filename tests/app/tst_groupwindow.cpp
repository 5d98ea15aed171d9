// SPDX-License-Identifier: MIT
// Tools > "Групповое решение…": a panel picked in the window, its figures as kelm-cli group
// prints them, the cut-off, and an error told in the window.
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using kelm::TForm1;

// Unlike the dynamic sensitivity tests, each test here starts with a fresh main window from init.
// What they share is the panel, three matrix files written once, so a test that needs another
// matrix writes a new file and leaves these alone.
class TestGroupWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<kelm::TAboutBox> about;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;
    // Paths of the members' files in the order A, B, C, which is also their row order in the
    // window's tables.
    QStringList panel;

    // Only the first two rows vary, as the third has nothing above the diagonal. Title and names
    // are the same for all members, because a matrix with others is refused as different.
    QString Member(const QString& name, const char* row1, const char* row2)
    {
        return kelm::test::WriteMatrixFile(
            dir.filePath(name),
            kelm::test::Lines({"3", row1, row2, "    0    0    1", "Выбор поставщика", "Цена",
                               "Качество", "Сроки"}));
    }

    /// The group window with the members added one by one through its file dialog.
    QWidget* OpenWith(const QStringList& members)
    {
        kelm::test::MenuAction(form.get(), "mmGroupDecision")->trigger();
        auto* window = form->findChild<QWidget*>("GroupWindow");
        // Null lets the caller's QVERIFY stop the test before the buttons are looked up.
        if (!window)
            return nullptr;
        auto* add = window->findChild<QPushButton*>("GroupAddFiles");
        for (const QString& member : members) {
            // The answer is replaced before each click, so every press of the button adds the next
            // file.
            form->DialogAnswer = [member](QFileDialog&) -> std::optional<QString> {
                return member;
            };
            add->click();
        }
        return window;
    }

    // True means only that the run ended: a failed or cancelled one ends the wait as well, so
    // callers check the status or the tables afterwards. False means it was still running after a
    // minute.
    static bool Compute(QWidget* window)
    {
        window->findChild<QPushButton*>("GroupCompute")->click();
        auto* status = window->findChild<QLabel*>("GroupStatus");
        // The wait ends on any text but the running one, so the click must have set that text
        // before it returns.
        return QTest::qWaitFor([&] { return status->text() != QStringLiteral("Вычисляется…"); },
                               60000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // A decimal stands for a reciprocal: 0.5 is 1/5 and 0.9 is 1/9. All three members put
        // Сроки first.
        panel = {Member("A.cry", "    1    3  0.5", "    0    1  0.9"),
                 Member("B.cry", "    1    2  0.3", "    0    1  0.7"),
                 Member("C.cry", "    1    5  0.2", "    0    1  0.4")};
    }

    void init() { kelm::test::OpenMainWindow(form, &about); }
    void cleanup() { kelm::test::CloseMainWindow(guard, form, &about); }

    void showsThePanel()
    {
        QWidget* window = OpenWith(panel);
        QVERIFY(window);
        QCOMPARE(window->findChild<QTableWidget*>("GroupMembers")->rowCount(), 3);
        QVERIFY(Compute(window));
        QVERIFY(
            window->findChild<QLabel*>("GroupConsensus")
                ->text()
                .startsWith(QStringLiteral("Согласие участников: S* = 0.9504 (очень высокое)")));
        auto* result = window->findChild<QTableWidget*>("GroupResult");
        QCOMPARE(result->rowCount(), 3);
        QCOMPARE(result->item(2, 0)->text(), QStringLiteral("Сроки"));
        // The judgements are merged by geometric mean. The products along the row of Сроки are 45,
        // 21 and 8, together 7560, whose ninth root is 2.697. The row of Цена gives 1 and that of
        // Качество 0.371, so the share is 2.697 / 4.068 = 0.6631.
        QCOMPARE(result->item(2, 1)->text(), QStringLiteral("0.6631"));
        auto* individual = window->findChild<QTableWidget*>("GroupIndividual");
        QCOMPARE(individual->item(2, 4)->text(), QStringLiteral("0.8283"));
        // The helper returns a description of the problem, empty when there is none, and QVERIFY2
        // prints it.
        const QString copy = kelm::test::CopyProblem(*window);
        QVERIFY2(copy.isEmpty(), qPrintable(copy));

        // The cut-off leaves C (CR 0.081) out, with the reason in its row.
        window->findChild<QCheckBox*>()->setChecked(true);
        // Both controls are found by type alone, so another check box or spin box added to the
        // window could be picked instead.
        window->findChild<QDoubleSpinBox*>()->setValue(0.05);
        QVERIFY(Compute(window));
        // C's judgements 5, 1/4 and 2 multiply to 2.5 around the cycle instead of 1. That gives λ
        // = 1 + 1.3572 + 0.7368 = 3.094, and (3.094 − 3) / 2 / 0.58 is about 0.081, above 0.05. A,
        // at about 0.025, stays in.
        QVERIFY(individual->item(2, 6)->text().startsWith(QStringLiteral("CR 0.0810475")));
        QVERIFY(individual->item(0, 6)->text().isEmpty());
    }

    void cancelAndCloseDropTheRun()
    {
        QWidget* window = OpenWith(panel);
        QVERIFY(window);
        auto* compute = window->findChild<QPushButton*>("GroupCompute");
        auto* cancel = window->findChild<QPushButton*>("GroupCancel");
        auto* status = window->findChild<QLabel*>("GroupStatus");
        auto* result = window->findChild<QTableWidget*>("GroupResult");
        // Like the wait in Compute but without a click, which would start a new run after the
        // cancel.
        const auto settled = [&] {
            return QTest::qWaitFor([&] { return status->text() != QStringLiteral("Вычисляется…"); },
                                   60000);
        };
        // Cancel while it runs: the run's figures are never shown.
        compute->click();
        // The event loop has not turned since the click, so these checks see the window while the
        // run is still pending.
        QVERIFY(cancel->isVisible() && !compute->isEnabled());
        QVERIFY(window->findChild<QProgressBar*>("GroupProgress")->isVisible());
        cancel->click();
        QVERIFY(settled());
        QCOMPARE(status->text(), QStringLiteral("Вычисление отменено."));
        QCOMPARE(result->rowCount(), 0);
        QVERIFY(!cancel->isVisible() && compute->isEnabled());
        QVERIFY(!window->findChild<QProgressBar*>("GroupProgress")->isVisible());

        // Closed while it runs: dropped likewise; shown again, it computes afresh.
        compute->click();
        // The label and the tables are read after closing, so closing must hide the window and not
        // delete it.
        window->close();
        QVERIFY(settled());
        QCOMPARE(status->text(), QStringLiteral("Вычисление отменено."));
        QCOMPARE(result->rowCount(), 0);
        window->show();
        // A full run after the dropped one shows that nothing of the cancellation lingers.
        QVERIFY(Compute(window));
        QCOMPARE(result->rowCount(), 3);
    }

    /// The picture and the exports write the result shown: none before the first, while one
    /// is computed, once the members or options changed, or after a failure.
    void savesOnlyAComputedResult()
    {
        QWidget* window = OpenWith(panel);
        QVERIFY(window);
        const QList<QPushButton*> saves{window->findChild<QPushButton*>("SavePictureButton"),
                                        window->findChild<QPushButton*>("GroupExportJson"),
                                        window->findChild<QPushButton*>("GroupExportCsv")};
        // Checked for all three at once, since the lambda below dereferences each button.
        QVERIFY(!saves.contains(nullptr));
        // What is wrong with the buttons where all should be enabled (or all disabled).
        const auto wrong = [&](bool wanted, const char* when) {
            // Returns the name of the first button in the wrong state, so a failed QCOMPARE
            // against the empty string tells which one and when.
            for (QPushButton* button : saves)
                if (button->isEnabled() != wanted)
                    return button->objectName() + (wanted ? " disabled " : " enabled ") +
                           QLatin1String(when);
            return QString();
        };
        QCOMPARE(wrong(false, "before a result"), QString());
        // Clicked directly because Compute would wait for the end, and the state during the run is
        // wanted.
        window->findChild<QPushButton*>("GroupCompute")->click();
        QCOMPARE(wrong(false, "while computing"), QString());
        // The button is disabled while the run goes on, so the click inside Compute does nothing
        // and this waits for the run already started.
        QVERIFY(Compute(window));
        QCOMPARE(wrong(true, "with a result"), QString());

        // Each kind of change: a weight, an option, a member gone.
        auto* members = window->findChild<QTableWidget*>("GroupMembers");
        auto* status = window->findChild<QLabel*>("GroupStatus");
        // The changes add up: the weight, the scheme and the cut-off stay as set when the last one
        // removes C.
        const std::vector<std::pair<const char*, std::function<void()>>> changes{
            {"weight", [&] { members->item(0, 1)->setText("2"); }},
            {"scheme", [&] { window->findChild<QComboBox*>("GroupScheme")->setCurrentIndex(1); }},
            {"cut-off", [&] { window->findChild<QCheckBox*>()->setChecked(true); }},
            {"member", [&] { members->removeRow(2); }}};
        for (const auto& [name, change] : changes) {
            change();
            QCOMPARE(wrong(false, name), QString());
            QVERIFY2(status->text().contains(QStringLiteral("нажмите «Рассчитать»")), name);
            // Computing again enables the buttons, so the next change is tested from a state it
            // can spoil.
            QVERIFY2(Compute(window), name);
            QCOMPARE(wrong(true, name), QString());
        }

        // A failed computation leaves nothing to save, nor a chart of the run before.
        const QString other = kelm::test::WriteMatrixFile(
            dir.filePath("E.cry"),
            kelm::test::Lines({"2", "    1    3", "    0    1", "Другое", "X", "Y"}));
        // Replaces B's path with a matrix of order 2 and another title. The table takes ownership
        // of the item.
        members->setItem(1, 0, new QTableWidgetItem(other));
        QVERIFY(Compute(window));
        QVERIFY(status->text().contains(QStringLiteral("различаются")));
        QCOMPARE(wrong(false, "failed"), QString());
        for (QAbstractSeries* series :
             window->findChild<QChartView*>("GroupChart")->chart()->series())
            QCOMPARE(qobject_cast<QAbstractBarSeries*>(series)->count(), 0);
    }

    void fitsAndRemembersItsSize()
    {
        // The second callback replaces the main window through the test's own cleanup and init, so
        // a remembered size has to outlive the form. OpenWith without members is enough to open
        // the window.
        const QString problem = kelm::test::SizeProblem([this] { return OpenWith({}); },
                                                        [this] {
                                                            cleanup();
                                                            init();
                                                        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void toldErrorsStayInTheWindow()
    {
        const QString other = kelm::test::WriteMatrixFile(
            dir.filePath("D.cry"),
            kelm::test::Lines({"2", "    1    3", "    0    1", "Другое", "X", "Y"}));
        QWidget* window = OpenWith({panel[0], other});
        QVERIFY(window);
        // Succeeds although the computation fails, since the status has left the running text; the
        // next check reads the error there.
        QVERIFY(Compute(window));
        QVERIFY(window->findChild<QLabel*>("GroupStatus")
                    ->text()
                    .contains(QStringLiteral("различаются")));
        QCOMPARE(window->findChild<QTableWidget*>("GroupResult")->rowCount(), 0);
    }
};

KELM_UI_TEST_MAIN(TestGroupWindow)
#include "tst_groupwindow.moc"
