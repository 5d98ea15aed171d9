// SPDX-License-Identifier: MIT
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"
#include "kelm/insight/Applicability.h"
#include "kelm/insight/Consistency.h"
#include "kelm/insight/Diagnosis.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/Methods.h"
#include "kelm/insight/Sensitivity.h"
#include "kelm/model/NumberFormat.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QItemSelection>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using kelm::TForm1;

/// What the analysis window's tabs show for the samples: every table holds exactly the
/// figures the insight library returns, and the charts draw them.
class TestAnalysisTabs : public QObject
{
    Q_OBJECT

private:
    // init passes this window to OpenMainWindow before each test and cleanup passes it to
    // CloseMainWindow afterwards. The two decimal-comma tests replace it with a window of their
    // own, so always reach the window through this pointer and do not keep its address across that
    // swap.
    std::unique_ptr<TForm1> form;
    kelm::test::ModalGuard guard;
    // One folder serves the whole class: the encoded samples go in once, and tests that write
    // files of their own (comma.cry, CarComma, CarMissing, chart.png, chart.svg) add them under
    // new names, so the samples other tests load stay as they were.
    QTemporaryDir dir;

    QAction* Action(const char* name) const { return kelm::test::MenuAction(form.get(), name); }
    // Null when there is no settled window or it has no child of that name. Because it waits for
    // the figures, call it after triggering an item and before reading any table.
    QWidget* Tab(const char* name) const
    {
        // The tab once its figures are computed.
        QWidget* window = kelm::test::SettledAnalysisWindow(form.get());
        return window ? window->findChild<QWidget*>(name) : nullptr;
    }
    // A null tab passes straight through as a null model, so a lookup can be chained on Tab()
    // without a check between them.
    static QAbstractItemModel* Model(QWidget* tab, const char* table)
    {
        auto* view = tab ? tab->findChild<QTableView*>(table) : nullptr;
        return view ? view->model() : nullptr;
    }
    // The figure behind a cell is read from the user role, the shown string from the display role
    // through Text(). Figures are thus compared unrounded, with the small relative tolerance
    // QCOMPARE allows doubles, while the formatting is checked separately.
    static QVariant Value(const QAbstractItemModel* model, int row, int column)
    {
        return model->index(row, column).data(Qt::UserRole);
    }
    static QString Text(const QAbstractItemModel* model, int row, int column)
    {
        return model->index(row, column).data().toString();
    }

    // Answers the command's file dialog with the given file. The answer has to be in place before
    // the trigger, since the dialog is asked for while the action runs; afterwards the answer goes
    // back to "cancelled", so a later dialog cannot pick up this file by accident.
    void Run(const char* command, const QString& file)
    {
        form->DialogAnswer = [file](QFileDialog&) -> std::optional<QString> { return file; };
        Action(command)->trigger();
        form->DialogAnswer = [](QFileDialog&) -> std::optional<QString> { return std::nullopt; };
    }

    // Keeps the chart's own series order, which the sensitivity test relies on when it pairs curve
    // i with object i. The static_cast holds only as long as the name "Curve" is given to line
    // series alone; the marker and the shaded interval carry other names.
    static QList<QLineSeries*> Curves(QChartView* view)
    {
        QList<QLineSeries*> curves;
        for (QAbstractSeries* series : view->chart()->series())
            if (series->objectName() == "Curve")
                curves << static_cast<QLineSeries*>(series);
        return curves;
    }
    // Takes the first series of that name; the result is null if there is none or if it is not a
    // line series.
    static QLineSeries* Series(QChartView* view, const char* name)
    {
        for (QAbstractSeries* series : view->chart()->series())
            if (series->objectName() == QLatin1String(name))
                return qobject_cast<QLineSeries*>(series);
        return nullptr;
    }

private slots:
    // Runs once, before the first test. If a sample cannot be encoded, QtTest runs none of the
    // tests, and the message names the samples that failed.
    void initTestCase()
    {
        const QStringList failed = kelm::test::EncodeSamples(dir.path());
        QVERIFY2(failed.isEmpty(), qPrintable("cannot encode " + failed.join(", ")));
    }

    // QtTest calls this before every test function and every data row, so no test sees a file
    // opened by another.
    void init() { kelm::test::OpenMainWindow(form); }

