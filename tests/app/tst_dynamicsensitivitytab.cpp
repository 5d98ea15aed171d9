// SPDX-License-Identifier: MIT
// The analysis window's dynamic sensitivity tab: sliders that move the table and the bars to
// the library's figures, the crossings marked and listed, head to head summing to the
// difference, reset, and the keyboard path on the Car sample.
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/MainWindow.h"
#include "kelm/insight/DynamicSensitivity.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/Sensitivity.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <memory>

using namespace kelm;

namespace
{

/// A window whose user writes decimal commas.
struct TCommaForm : TForm1 {
    // The worked tests depend on this override for texts such as 0,5850. The Car test opens its
    // window through OpenMainWindow instead and expects 0.4134 with a point.
    QChar DecimalSeparator() const override { return ','; }
};

double Value(const QAbstractItemModel* model, int row, int column)
{
    return model->index(row, column).data(Qt::UserRole).toDouble();
}

// Takes the display role, which is the rounded text the user sees: a priority of 0.585 comes back
// as 0,5850 in the comma window.
QString Text(const QAbstractItemModel* model, int row, int column)
{
    return model->index(row, column).data().toString();
}

// The tolerance is absolute and leaves room for the rounding of long double sums to double. A NaN
// on either side compares false, so it fails the check.
bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-12;
}

// Keeps the order of the list, so comparing with a QStringList checks the order too. OpenWorked
// and nothingToVary name kelm::test::Lines in a using declaration, which hides this function
// inside them.
QStringList Lines(const QWidget* tab)
{
    const QAbstractItemModel* model = tab->findChild<QListView*>("CrossingList")->model();
    QStringList lines;
    for (int r = 0; r < model->rowCount(); ++r)
        lines << model->index(r, 0).data().toString();
    return lines;
}

const QAbstractItemModel* Table(const QWidget* tab, const char* name)
{
    return tab->findChild<QTableView*>(name)->model();
}

// Criteria count from 1 here. The result is null when there is no such slider, and nothingToVary
// and treeGoal use that to prove that a slider does not exist.
QSlider* Slider(const QWidget* tab, int criterion)
{
    return tab->findChild<QSlider*>(QStringLiteral("WeightSlider%1").arg(criterion));
}

// Unpacks a widget's dynamic property. A property that was not set gives an empty vector, hence
// the size checks on the marks before they are indexed.
std::vector<double> Doubles(const QVariant& list)
{
    std::vector<double> values;
    for (const QVariant& value : list.toList())
        values.push_back(value.toDouble());
    return values;
}

} // namespace

// There is no init slot: every test creates its own window, since the worked example needs a
// TCommaForm and the others do not. The scratch folder with the encoded samples is shared by all
// of them and filled once.
class TestDynamicSensitivity : public QObject
{
    Q_OBJECT

private:
    // Typed as the base so that it can hold a TCommaForm as well; QObject's virtual destructor
    // makes deleting through this pointer correct.
    std::unique_ptr<TForm1> form;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;

    /// The dynamic sensitivity tab of the hierarchy that file is in, through the Tools menu.
    QWidget* Open(const QString& file)
    {
        // The file name is captured by value because the answer stays in the form after this call
        // returns.
        form->DialogAnswer = [file](QFileDialog&) -> std::optional<QString> { return file; };
        kelm::test::MenuAction(form.get(), "OpenAnalysis1")->trigger();
        // From here a file dialog gets no file, so the second menu item has to work on the
        // hierarchy the first one opened.
        form->DialogAnswer = [](QFileDialog&) -> std::optional<QString> { return std::nullopt; };
        kelm::test::MenuAction(form.get(), "mmDynamicSensitivity")->trigger();
        QWidget* window = kelm::test::SettledAnalysisWindow(form.get());
        QWidget* tab = window ? window->findChild<QWidget*>("DynamicSensitivityTab") : nullptr;
        // A hidden tab counts as none. Callers must check for null before they look up widgets in
        // it.
        return tab && tab->isVisible() ? tab : nullptr;
    }

