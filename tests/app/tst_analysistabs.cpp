// SPDX-License-Identifier: MIT
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"
#include "kelm/insight/Hierarchy.h"
#include "kelm/insight/Sensitivity.h"
#include "kelm/reports/NumberFormat.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineSeries>
#include <QPushButton>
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
    std::unique_ptr<TForm1> form;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;

    QAction* Action(const char* name) const { return kelm::test::MenuAction(form.get(), name); }
    QWidget* Tab(const char* name) const
    {
        QWidget* window = form->findChild<QWidget*>("AnalysisWindow");
        return window ? window->findChild<QWidget*>(name) : nullptr;
    }
    static QAbstractItemModel* Model(QWidget* tab, const char* table)
    {
        auto* view = tab ? tab->findChild<QTableView*>(table) : nullptr;
        return view ? view->model() : nullptr;
    }
    static QVariant Value(const QAbstractItemModel* model, int row, int column)
    {
        return model->index(row, column).data(Qt::UserRole);
    }
    static QString Text(const QAbstractItemModel* model, int row, int column)
    {
        return model->index(row, column).data().toString();
    }

    QString EncodeSample(const QString& relative)
    {
        QFile file(kelm::test::SamplesDir() + "/" + relative);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString target = dir.filePath(relative);
        target.replace(".txt", ".cry");
        return kelm::test::WriteMatrixFile(target, QString::fromUtf8(file.readAll()));
    }

    void Run(const char* command, const QString& file)
    {
        form->DialogAnswer = [file](QFileDialog&) -> std::optional<QString> { return file; };
        Action(command)->trigger();
        form->DialogAnswer = [](QFileDialog&) -> std::optional<QString> { return std::nullopt; };
    }

    static QList<QLineSeries*> Curves(QChartView* view)
    {
        QList<QLineSeries*> curves;
        for (QAbstractSeries* series : view->chart()->series())
            if (series->objectName() == "Curve")
                curves << static_cast<QLineSeries*>(series);
        return curves;
    }
    static QLineSeries* Series(QChartView* view, const char* name)
    {
        for (QAbstractSeries* series : view->chart()->series())
            if (series->objectName() == QLatin1String(name))
                return qobject_cast<QLineSeries*>(series);
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!EncodeSample("Supplier.txt").isEmpty());
        QDirIterator car(kelm::test::SamplesDir() + "/Car", {"*.txt"}, QDir::Files);
        while (car.hasNext()) {
            car.next();
            QVERIFY(!EncodeSample("Car/" + car.fileName()).isEmpty());
        }
    }

    void init()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        guard.Verify();
        form.reset();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void sensitivityShowsTheLibrarysFigures()
    {
        Run("OpenAnalysis1", dir.filePath("Car/Цена.cry"));
        Action("mmSensitivity")->trigger();
        QWidget* tab = Tab("SensitivityTab");
        QVERIFY(tab && tab->isVisible());

        const kelm::THierarchy car = kelm::LoadHierarchy(dir.filePath("Car"), '.');
        kelm::TSensitivityOptions options;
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
            QCOMPARE(Value(reversal, r, 2).isValid(), reversals[size_t(r)].Delta.has_value());
            if (reversals[size_t(r)].Delta)
                QCOMPARE(Value(reversal, r, 2).toDouble(), double(*reversals[size_t(r)].Delta));
            QCOMPARE(Value(reversal, r, 4).toBool(), reversals[size_t(r)].Feasible);
        }

        const QAbstractItemModel* critical = Model(tab, "CriticalTable");
        QVERIFY(expected.Critical.PercentTop);
        QCOMPARE(Text(critical, 0, 1), "1. " + car.Criteria[0]);
        QCOMPARE(Value(critical, 0, 3).toDouble(), double(expected.Critical.PercentTop->Delta));
        const QAbstractItemModel* degrees = Model(tab, "CriticalityTable");
        QCOMPARE(degrees->rowCount(), expected.CriteriaCount);

        auto* selector = tab->findChild<QComboBox*>("CriterionSelector");
        auto* chart = tab->findChild<QChartView*>("SensitivityChart");
        QCOMPARE(selector->count(), expected.CriteriaCount);
        for (int k = 0; k < expected.CriteriaCount; ++k) {
            selector->setCurrentIndex(k);
            const kelm::TCriterionSensitivity& criterion = expected.Criteria[size_t(k)];
            const QAbstractItemModel* crossings = Model(tab, "CrossingTable");
            QCOMPARE(crossings->rowCount(), int(criterion.Crossings.size()));
            for (int c = 0; c < int(criterion.Crossings.size()); ++c) {
                QCOMPARE(Value(crossings, c, 0).toDouble(),
                         double(criterion.Crossings[size_t(c)].X));
                QCOMPARE(Text(crossings, c, 0),
                         kelm::FormatFixed(criterion.Crossings[size_t(c)].X, 0, 4, '.'));
            }

            // One line per object from its priority at weight 0 to that at weight 1.
            const QList<QLineSeries*> curves = Curves(chart);
            QCOMPARE(curves.size(), expected.ObjectCount);
            for (int i = 0; i < expected.ObjectCount; ++i) {
                QCOMPARE(curves[i]->name(), QStringLiteral("O.%1").arg(i + 1));
                const QList<QPointF> points = curves[i]->points();
                QCOMPARE(points.first().x(), 0.0);
                QCOMPARE(points.last().x(), 1.0);
                QCOMPARE(points.first().y(), double(criterion.Rest[size_t(i)]));
                QCOMPARE(points.last().y(), double(criterion.Local[size_t(i)]));
            }
            const QLineSeries* marker = Series(chart, "Marker");
            QVERIFY(marker);
            QCOMPARE(marker->count(), 2);
            QCOMPARE(marker->at(0).x(), double(criterion.Weight));
            QCOMPARE(marker->at(1).x(), double(criterion.Weight));
        }
    }

    void picturesOfTheChart()
    {
        Run("OpenAnalysis1", dir.filePath("Car/Цена.cry"));
        Action("mmSensitivity")->trigger();
        QWidget* tab = Tab("SensitivityTab");
        auto* chart = tab->findChild<QChartView*>("SensitivityChart");
        auto* button = tab->findChild<QPushButton*>("SavePictureButton");
        QVERIFY(chart && button);

        QString filters;
        const QString png = dir.filePath("chart.png");
        form->DialogAnswer = [&](QFileDialog& dialog) -> std::optional<QString> {
            filters = dialog.nameFilters().join(";;");
            return png;
        };
        button->click();
        QCOMPARE(filters, QStringLiteral("PNG (*.png);;SVG (*.svg)"));
        const QImage image(png);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), chart->size() * chart->devicePixelRatio());

        const QString svg = dir.filePath("chart.svg");
        form->DialogAnswer = [&](QFileDialog&) -> std::optional<QString> { return svg; };
        button->click();
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), QStringLiteral("svg"));
        int paths = 0;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"path")
                ++paths;
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(paths > 0);
    }
};

KELM_UI_TEST_MAIN(TestAnalysisTabs)
#include "tst_analysistabs.moc"
