// SPDX-License-Identifier: MIT
// What every window beside the main one owes the keyboard and a small screen: each button,
// check box, tab and labelled field has a mnemonic, and the windows not tested for their
// size elsewhere (the builder, the analysis window with all of its tabs) fit 1024×700 and
// come back at the size they were left at.
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/HierarchyBuilder.h"
#include "kelm/app/MainWindow.h"
#include "kelm/app/MatrixEditor.h"
#include "kelm/app/WindowHabits.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

bool HasMnemonic(const QString& text)
{
    for (qsizetype k = text.indexOf('&'); k >= 0 && k + 1 < text.size();
         k = text.indexOf('&', k + 2))
        if (text.at(k + 1) != '&' && !text.at(k + 1).isSpace())
            return true;
    return false;
}

/// The texts in window that the keyboard cannot reach by a mnemonic: buttons and check
/// boxes with a text, tab titles, labels of a field, and the items of its menu bar.
QStringList WithoutMnemonic(const QWidget& window)
{
    QStringList missing;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty() && !HasMnemonic(button->text()))
            missing << QStringLiteral("button «%1»").arg(button->text());
    for (const QTabBar* bar : window.findChildren<QTabBar*>())
        for (int k = 0; k < bar->count(); ++k)
            if (!HasMnemonic(bar->tabText(k)))
                missing << QStringLiteral("tab «%1»").arg(bar->tabText(k));
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() && !HasMnemonic(label->text()))
            missing << QStringLiteral("label «%1»").arg(label->text());
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
        for (const QAction* menu : bar->actions()) {
            if (!HasMnemonic(menu->text()))
                missing << QStringLiteral("menu «%1»").arg(menu->text());
            if (menu->menu())
                for (const QAction* item : menu->menu()->actions())
                    if (!item->isSeparator() && !HasMnemonic(item->text()))
                        missing << QStringLiteral("item «%1»").arg(item->text());
        }
    return missing;
}

/// The tables and trees of window that keep Tab to themselves (moving between their cells)
/// instead of passing it on to the next field.
QStringList KeepingTab(const QWidget& window)
{
    QStringList keeping;
    for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
        if (view->tabKeyNavigation() && view->focusPolicy() != Qt::NoFocus &&
            !qobject_cast<const QListView*>(view))
            keeping << (view->objectName().isEmpty()
                            ? QString::fromLatin1(view->metaObject()->className())
                            : view->objectName());
    return keeping;
}

} // namespace

class TestWindowHabits : public QObject, public kelm::test::MainWindowFixture
{
    Q_OBJECT

private:
    QString car, deep, supplier;

    /// The analysis window of the Car hierarchy, every tab computed.
    QWidget* OpenAnalysis()
    {
        Answer(car + "/0 Критерии.cry");
        Action("mmOpenAnalysisShot")->trigger();
        Action("mmDiagnosis")->trigger();
        return kelm::test::SettledAnalysisWindow(form.get());
    }
    /// A window found by its object name, once shown.
    QWidget* Shown(const char* name) const
    {
        auto* window = form->findChild<QWidget*>(QLatin1String(name));
        return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

private slots:
    void initTestCase()
    {
        const QStringList failed = kelm::test::EncodeSamples(dir.path());
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(", ")));
        car = dir.filePath("Car");
        supplier = dir.filePath("Supplier.cry");
        deep = kelm::test::EncodeSampleFolder(dir.path(), "CarDeep");
        QVERIFY(!deep.isEmpty());
    }
    void init()
    {
        kelm::test::OpenMainWindow(form, &about);
        Action("AboutEntry")->trigger();
        about->findChild<QAbstractButton*>("OKButton")->click();
    }
    void cleanup() { kelm::test::CloseMainWindow(guard, form, &about); }

    void everyFieldHasAMnemonic_data() { windows_data(); }
    void everyFieldHasAMnemonic() { VisitWindow(&WithoutMnemonic); }
    /// Tab and Shift+Tab leave every table for the next or previous field.
    void tabLeavesEveryTable_data() { windows_data(); }
    void tabLeavesEveryTable() { VisitWindow(&KeepingTab); }

private:
    void windows_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* window : {"editor", "questionnaire", "builder", "analysis window",
                                   "tree window", "group window"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }
    /// Opens the window of the current row and fails on what problems finds in it.
    void VisitWindow(QStringList (*problems)(const QWidget&))
    {
        QFETCH(QString, window);
        QPointer<QWidget> shown;
        std::unique_ptr<QWidget> owned;
        if (window == "editor" || window == "questionnaire") {
            auto* editor = new kelm::TMatrixEditor(QChar('.'));
            owned.reset(editor);
            editor->show();
            shown = editor;
            if (window == "questionnaire") {
                editor->OpenQuestionnaire();
                shown = editor->findChild<QDialog*>("QuestionnaireDialog");
            }
        } else if (window == "builder") {
            owned = std::make_unique<kelm::THierarchyBuilder>(QChar('.'));
            owned->show();
            shown = owned.get();
        } else if (window == "analysis window") {
            shown = OpenAnalysis();
        } else if (window == "tree window") {
            Answer(deep + "/0 Критерии.cry");
            Action("mmTree")->trigger();
            shown = Shown("TreeWindow");
        } else {
            Action("mmGroupDecision")->trigger();
            shown = Shown("GroupWindow");
        }
        QVERIFY(shown);
        const QStringList missing = problems(*shown);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        if (shown && shown->isModal())
            shown->close();
    }