    /// W = (1/2, 1/2); a = (3/4, 1/4) under К.1 and (1/5, 4/5) under К.2, with decimal
    /// commas: P = (0.475, 0.525), and with W_1 = x the objects change places at x = 6/11
    /// (W_2 = 5/11). Opened in a window whose user writes decimal commas.
    QWidget* OpenWorked()
    {
        using kelm::test::Lines;
        using kelm::test::WriteMatrixFile;
        const QString folder = dir.filePath("Worked");
        // The lines are the order, the upper triangle row by row, the title and the names. The
        // judgement 1 between the two criteria gives the weights 1/2 and 1/2.
        WriteMatrixFile(folder + "/0.cry",
                        Lines({"2", "    1    1", "    0    1", "Выбор", "Цена", "Качество"}));
        // The judgement 3 gives 3/(3+1) = 3/4 and 1/4. With the 1/5 from the next file, O.1 gets
        // 0.5 · 0.75 + 0.5 · 0.2 = 0.475.
        WriteMatrixFile(folder + "/1.cry",
                        Lines({"2", "    1    3", "    0    1", "Цена", "Альфа", "Бета"}));
        // 0,4 in a cell is the judgement 1/4.
        WriteMatrixFile(folder + "/2.cry",
                        Lines({"2", "    1  0,4", "    0    1", "Качество", "Альфа", "Бета"}));
        // The form must exist before Open, which triggers its menu items.
        form = std::make_unique<TCommaForm>();
        form->show();
        return Open(folder + "/0.cry");
    }

private slots:
    void initTestCase()
    {
        const QStringList failed = kelm::test::EncodeSamples(dir.path());
        QVERIFY2(failed.isEmpty(), qPrintable("cannot encode " + failed.join(", ")));
    }

    // Qt Test calls this after a failed test too, so a window left open by a failure does not
    // reach the next test.
    void cleanup() { kelm::test::CloseMainWindow(guard, form); }

    void sliderMovesTheTableToTheLibrarysFigures()
    {
        QWidget* tab = OpenWorked();
        QVERIFY(tab);
        const QAbstractItemModel* table = Table(tab, "WhatIfTable");
        // The slider works in ten-thousandths of a weight, so 5000 stands for 0.5.
        QCOMPARE(Slider(tab, 1)->value(), 5000);
        QVERIFY(Near(Value(table, 0, 1), 0.475));
        QCOMPARE(Value(table, 0, 2), 2.0);

        // 0.7 · 0.75 + 0.3 · 0.2 = 0.585 for O.1 and 0.7 · 0.25 + 0.3 · 0.8 = 0.415 for O.2. The
        // weight 0.7 lies beyond the crossing at 6/11, so the ranks swap. The table is read with
        // no wait, so it must be updated within setValue.
        Slider(tab, 1)->setValue(7000);
        QVERIFY(Near(Value(table, 0, 1), 0.585) && Near(Value(table, 1, 1), 0.415));
        QCOMPARE(Value(table, 0, 2), 1.0);
        QCOMPARE(Value(table, 1, 2), 2.0);
        // The hierarchy's own figures stay beside them.
        QVERIFY(Near(Value(table, 0, 3), 0.475));
        QCOMPARE(Value(table, 0, 4), 2.0);
        QCOMPARE(Text(table, 0, 1), QStringLiteral("0,5850"));
        // The other weight follows, with the user's separator.
        QCOMPARE(Slider(tab, 2)->value(), 3000);
        QCOMPARE(tab->findChild<QLabel*>("WeightValue2")->text(), QStringLiteral("0,3000"));
        const QWidget* bars = tab->findChild<QWidget*>("PriorityBars");
        QCOMPARE(bars->property("labels").toStringList(), QStringList({"O.1", "O.2"}));
        QVERIFY(Near(Doubles(bars->property("values"))[0], 0.585));

        tab->findChild<QPushButton*>("ResetWeights")->click();
        QCOMPARE(Slider(tab, 1)->value(), 5000);
        QVERIFY(Near(Value(table, 0, 1), 0.475));
    }

    void crossingsAreMarkedAndListed()
    {
        QWidget* tab = OpenWorked();
        QVERIFY(tab);
        const std::vector<double> marks = Doubles(Slider(tab, 1)->property("marks"));
        QCOMPARE(marks.size(), size_t(1));
        // Marks are weights, not slider positions. The objects are equal where 0.75x + 0.2(1 − x)
        // = 0.25x + 0.8(1 − x), so 1.1x = 0.6 and x = 6/11.
        QVERIFY(Near(marks[0], 6.0 / 11));
        // With two criteria one change of places is listed twice, once from each weight: 6/11 =
        // 0.5455 for К.1 and the remaining 5/11 = 0.4545 for К.2.
        QCOMPARE(Lines(tab), QStringList({"при весе К.1 = 0,5455 O.1 и O.2 меняются местами",
                                          "при весе К.2 = 0,4545 O.1 и O.2 меняются местами"}));
        // The slider's tooltip says its own.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), Slider(tab, 1)->mapToGlobal(QPoint(2, 2)));
        // sendEvent delivers at once, so the tooltip can be read on the next line without the
        // hover delay.
        QApplication::sendEvent(Slider(tab, 1), &help);
        QCOMPARE(QToolTip::text(),
                 QStringLiteral("при весе К.1 = 0,5455 O.1 и O.2 меняются местами"));
    }

