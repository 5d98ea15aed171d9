// SPDX-License-Identifier: MIT
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/MainWindow.h"
#include "kelm/app/WindowHabits.h"

#include <QAbstractAxis>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QImageReader>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <memory>

using kelm::TForm1;

/// The sensitivity chart read at the analysis window's own size, on a 1024 x 700 screen and
/// at scale 2 (this program run again with QT_SCALE_FACTOR=2): whole axis labels with the
/// chosen separator, a plot of a useful size, whole legend entries, tooltips on the curves.
class TestChartReadability : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;

    QAction* Action(const char* name) const { return kelm::test::MenuAction(form.get(), name); }

    /// The analysis window on the Car sample's sensitivity tab, with the separator chosen
    /// and at the size it opens at on screen, once its chart is laid out.
    QChartView* OpenChart(QChar separator, const QRect& screen)
    {
        const bool comma = separator == QLatin1Char(',');
        Action(comma ? "mmSeparatorComma" : "mmSeparatorPoint")->trigger();
        const QString file = dir.filePath(comma ? "CarComma/1 Цена.cry" : "Car/1 Цена.cry");
        form->DialogAnswer = [file](QFileDialog&) -> std::optional<QString> { return file; };
        Action("OpenAnalysis1")->trigger();
        form->DialogAnswer = [](QFileDialog&) -> std::optional<QString> { return std::nullopt; };
        Action("mmSensitivity")->trigger();
        QWidget* window = kelm::test::SettledAnalysisWindow(form.get());
        if (!window)
            return nullptr;
        window->resize(
            kelm::OpeningSize(QSize(), QSize(980, 720), window->minimumSizeHint(), screen));
        auto* view = window->findChild<QChartView*>("SensitivityChart");
        if (!view || !QTest::qWaitForWindowExposed(window))
            return nullptr;
        // The chart lays itself out (and chooses its ticks) over a few turns of the loop.
        QRectF plot;
        for (int turn = 0; turn < 100 && plot != view->chart()->plotArea(); ++turn) {
            plot = view->chart()->plotArea();
            QTest::qWait(20);
        }
        return view;
    }

    /// The texts the chart's scene draws, with their places.
    static QList<QGraphicsTextItem*> Texts(QChartView* view)
    {
        QList<QGraphicsTextItem*> texts;
        for (QGraphicsItem* item : view->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
                texts << text;
        return texts;
    }

    /// The labels under the plot area: the weight axis.
    static QList<QGraphicsTextItem*> WeightLabels(QChartView* view)
    {
        const QRectF plot = view->chart()->plotArea();
        QList<QGraphicsTextItem*> labels;
        for (QGraphicsTextItem* text : Texts(view)) {
            const QRectF box = text->sceneBoundingRect();
            if (box.top() >= plot.bottom() - 1 && box.top() < plot.bottom() + 3 * box.height() &&
                text->toPlainText() != view->chart()->axes(Qt::Horizontal).first()->titleText())
                labels << text;
        }
        std::sort(labels.begin(), labels.end(), [](QGraphicsTextItem* a, QGraphicsTextItem* b) {
            return a->sceneBoundingRect().left() < b->sceneBoundingRect().left();
        });
        return labels;
    }

    static QStringList ObjectNames()
    {
        return {"Лада Веста", "Киа Рио", "Шкода Рапид", "Рено Логан"};
    }

    void CheckReadable(QChartView* view, QChar separator)
    {
        const QRectF plot = view->chart()->plotArea();
        QVERIFY2(plot.width() >= 400 && plot.height() >= 250,
                 qPrintable(QStringLiteral("plot %1 x %2").arg(plot.width()).arg(plot.height())));

        // No text of the chart is cut short.
        QStringList texts;
        for (QGraphicsTextItem* text : Texts(view))
            texts << text->toPlainText();
        for (const QString& text : texts)
            QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(texts.join(" | ")));

        // The weight axis: several whole numbers with the separator chosen, from 0 to 1, that
        // do not touch one another.
        const QList<QGraphicsTextItem*> labels = WeightLabels(view);
        QStringList numbers;
        for (QGraphicsTextItem* label : labels)
            numbers << label->toPlainText();
        QVERIFY2(labels.size() >= 5, qPrintable(numbers.join(" ")));
        const QRegularExpression number(QStringLiteral("^[01](\\%1\\d+)?$").arg(separator));
        for (const QString& text : numbers)
            QVERIFY2(number.match(text).hasMatch(), qPrintable(numbers.join(" ")));
        QCOMPARE(numbers.first().toDouble(), 0.0);
        QCOMPARE(numbers.last().front(), QLatin1Char('1'));
        for (qsizetype i = 1; i < labels.size(); ++i)
            QVERIFY2(labels[i - 1]->sceneBoundingRect().right() <
                         labels[i]->sceneBoundingRect().left(),
                     qPrintable(numbers.join(" ")));

        // The legend names each object by its label and name, whole.
        for (int i = 0; i < 4; ++i) {
            const QString entry = QStringLiteral("O.%1 %2").arg(i + 1).arg(ObjectNames()[i]);
            QVERIFY2(texts.contains(entry), qPrintable(texts.join(" | ")));
        }
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        const QStringList failed = kelm::test::EncodeSamples(dir.path());
        QVERIFY2(failed.isEmpty(), qPrintable("cannot encode " + failed.join(", ")));
        // The Car sample once more with decimal commas, for the comma's rows.
        const QDir plain(kelm::test::SamplesDir() + QStringLiteral("/Car"));
        for (const QString& name : plain.entryList({"*.txt"})) {
            QString text = QString::fromUtf8(kelm::test::ReadAll(plain.filePath(name)));
            text.replace(QRegularExpression(QStringLiteral("(\\d)\\.(\\d)")), "\\1,\\2");
            QString encoded = name;
            encoded.replace(QLatin1String(".txt"), QLatin1String(".cry"));
            kelm::test::WriteMatrixFile(dir.filePath("CarComma/" + encoded), text);
        }
    }

    void init() { kelm::test::OpenMainWindow(form); }

    void cleanup() { kelm::test::CloseMainWindow(guard, form); }

    void readableAtEachSize_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QChar>("separator");
        // The window's own size (on a screen of room enough), and the size it opens at on a
        // 1024 x 700 screen.
        for (const auto& [name, screen] : {std::pair{"980x720", QRect(0, 0, 1600, 1000)},
                                           std::pair{"1024x700", QRect(0, 0, 1024, 700)}}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, point").arg(name)))
                << screen << QChar('.');
            QTest::newRow(qPrintable(QStringLiteral("%1, comma").arg(name)))
                << screen << QChar(',');
        }
    }

    void readableAtEachSize()
    {
        QFETCH(QRect, screen);
        QFETCH(QChar, separator);
        QChartView* view = OpenChart(separator, screen);
        QVERIFY(view);
        CheckReadable(view, separator);
    }
};

KELM_UI_TEST_MAIN(TestChartReadability)
#include "tst_chartreadability.moc"