    // Called after a failed test too, so a QVERIFY that returns early still gets its window
    // closed.
    void cleanup() { kelm::test::CloseMainWindow(guard, form); }

    /// The judgement table against the diagnosis: its order, figures and best revision.
    static void CompareJudgements(const QAbstractItemModel* model, const kelm::TDiagnosis& expected)
    {
        // The row count comes first because a failed QCOMPARE leaves the function: past this line
        // r is a valid index into Judgements. QtTest does not run this slot as a test, since it
        // takes parameters.
        QCOMPARE(model->rowCount(), int(expected.Judgements.size()));
        for (int r = 0; r < model->rowCount(); ++r) {
            const kelm::TJudgementDiagnosis& j = expected.Judgements[size_t(r)];
            // The library counts rows and columns from 0, the table from 1: Row 0, Column 2 reads
            // "(1, 3)".
            QCOMPARE(Text(model, r, 0),
                     QStringLiteral("(%1, %2)").arg(j.Row + 1).arg(j.Column + 1));
            // QCOMPARE wants both sides of one type, hence the casts to double here and in the
            // lines below.
            QCOMPARE(Value(model, r, 2).toDouble(), j.Value);
            QCOMPARE(Value(model, r, 3).toDouble(), double(j.Epsilon));
            QCOMPARE(Value(model, r, 4).toDouble(), double(j.Deviation));
            QCOMPARE(Value(model, r, 5).toDouble(), double(j.ConsistentValue));
            QCOMPARE(Value(model, r, 6).toDouble(), double(j.ImpliedValue));
            QCOMPARE(Value(model, r, 7).toDouble(), j.Suggestion);
            // The same suggestion appears twice: column 7 holds it as a number, column 8 in the
            // notation of a matrix cell, where 1/3 is written 0.3.
            QCOMPARE(Text(model, r, 8),
                     kelm::SuggestionCell(j.SuggestionStep, j.SuggestionInverse, '.'));
            QCOMPARE(Value(model, r, 9).toBool(), j.Changes);
            QCOMPARE(Value(model, r, 10).toDouble(), double(*j.Effect->ConsistencyRatio));
            QCOMPARE(Value(model, r, 12).toBool(), j.Effect->RankingChanges);
            // BestRevision is an optional index into Judgements, tested before it is read. Only
            // that row may have a background; when there is no best revision, no row may have one.
            const bool best = expected.BestRevision && *expected.BestRevision == size_t(r);
            QCOMPARE(model->index(r, 0).data(Qt::BackgroundRole).isValid(), best);
        }
    }

    void diagnosisOfAMatrix()
    {
        const QString supplier = dir.filePath("Supplier.cry");
        // The matrix has to be opened first: the diagnosis item then works on it without asking
        // for a file.
        Run("mmSummary", supplier);
        Action("mmDiagnosis")->trigger();
        QWidget* tab = Tab("DiagnosisTab");
        QVERIFY(tab && tab->isVisible());
        // The expected figures come from loading the file again through the library, not from the
        // window, so an error in how the window loads or passes on the matrix shows up as a
        // difference.
        const kelm::TMatrixDocument document = kelm::LoadPositiveMatrix(supplier, '.');
        const kelm::TDiagnosis expected = kelm::DiagnoseMatrix(document.Analysis);
        // Checked before BestRevision is dereferenced for the worked row below.
        QVERIFY(expected.BestRevision);
        const QAbstractItemModel* model = Model(tab, "JudgementTable");
        CompareJudgements(model, expected);
        // The worked figures: a13 1/5 becomes 1/3 (cell 0.3).
        const int best = int(*expected.BestRevision);
        QCOMPARE(Text(model, best, 0), QStringLiteral("(1, 3)"));
        QCOMPARE(Text(model, best, 8), QStringLiteral("0.3"));
        // Column 1 names the pair being judged: cell (1, 3) compares the first item with the
        // third, Names[0] with Names[2].
        QCOMPARE(Text(model, best, 1), document.Names[0] + " : " + document.Names[2]);
        // A single matrix leaves nothing to select. isVisibleTo asks whether the selector itself
        // is hidden within the tab, whatever the state of the windows above it.
        QVERIFY(!tab->findChild<QComboBox*>("DiagnosisMatrixSelector")->isVisibleTo(tab));
    }