    void headToHeadSumsToTheDifference()
    {
        QWidget* tab = OpenWorked();
        QVERIFY(tab);
        auto* a = tab->findChild<QComboBox*>("FirstObject");
        auto* b = tab->findChild<QComboBox*>("SecondObject");
        // The first two of the ranking to begin with: O.2, then O.1.
        QCOMPARE(a->currentIndex(), 1);
        // The indexes are positions in the object list, not ranks: at the start O.2 leads with
        // 0.525 against 0.475, so the first box holds index 1.
        QCOMPARE(b->currentIndex(), 0);
        // The swap makes the differences O.1 minus O.2. Between these two calls both boxes may
        // name O.1, and the tab has to cope with that.
        a->setCurrentIndex(0);
        b->setCurrentIndex(1);
        Slider(tab, 1)->setValue(7000);

        // Under W = (0.7, 0.3): 0.7 (0.75 - 0.25) = 0.35 for O.1, 0.3 (0.2 - 0.8) = -0.18.
        const QAbstractItemModel* table = Table(tab, "HeadToHeadTable");
        // One row for each of the two criteria and a last row with their total.
        QCOMPARE(table->rowCount(), 3);
        QVERIFY(Near(Value(table, 0, 4), 0.35) && Near(Value(table, 1, 4), -0.18));
        QCOMPARE(Text(table, 0, 5), QStringLiteral("O.1"));
        QCOMPARE(Text(table, 1, 5), QStringLiteral("O.2"));
        const QAbstractItemModel* objects = Table(tab, "WhatIfTable");
        const double gap = Value(objects, 0, 1) - Value(objects, 1, 1);
        QVERIFY(Near(Value(table, 2, 4), gap) && Near(gap, 0.17));
        const std::vector<double> bars =
            Doubles(tab->findChild<QWidget*>("ContributionBars")->property("values"));
        // The bars keep their signs, so they add up to the difference: 0.35 − 0.18 = 0.17.
        QVERIFY(Near(bars[0] + bars[1], gap));
        QVERIFY(tab->findChild<QLabel*>("HeadToHeadVerdict")
                    ->text()
                    .startsWith("P(O.1) − P(O.2) = 0,1700: впереди O.1"));
    }