private slots:
    /// The builder by keyboard alone: Tab walks out of its tables, Ctrl+S saves the folder
    /// it was opened from, Ctrl+W closes it.
    void builderByKeyboard()
    {
        QTemporaryDir copy;
        for (const QString& name : QDir(car).entryList(QDir::Files))
            QVERIFY(QFile::copy(car + "/" + name, copy.filePath(name)));
        auto* builder = new kelm::THierarchyBuilder(QChar('.'));
        QPointer<QWidget> alive = builder;
        builder->OpenFolder(copy.path());
        builder->show();
        builder->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(builder));
        auto* criteria = builder->findChild<QTableView*>("CriteriaView");
        QVERIFY(criteria);
        criteria->setFocus();
        QTest::keyClick(criteria, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != criteria);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), criteria);

        QAbstractItemModel* model = criteria->model();
        QVERIFY(model->setData(model->index(0, 0), QStringLiteral("Стоимость"), Qt::EditRole));
        QVERIFY(builder->IsModified());
        QTest::keyClick(criteria, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!builder->IsModified());
        QVERIFY(QFile::exists(copy.filePath("1 Стоимость.cry")));
        QTest::keyClick(criteria, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!alive || !alive->isVisible());
        delete alive;
    }

    /// The tree window marks a node over the program's limit in the words of every verdict.
    void treeVerdictNamesItsRule()
    {
        const QString folder =
            kelm::test::EncodeSampleFolder(dir.filePath("inconsistent"), "CarDeep");
        QVERIFY(!folder.isEmpty());
        kelm::test::WriteMatrixFile(
            folder + "/0 Критерии.cry",
            kelm::test::Lines({"3", "    1    9  0.9", "    0    1    9", "    0    0    1",
                               "Выбор автомобиля", "Цена", "Надёжность", "Комфорт"}));
        Answer(folder + "/0 Критерии.cry");
        Action("mmTree")->trigger();
        QWidget* window = Shown("TreeWindow");
        QVERIFY(window);
        auto* tree = window->findChild<QTreeWidget*>();
        QTRY_VERIFY(tree->topLevelItemCount() == 1);
        QCOMPARE(tree->topLevelItem(0)->toolTip(1),
                 QStringLiteral("ОС ≤ 0.1 (правило программы): неприемлемо"));
        QVERIFY(tree->topLevelItem(0)->child(0)->toolTip(1).isEmpty());
    }

    /// A minimum that grows while the window is open (a progress row, content arriving
    /// late) grows it; when the minimum falls back the window returns to the size it
    /// opened at, unless it was resized meanwhile.
    void aPassingMinimumLeavesTheSize()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Вычисляется…"), &window));
        auto* passing = new QWidget(&window);
        layout->addWidget(passing);
        const QSize opening = window.minimumSizeHint() + QSize(40, 40);
        kelm::ProgramSettings()->setValue(QStringLiteral("PassingMinimum/size"), opening);
        kelm::FitAndRemember(window, QStringLiteral("PassingMinimum/size"), QSize(600, 400));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.size(), opening);

        const auto pass = [&] {
            passing->setMinimumHeight(100);
            QTRY_VERIFY(window.height() >= opening.height() + 60);
            passing->setMinimumHeight(0);
        };
        pass();
        QVERIFY(!QTest::currentTestFailed());
        QTRY_COMPARE(window.size(), opening);

        const QSize resized = opening + QSize(10, 10);
        window.resize(resized);
        QTRY_COMPARE(window.size(), resized);
        pass();
        QVERIFY(!QTest::currentTestFailed());
        QTest::qWait(50);
        QVERIFY(window.height() > resized.height());
    }

    void windowsFitAndRemember_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("builder") << "builder";
        QTest::newRow("analysis window") << "analysis window";
    }
    void windowsFitAndRemember()
    {
        QFETCH(QString, window);
        std::unique_ptr<QWidget> builder;
        const auto open = [&]() -> QWidget* {
            if (window == "builder") {
                builder = std::make_unique<kelm::THierarchyBuilder>(QChar('.'));
                builder->setAttribute(Qt::WA_DeleteOnClose, false);
                builder->show();
                return QTest::qWaitForWindowExposed(builder.get()) ? builder.get() : nullptr;
            }
            return OpenAnalysis();
        };
        const QString problem = kelm::test::SizeProblem(open, [] {});
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

KELM_UI_TEST_MAIN(TestWindowHabits)
#include "tst_windowhabits.moc"