    void diagnosisOfAHierarchy()
    {
        // Only one file of the folder is named, yet the expected diagnosis below covers the whole
        // Car folder: opening any member as a hierarchy is meant to bring in its siblings.
        Run("mmOpenAnalysisShot", dir.filePath("Car/Цена.cry"));
        Action("mmDiagnosis")->trigger();
        QWidget* tab = Tab("DiagnosisTab");
        const kelm::THierarchy car = kelm::LoadPositiveHierarchy(dir.filePath("Car"), '.');
        const std::vector<kelm::THierarchyMatrixDiagnosis> expected = kelm::DiagnoseHierarchy(car);
        auto* selector = tab->findChild<QComboBox*>("DiagnosisMatrixSelector");
        QVERIFY(selector->isVisibleTo(tab));
        // One entry per diagnosed matrix, in the library's order, so the selector's index can be
        // used directly on the expected vector.
        QCOMPARE(selector->count(), int(expected.size()));
        auto* summary = tab->findChild<QLabel*>("DiagnosisSummary");
        for (int m = 0; m < selector->count(); ++m) {
            // Changing the entry refills both the table and the summary. The model is looked up
            // again on every turn, so the comparison holds whether the tab refills its model or
            // sets a new one.
            selector->setCurrentIndex(m);
            CompareJudgements(Model(tab, "JudgementTable"), expected[size_t(m)].Diagnosis);
            // The summary must carry this word exactly when the best revision of the selected
            // matrix alters the overall ranking of the hierarchy, not merely the ranking inside
            // that matrix.
            QCOMPARE(summary->text().contains("(меняется)"),
                     expected[size_t(m)].OverallRankingChanges);
        }
        // Under Надёжность the best revision swaps O.2 and O.4 overall.
        selector->setCurrentIndex(2);
        QVERIFY2(summary->text().contains("после лучшей правки: O.1 O.3 O.2 O.4 (меняется)"),
                 qPrintable(summary->text()));
        // The criteria matrix ranks criteria: К.k (Cyrillic), never an object's O.k.
        selector->setCurrentIndex(0);
        QVERIFY2(summary->text().contains("ранжирование К.1 К.2 К.3."),
                 qPrintable(summary->text()));
    }