    /// On the Car sample: a weight dragged to 1 leaves the others no proportions, and back
    /// below 1 they are those from before the drag; Alt+1 reaches К.1's slider and End sets
    /// its weight to 1; the marks are the one-way analysis's crossings.
    void carSampleByMouseAndKeyboard()
    {
        kelm::test::OpenMainWindow(form);
        QWidget* tab = Open(dir.filePath("Car/Цена.cry"));
        QVERIFY(tab);
        // Loaded apart from the window, so the tab is held against the library's own figures. The
        // point matches the separator of the plain window.
        const THierarchy car = LoadHierarchy(dir.filePath("Car"), QChar('.'));
        const TSensitivity oneWay = AnalyseSensitivity(car);
        const std::vector<double> marks = Doubles(Slider(tab, 1)->property("marks"));
        // The sizes are compared first because the loop indexes the library's crossings by the
        // number of marks.
        QCOMPARE(marks.size(), oneWay.Criteria[0].Crossings.size());
        for (size_t c = 0; c < marks.size(); ++c)
            QVERIFY(std::fabs(marks[c] - double(oneWay.Criteria[0].Crossings[c].X)) < 1e-12);
        QVERIFY(Lines(tab).contains("при весе К.1 = 0.4134 O.1 и O.3 меняются местами"));

        const QAbstractItemModel* table = Table(tab, "WhatIfTable");
        // True when the priority and the rank in every row agree with the library's outcome under
        // the given weights.
        const auto showsWeights = [&](const std::vector<long double>& weights) {
            const TWeightOutcome expected = OutcomeUnder(weights, car.LocalPriorities);
            for (int i = 0; i < table->rowCount(); ++i)
                if (!Near(Value(table, i, 1), double(expected.Overall[size_t(i)])) ||
                    int(Value(table, i, 2)) != expected.Ranks[size_t(i)])
                    return false;
            return true;
        };
        // At 1 the other weights are all 0 and their proportions can't be computed from them. The
        // expected weights are therefore moved from the loaded ones, not from (1, 0, 0).
        Slider(tab, 1)->setValue(10000);
        Slider(tab, 1)->setValue(2000);
        const std::vector<long double> dragged = MovedWeights(car.CriteriaWeights, 1, 0.2L);
        QVERIFY(showsWeights(dragged));
        // Another slider starts from the weights as they are.
        Slider(tab, 3)->setValue(5000);
        // The expectation starts from dragged rather than from the loaded weights, so the earlier
        // move of К.1 must still be in force.
        QVERIFY(showsWeights(MovedWeights(dragged, 3, 0.5L)));

        // Shortcuts and QApplication::focusWidget need an active window.
        tab->window()->activateWindow();
        QTest::keyClick(tab->window(), Qt::Key_1, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), Slider(tab, 1));
        // End takes a QSlider to its maximum, here 10000.
        QTest::keyClick(Slider(tab, 1), Qt::Key_End);
        QVERIFY(showsWeights({1.0L, 0.0L, 0.0L}));
    }

    /// A folder of two entries is left unanalysed: nothing to move, nothing to compare.
    void nothingToVary()
    {
        using kelm::test::Lines;
        const QString folder = dir.filePath("One");
        kelm::test::WriteMatrixFile(folder + "/0.cry", Lines({"1", "    1", "Цель", "Критерий"}));
        kelm::test::WriteMatrixFile(folder + "/1.cry",
                                    Lines({"2", "    1    3", "    0    1", "-", "A", "B"}));
        kelm::test::OpenMainWindow(form);
        form->DialogAnswer = [folder](QFileDialog&) -> std::optional<QString> {
            return folder + "/1.cry";
        };
        // No hierarchy was opened beforehand, so this item has to ask for the file itself.
        kelm::test::MenuAction(form.get(), "mmDynamicSensitivity")->trigger();
        QWidget* window = kelm::test::SettledAnalysisWindow(form.get());
        QVERIFY(window);
        auto* tab = window->findChild<QWidget*>("DynamicSensitivityTab");
        QVERIFY(tab && tab->isVisible());
        QVERIFY(!Slider(tab, 1));
        QVERIFY(!tab->findChild<QPushButton*>("ResetWeights")->isEnabled());
        QCOMPARE(tab->findChild<QComboBox*>("FirstObject")->count(), 0);
        // The summary must say something even though there are no figures to show.
        QVERIFY(!tab->findChild<QLabel*>("DynamicSummary")->text().isEmpty());
    }

    /// A tree's folder through the Tools menu alone: the criteria are the goal's children and
    /// the figures the tree's distributive synthesis.
    void treeGoal()
    {
        // The tree sample gets a folder of its own, which goes away when the test ends.
        QTemporaryDir deepDir;
        const QString deep = kelm::test::EncodeSampleFolder(deepDir.path(), "CarDeep");
        QVERIFY(!deep.isEmpty());
        kelm::test::OpenMainWindow(form);
        const QString file = deep + "/0 Критерии.cry";
        form->DialogAnswer = [file](QFileDialog&) -> std::optional<QString> { return file; };
        kelm::test::MenuAction(form.get(), "mmDynamicSensitivity")->trigger();
        QWidget* window = kelm::test::SettledAnalysisWindow(form.get());
        QVERIFY(window);
        auto* tab = window->findChild<QWidget*>("DynamicSensitivityTab");
        QVERIFY(tab && tab->isVisible());
        const TWeightProblem problem = LoadWeightProblem(deep, TNumberStyle('.'));
        QCOMPARE(problem.Criteria.size(), 3);
        // Together the two lookups prove that there are exactly as many sliders as the goal has
        // children, three, and none for deeper criteria.
        QVERIFY(Slider(tab, 3) && !Slider(tab, 4));
        Slider(tab, 3)->setValue(6000);
        const TWeightOutcome expected =
            OutcomeUnder(MovedWeights(problem.Weights, 3, 0.6L), problem.Local);
        const QAbstractItemModel* table = Table(tab, "WhatIfTable");
        // Checked before the loop, which takes its bound from the table and indexes the library's
        // result with it.
        QCOMPARE(table->rowCount(), int(expected.Overall.size()));
        for (int i = 0; i < table->rowCount(); ++i)
            QVERIFY(Near(Value(table, i, 1), double(expected.Overall[size_t(i)])));
    }
};

KELM_UI_TEST_MAIN(TestDynamicSensitivity)
#include "tst_dynamicsensitivitytab.moc"