    void methodsOfAMatrix()
    {
        const QString supplier = dir.filePath("Supplier.cry");
        Run("mmSummary", supplier);
        Action("mmMethods")->trigger();
        QWidget* tab = Tab("MethodsTab");
        QVERIFY(tab && tab->isVisible());
        const kelm::TMatrixDocument document = kelm::LoadPositiveMatrix(supplier, '.');
        const kelm::TMethodsComparison methods = kelm::CompareMethods(document.Analysis);
        const kelm::TConsistency consistency = kelm::MeasureConsistency(document.Analysis);

        const QAbstractItemModel* priorities = Model(tab, "PrioritiesTable");
        // Matching the order first keeps i within Names and within each method's priorities.
        QCOMPARE(priorities->rowCount(), document.Analysis.Order);
        for (int i = 0; i < priorities->rowCount(); ++i) {
            QCOMPARE(Text(priorities, i, 0), QStringLiteral("O.%1").arg(i + 1));
            QCOMPARE(Text(priorities, i, 1), document.Names[i]);
            // Columns 2 to 4 are the three methods in the library's order, after the item's label
            // and name.
            for (int m = 0; m < 3; ++m)
                QCOMPARE(Value(priorities, i, 2 + m).toDouble(),
                         double(methods.Methods[size_t(m)].Priorities[size_t(i)]));
        }

        // Each measure with its limit and verdict.
        const QAbstractItemModel* measures = Model(tab, "ConsistencyTable");
        // Finds a measure by its name in column 0, or gives -1. Where two rows share a name, as
        // the two CR rows do, it gives the first; the second is then reached as the row after it.
        const auto row = [&](const QString& name) {
            for (int r = 0; r < measures->rowCount(); ++r)
                if (Text(measures, r, 0) == name)
                    return r;
            return -1;
        };
        // The program's CR is held against the program's rule, then Saaty's recommendation,
        // each row naming its rule.
        const int cr = row("CR (таблица программы)");
        // Columns of this table: 1 the measured value, 2 its limit, 3 the rule in words, 4 the
        // verdict, 5 a remark. The order of the two CR rows matters, as the second is addressed by
        // cr + 1.
        QCOMPARE(Value(measures, cr, 1).toDouble(), double(*consistency.ConsistencyRatio));
        QCOMPARE(Value(measures, cr, 2).toDouble(), 0.1);
        QCOMPARE(Text(measures, cr, 3), QStringLiteral("ОС ≤ 0.1 (правило программы)"));
        QCOMPARE(Value(measures, cr, 4).toBool(), true);
        QCOMPARE(Text(measures, cr + 1, 0), QStringLiteral("CR (таблица программы)"));
        // The same ratio gets a stricter limit here: for a matrix of order 3 Saaty's
        // recommendation is 0.05, half of the program's 0.1.
        QCOMPARE(Value(measures, cr + 1, 2).toDouble(), double(*consistency.SaatyCrThreshold));
        QCOMPARE(Text(measures, cr + 1, 3),
                 QStringLiteral("ОС ≤ 0.05 (рекомендация Саати для n = 3)"));
        const int gci = row("GCI");
        // Literal strings pin the display to four decimals, while the verdict is still taken from
        // the library: 0.0870 lies below the limit 0.3100.
        QCOMPARE(Text(measures, gci, 1), QStringLiteral("0.0870"));
        QCOMPARE(Text(measures, gci, 2), QStringLiteral("0.3100"));
        QCOMPARE(Value(measures, gci, 4).toBool(), *consistency.GciAcceptable);
        const int al = row("λmax по Alonso–Lamata");
        QCOMPARE(Value(measures, al, 2).toDouble(), double(*consistency.AlonsoLamataThreshold));
        QCOMPARE(Value(measures, al, 4).toBool(), *consistency.AlonsoLamataAcceptable);
        const int koczkodaj = row("Индекс Koczkodaj");
        QCOMPARE(Value(measures, koczkodaj, 1).toDouble(), double(*consistency.Koczkodaj));
        // The remark names the triple of items that gives the index. A matrix of order 3 has just
        // one triple, so it can only be (1, 2, 3).
        QCOMPARE(Text(measures, koczkodaj, 5), QStringLiteral("тройка (1, 2, 3)"));

        // A bar per item in each method's set.
        auto* chart = tab->findChild<QChartView*>("BarChart");
        // One series holds three bar sets, one per method, and a set has one value per item;
        // count() on a bar series is the number of its sets.
        QCOMPARE(chart->chart()->series().size(), 1);
        auto* bars = qobject_cast<QBarSeries*>(chart->chart()->series().first());
        QCOMPARE(bars->count(), 3);
        for (int m = 0; m < 3; ++m)
            for (int i = 0; i < document.Analysis.Order; ++i)
                QCOMPARE(bars->barSets()[m]->at(i),
                         double(methods.Methods[size_t(m)].Priorities[size_t(i)]));
    }

    void methodsOfAHierarchy()
    {
        Run("OpenAnalysis1", dir.filePath("Car/Цена.cry"));
        Action("mmMethods")->trigger();
        QWidget* tab = Tab("MethodsTab");
        const kelm::THierarchy car = kelm::LoadPositiveHierarchy(dir.filePath("Car"), '.');
        const kelm::THierarchyMethods expected = kelm::CompareHierarchyMethods(car);
        auto* selector = tab->findChild<QComboBox*>("MethodsMatrixSelector");
        // One entry more than there are matrices, because entry 0 stands for the hierarchy as a
        // whole.
        QCOMPARE(selector->count(), 1 + int(car.Matrices.size()));

        // First the overall priorities of each method, without measures.
        QCOMPARE(selector->currentIndex(), 0);
        // This pointer is kept while the selector changes below, so the test also requires the tab
        // to refill this model instead of replacing it.
        const QAbstractItemModel* priorities = Model(tab, "PrioritiesTable");
        QCOMPARE(priorities->rowCount(), int(car.Objects.size()));
        for (int i = 0; i < priorities->rowCount(); ++i)
            for (int m = 0; m < 3; ++m)
                QCOMPARE(Value(priorities, i, 2 + m).toDouble(),
                         double((*expected.Overall[size_t(m)])[size_t(i)]));
        // Consistency is a property of one judgement matrix, so the overall entry has no measures
        // to list.
        QCOMPARE(Model(tab, "ConsistencyTable")->rowCount(), 0);

        // Then each matrix with its own items.
        for (int matrix = 0; matrix < int(car.Matrices.size()); ++matrix) {
            // Entry 0 is taken by the overall priorities, which shifts the matrices by one: the
            // criteria matrix, index 0, is entry 1.
            selector->setCurrentIndex(matrix + 1);
            const kelm::TMethodsComparison& methods = expected.Matrices[size_t(matrix)];
            QCOMPARE(priorities->rowCount(), car.Matrices[size_t(matrix)].Analysis.Order);
            // Column 3 is 2 + 1, the method with index 1 in the library's list.
            for (int i = 0; i < priorities->rowCount(); ++i)
                QCOMPARE(Value(priorities, i, 3).toDouble(),
                         double(methods.Methods[1].Priorities[size_t(i)]));
            // Matrix 0 compares the criteria, the later ones compare the objects under one
            // criterion, so the names in column 1 change source after the first.
            QCOMPARE(Text(priorities, 0, 1), matrix == 0 ? car.Criteria[0] : car.Objects[0]);
            // The ratio is read from a fixed row, 2, so inserting a measure above it means
            // changing this index.
            QCOMPARE(Value(Model(tab, "ConsistencyTable"), 2, 1).toDouble(),
                     double(*expected.Consistency[size_t(matrix)].ConsistencyRatio));
        }
    }

    void copyTheSelection()
    {
        Run("mmSummary", dir.filePath("Supplier.cry"));
        Action("mmMethods")->trigger();
        auto* view = Tab("MethodsTab")->findChild<QTableView*>("PrioritiesTable");
        view->setFocus();
        // Rows 0 to 1 by columns 0 to 2: six cells, which must come out as a header line and two
        // lines of three.
        view->selectionModel()->select(
            QItemSelection(view->model()->index(0, 0), view->model()->index(1, 2)),
            QItemSelectionModel::Select);
        // Emptied first, so text left from an earlier copy cannot satisfy the comparison.
        QApplication::clipboard()->clear();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        const QAbstractItemModel* model = view->model();
        const auto title = [model](int column) {
            return model->headerData(column, Qt::Horizontal).toString();
        };
        // Cells are parted by tabs, the header holds only the titles of the selected columns, and
        // every line, the last included, ends with a line break.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("%1\t%2\t%3\nO.1\t%4\t%5\nO.2\t%6\t%7\n")
                     .arg(title(0), title(1), title(2), Text(model, 0, 1), Text(model, 0, 2),
                          Text(model, 1, 1), Text(model, 1, 2)));
    }

    /// Every table of every tab copies with its header, a hierarchy's tabs and a matrix's.
    void copyEveryTable_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::newRow("matrix") << "mmSummary"
                                << "Supplier.cry";
        QTest::newRow("hierarchy") << "OpenAnalysis1"
                                   << "Car/Цена.cry";
    }
    void copyEveryTable()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        // The temporary Latin-1 bytes live until the end of this full statement, long enough for
        // Run, which uses the name only during the call. Do not store the pointer in a variable
        // first.
        Run(command.toLatin1().constData(), dir.filePath(file));
        Action("mmDiagnosis")->trigger();
        QWidget* window = kelm::test::SettledAnalysisWindow(form.get());
        QVERIFY(window);
        auto* tabs = window->findChild<QTabWidget*>("AnalysisTabs");
        for (int tab = 0; tab < tabs->count(); ++tab) {
            // A disabled tab cannot be opened by the user, so it is left out.
            if (!tabs->isTabEnabled(tab))
                continue;
            tabs->setCurrentIndex(tab);
            // Switching tabs may start a new computation; without this wait the tables could be
            // copied before they are filled.
            QVERIFY(kelm::test::SettledAnalysisWindow(form.get()));
            // An empty string means every check passed; otherwise it says what went wrong and
            // becomes the failure message.
            const QString problem = kelm::test::CopyProblem(*window);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

    void numbersTakeTheUsersSeparator()
    {
        // A window whose user writes decimal commas, over a file written with them.
        struct TCommaForm : TForm1 {
            QChar DecimalSeparator() const override { return ','; }
        };
        // Takes the place of the window init opened, which is destroyed by the assignment; cleanup
        // then closes this one.
        form = std::make_unique<TCommaForm>();
        form->show();
        QFile source(kelm::test::SamplesDir() + "/Supplier.txt");
        QVERIFY(source.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(source.readAll());
        // Only a point that follows a zero is changed, so the cell 0.3 becomes 0,3 while other
        // points in the text, such as those in names, stay.
        text.replace("0.", "0,");
        const QString comma = kelm::test::WriteMatrixFile(dir.filePath("comma.cry"), text);
        Run("mmSummary", comma);
        Action("mmMethods")->trigger();
        const QAbstractItemModel* priorities = Model(Tab("MethodsTab"), "PrioritiesTable");
        QCOMPARE(Text(priorities, 0, 2), QStringLiteral("0,1782"));
        // Copied as shown.
        auto* view = Tab("MethodsTab")->findChild<QTableView*>("PrioritiesTable");
        // Making the cell current also selects it, so the copy is the column's title on one line
        // and the figure on the next, which is what the ending below matches.
        view->setCurrentIndex(priorities->index(0, 2));
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->text().endsWith(QStringLiteral("\n0,1782\n")));
        Action("mmDiagnosis")->trigger();
        const QAbstractItemModel* judgements = Model(Tab("DiagnosisTab"), "JudgementTable");
        QStringList cells;
        // The whole column is collected instead of one fixed row, so the check does not depend on
        // the order of the judgements, and a failure prints all the cells.
        for (int r = 0; r < judgements->rowCount(); ++r)
            cells << Text(judgements, r, 8);
        QVERIFY2(cells.contains("0,3"), qPrintable(cells.join(' ')));
    }

    /// A list of figures under a decimal comma is parted by "; ", never by a comma.
    void numberListsUnderAComma()
    {
        struct TCommaForm : TForm1 {
            QChar DecimalSeparator() const override { return ','; }
        };
        form = std::make_unique<TCommaForm>();
        form->show();
        QVERIFY(QDir(dir.path()).mkpath("CarComma"));
        for (const QString& name : QDir(kelm::test::SamplesDir() + "/Car").entryList(QDir::Files)) {
            QStringList lines =
                QString::fromUtf8(kelm::test::ReadAll(kelm::test::SamplesDir() + "/Car/" + name))
                    .split('\n');
            for (int k = 1; k <= lines.value(0).trimmed().toInt(); ++k)
                lines[k].replace('.', ',');
            // The base name is kept, with its leading number, so the new folder has the same
            // layout as the Car sample.
            kelm::test::WriteMatrixFile(
                dir.filePath("CarComma/" + QFileInfo(name).completeBaseName() + ".cry"),
                lines.join('\n'));
        }
        Run("mmOpenAnalysisShot", dir.filePath("CarComma/0 Критерии.cry"));
        Action("mmDiagnosis")->trigger();
        QVERIFY(kelm::test::SettledAnalysisWindow(form.get()));
        auto* summary = Tab("DiagnosisTab")->findChild<QLabel*>("DiagnosisSummary");
        // Entry 0, the criteria matrix, is selected explicitly so the summary does not depend on
        // which entry the tab starts with.
        Tab("DiagnosisTab")->findChild<QComboBox*>("DiagnosisMatrixSelector")->setCurrentIndex(0);
        // The criteria matrix's best revision: a13 3 → 4.
        QVERIFY2(summary->text().contains(
                     "Итоговые приоритеты после правки: 0,3437; 0,1971; 0,2389; 0,2203."),
                 qPrintable(summary->text()));
    }

    void sensitivityShowsTheLibrarysFigures()
    {
        Run("OpenAnalysis1", dir.filePath("Car/Цена.cry"));
        Action("mmSensitivity")->trigger();
        QWidget* tab = Tab("SensitivityTab");
        QVERIFY(tab && tab->isVisible());

        const kelm::THierarchy car = kelm::LoadHierarchy(dir.filePath("Car"), '.');
        kelm::TSensitivityOptions options;
        // The tab draws curves, so the expected analysis is computed with them as well.
        options.Curves = true;
        const kelm::TSensitivity expected = kelm::AnalyseSensitivity(car, options);

        const std::vector<kelm::TReversal> reversals = kelm::AllReversals(expected);
        const QAbstractItemModel* reversal = Model(tab, "ReversalTable");
        QCOMPARE(reversal->rowCount(), int(reversals.size()));
        for (int r = 0; r < int(reversals.size()); ++r) {
            QCOMPARE(Value(reversal, r, 0).toInt(), reversals[size_t(r)].Criterion);
            QCOMPARE(Text(reversal, r, 1), QStringLiteral("O.%1 / O.%2")
                                               .arg(reversals[size_t(r)].I)
                                               .arg(reversals[size_t(r)].J));
            // A pair without a Delta must leave the cell without a value, not show 0, which would
            // read as a reversal needing no change at all.
            QCOMPARE(Value(reversal, r, 2).isValid(), reversals[size_t(r)].Delta.has_value());
            if (reversals[size_t(r)].Delta)
                QCOMPARE(Value(reversal, r, 2).toDouble(), double(*reversals[size_t(r)].Delta));
            QCOMPARE(Value(reversal, r, 4).toBool(), reversals[size_t(r)].Feasible);
        }

        const QAbstractItemModel* critical = Model(tab, "CriticalTable");
        // The optional is checked before its Delta is read two lines below.
        QVERIFY(expected.Critical.PercentTop);
        QCOMPARE(Text(critical, 0, 1), "1. " + car.Criteria[0]);
        QCOMPARE(Value(critical, 0, 3).toDouble(), double(expected.Critical.PercentTop->Delta));
        const QAbstractItemModel* degrees = Model(tab, "CriticalityTable");
        QCOMPARE(degrees->rowCount(), expected.CriteriaCount);

        auto* selector = tab->findChild<QComboBox*>("CriterionSelector");
        auto* chart = tab->findChild<QChartView*>("SensitivityChart");
        QCOMPARE(selector->count(), expected.CriteriaCount);
        for (int k = 0; k < expected.CriteriaCount; ++k) {
            // Selecting a criterion changes the crossing table, the curves, the marker and the
            // shaded interval together; all of them are checked against the same criterion k.
            selector->setCurrentIndex(k);
            const kelm::TCriterionSensitivity& criterion = expected.Criteria[size_t(k)];
            const QAbstractItemModel* crossings = Model(tab, "CrossingTable");
            QCOMPARE(crossings->rowCount(), int(criterion.Crossings.size()));
            for (int c = 0; c < int(criterion.Crossings.size()); ++c) {
                QCOMPARE(Value(crossings, c, 0).toDouble(),
                         double(criterion.Crossings[size_t(c)].X));
                // The number itself was compared unrounded just above; this line checks only how
                // it is written.
                QCOMPARE(Text(crossings, c, 0),
                         kelm::FormatFixed(criterion.Crossings[size_t(c)].X, 0, 4, '.'));
            }

            // One line per object from its priority at weight 0 to that at weight 1.
            const QList<QLineSeries*> curves = Curves(chart);
            QCOMPARE(curves.size(), expected.ObjectCount);
            for (int i = 0; i < expected.ObjectCount; ++i) {
                QCOMPARE(curves[i]->name(), QStringLiteral("O.%1 ").arg(i + 1) + car.Objects[i]);
                // At weight 0 only the other criteria count, which gives Rest; at weight 1 only
                // this criterion does, which gives Local. Checking both ends fixes which object
                // and which direction the curve belongs to.
                const QList<QPointF> points = curves[i]->points();
                QCOMPARE(points.first().x(), 0.0);
                QCOMPARE(points.last().x(), 1.0);
                QCOMPARE(points.first().y(), double(criterion.Rest[size_t(i)]));
                QCOMPARE(points.last().y(), double(criterion.Local[size_t(i)]));
            }
            const QLineSeries* marker = Series(chart, "Marker");
            QVERIFY(marker);
            // Two points with the same x make a vertical line, standing at the criterion's present
            // weight.
            QCOMPARE(marker->count(), 2);
            QCOMPARE(marker->at(0).x(), double(criterion.Weight));
            QCOMPARE(marker->at(1).x(), double(criterion.Weight));

            // The interval in which the top object stays is shaded over its whole range.
            QAreaSeries* top = nullptr;
            for (QAbstractSeries* series : chart->chart()->series())
                if (series->objectName() == "TopStays")
                    top = qobject_cast<QAreaSeries*>(series);
            QVERIFY(top);
            // The series is expected on the chart in either case; when the library finds no
            // interval it is hidden, not removed.
            QCOMPARE(top->isVisible(), criterion.TopStays.has_value());
            if (criterion.TopStays) {
                // The upper edge of the area runs from Lo to Hi, so its two points give the
                // interval's bounds.
                QCOMPARE(top->upperSeries()->at(0).x(), double(criterion.TopStays->Lo));
                QCOMPARE(top->upperSeries()->at(1).x(), double(criterion.TopStays->Hi));
            }
        }
    }

    void sensitivityTakesMissingJudgements()
    {
        // Цена without a13: the tab shows the figures of its LLSM completion.
        const QString folder = dir.filePath("CarMissing");
        QVERIFY(QDir().mkpath(folder));
        // Three of the four files are copied unchanged; the fourth is written below with a gap, in
        // a folder apart from Car, which other tests still load whole.
        for (const char* entry : {"0 Критерии.cry", "2 Надёжность.cry", "3 Комфорт.cry"})
            QVERIFY(QFile::copy(dir.filePath("Car/") + QString::fromUtf8(entry),
                                folder + "/" + QString::fromUtf8(entry)));
        // The layout is the order, the rows, the title, then the object names. The "?" stands in
        // row 1, column 3, and the cells below the diagonal are given as 0.
        kelm::test::WriteMatrixFile(
            folder + "/1 Цена.cry",
            kelm::test::Lines({"4", "    1    3    ?    2", "    0    1    2  0.2",
                               "    0    0    1  0.3", "    0    0    0    1", "Цена", "Лада Веста",
                               "Киа Рио", "Шкода Рапид", "Рено Логан"}));
        // (The Hierarchy command refuses the "?", so the item asks for the folder itself.)
        Run("mmSensitivity", folder + "/1 Цена.cry");
        QWidget* tab = Tab("SensitivityTab");
        QVERIFY(tab && tab->isVisible());
        // The loader is told to complete the gap by the same method the tab is expected to use;
        // another method could give other priorities and so other reversals.
        const kelm::THierarchy car =
            kelm::LoadHierarchy(folder, '.', kelm::AlglibEigenSolver, kelm::TMissingMethod::Llsm);
        kelm::TSensitivityOptions options;
        options.Curves = true;
        const kelm::TSensitivity expected = kelm::AnalyseSensitivity(car, options);
        QCOMPARE(Model(tab, "ReversalTable")->rowCount(), int(kelm::AllReversals(expected).size()));
        QCOMPARE(Model(tab, "CriticalityTable")->rowCount(), expected.CriteriaCount);
    }

    void picturesOfTheChart()
    {
        Run("OpenAnalysis1", dir.filePath("Car/Цена.cry"));
        Action("mmSensitivity")->trigger();
        QWidget* tab = Tab("SensitivityTab");
        auto* chart = tab->findChild<QChartView*>("SensitivityChart");
        auto* button = tab->findChild<QPushButton*>("SavePictureButton");
        QVERIFY(chart && button);

        // A cancelled dialog writes nothing.
        form->DialogAnswer = [](QFileDialog&) -> std::optional<QString> { return std::nullopt; };
        button->click();
        // This must come before the pictures are saved, since it looks for any file named chart.*
        // in the shared folder.
        QVERIFY(QDir(dir.path()).entryList({"chart.*"}).isEmpty());

        QString filters;
        const QString png = dir.filePath("chart.png");
        // The handler also records the filters the dialog offers, so one click checks both the
        // offer and the file written.
        form->DialogAnswer = [&](QFileDialog& dialog) -> std::optional<QString> {
            filters = dialog.nameFilters().join(";;");
            return png;
        };
        button->click();
        QCOMPARE(filters, QStringLiteral("PNG (*.png);;SVG (*.svg)"));
        const QImage image(png);
        QVERIFY(!image.isNull());
        // The picture is in device pixels: a chart of 600 by 400 at a ratio of 2 must give an
        // image of 1200 by 800.
        QCOMPARE(image.size(), chart->size() * chart->devicePixelRatio());

        const QString svg = dir.filePath("chart.svg");
        // The test selects no filter in the dialog, so the file name's ending is what asks for SVG
        // here and PNG above.
        form->DialogAnswer = [&](QFileDialog&) -> std::optional<QString> { return svg; };
        button->click();
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), QStringLiteral("svg"));
        int paths = 0;
        // Reading to the end does two things: it counts the path elements, showing that the chart
        // was drawn as vectors, and it makes the parser report any malformed XML, which is checked
        // after the loop.
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"path")
                ++paths;
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(paths > 0);
    }
};

KELM_UI_TEST_MAIN(TestAnalysisTabs)
#include "tst_analysistabs.moc"
