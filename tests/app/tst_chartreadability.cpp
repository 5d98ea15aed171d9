// SPDX-License-Identifier: MIT
#include "ChartPicture.h"
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/MainWindow.h"
#include "kelm/app/MatrixEditor.h"
#include "kelm/app/WindowHabits.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include <memory>
#include <tuple>

using kelm::TForm1;

/// The sensitivity chart read at the analysis window's own size, on a 1024 x 700 screen and
/// at scale 2 (this program run again with QT_SCALE_FACTOR=2): whole axis labels with the
/// chosen separator, a plot of a useful size, whole legend entries, tooltips on the curves;
/// pictures at the screen's pixel ratio, and the matrix editor's priorities table whole.
class TestChartReadability : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;

    QAction* Action(const char* name) const { return kelm::test::MenuAction(form.get(), name); }

    /// The analysis window on the sensitivity tab of the hierarchy of file, with the
    /// separator chosen and at the size it opens at on screen, once its chart is laid out.
    QChartView* OpenChart(const QString& file, QChar separator, const QRect& screen)
    {
        Action(separator == ',' ? "mmSeparatorComma" : "mmSeparatorPoint")->trigger();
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
        Settle(view);
        return view;
    }

    /// Waits while the chart lays itself out (and chooses its ticks) over a few turns of the
    /// loop.
    static void Settle(QChartView* view)
    {
        QRectF plot;
        for (int turn = 0; turn < 100 && plot != view->chart()->plotArea(); ++turn) {
            plot = view->chart()->plotArea();
            QTest::qWait(20);
        }
    }
    /// The group window's chart for the panel of two members, computed.
    QChartView* OpenGroupChart()
    {
        Action("mmGroupDecision")->trigger();
        auto* window = form->findChild<QWidget*>("GroupWindow");
        if (!window)
            return nullptr;
        for (const char* member : {"Panel/A.cry", "Panel/B.cry"}) {
            const QString file = dir.filePath(QLatin1String(member));
            form->DialogAnswer = [file](QFileDialog&) -> std::optional<QString> { return file; };
            window->findChild<QPushButton*>("GroupAddFiles")->click();
        }
        window->findChild<QPushButton*>("GroupCompute")->click();
        auto* view = window->findChild<QChartView*>("GroupChart");
        auto* status = window->findChild<QLabel*>("GroupStatus");
        if (!view || !QTest::qWaitFor([&] { return status->text() != "Вычисляется…"; }, 60000) ||
            !QTest::qWaitForWindowExposed(window) ||
            window->findChild<QTableWidget*>("GroupResult")->rowCount() != 3)
            return nullptr;
        Settle(view);
        return view;
    }

    /// The Car sample's chart, from its files with the separator.
    QChartView* OpenCar(QChar separator, const QRect& screen)
    {
        return OpenChart(dir.filePath(separator == ',' ? "CarComma/1 Цена.cry" : "Car/1 Цена.cry"),
                         separator, screen);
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

    /// The labels of an axis, in their order along it: under the plot area (the weight) or
    /// left of it (the priority), its title left out.
    static QList<QGraphicsTextItem*> AxisLabels(QChartView* view, Qt::Orientation orientation)
    {
        const QRectF plot = view->chart()->plotArea();
        const QString title = view->chart()->axes(orientation).first()->titleText();
        QList<QGraphicsTextItem*> labels;
        for (QGraphicsTextItem* text : Texts(view)) {
            const QRectF box = text->sceneBoundingRect();
            const bool near =
                orientation == Qt::Horizontal
                    ? box.top() >= plot.bottom() - 1 && box.top() < plot.bottom() + box.height()
                    : box.right() <= plot.left() + 1 &&
                          box.right() > plot.left() - 2 * box.width() &&
                          box.center().y() >= plot.top() - 1 &&
                          box.center().y() <= plot.bottom() + 1;
            if (near && text->toPlainText() != title)
                labels << text;
        }
        std::sort(labels.begin(), labels.end(),
                  [orientation](QGraphicsTextItem* a, QGraphicsTextItem* b) {
                      return orientation == Qt::Horizontal
                                 ? a->sceneBoundingRect().left() < b->sceneBoundingRect().left()
                                 : a->sceneBoundingRect().bottom() >
                                       b->sceneBoundingRect().bottom();
                  });
        return labels;
    }

    /// Checks that the labels of an axis are at least least numbers from 0 with the separator
    /// (the weight's ending at 1), each clear of the next.
    static void CheckAxis(QChartView* view, Qt::Orientation orientation, QChar separator,
                          int least = 5)
    {
        const QList<QGraphicsTextItem*> labels = AxisLabels(view, orientation);
        QStringList numbers;
        for (QGraphicsTextItem* label : labels)
            numbers << label->toPlainText();
        const QString all = numbers.join(" ");
        QVERIFY2(labels.size() >= least, qPrintable(all));
        const QRegularExpression number(QStringLiteral("^\\d+(\\%1\\d+)?$").arg(separator));
        for (const QString& text : numbers)
            QVERIFY2(number.match(text).hasMatch(), qPrintable(all));
        QVERIFY2(QString(numbers.first()).remove(QRegularExpression("[0,.]")).isEmpty(),
                 qPrintable(all));
        if (orientation == Qt::Horizontal)
            QVERIFY2(numbers.last().startsWith('1'), qPrintable(all));
        for (qsizetype i = 1; i < labels.size(); ++i) {
            const QRectF before = labels[i - 1]->sceneBoundingRect();
            const QRectF after = labels[i]->sceneBoundingRect();
            QVERIFY2(orientation == Qt::Horizontal ? before.right() < after.left()
                                                   : after.bottom() < before.top(),
                     qPrintable(all));
        }
    }

    static QStringList CarNames() { return {"Лада Веста", "Киа Рио", "Шкода Рапид", "Рено Логан"}; }

    static void CheckReadable(QChartView* view, QChar separator, const QStringList& names)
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

        CheckAxis(view, Qt::Horizontal, separator);
        CheckAxis(view, Qt::Vertical, separator);

        // The legend names each object by its label and name, whole and inside the legend.
        const QRectF legend = view->chart()->legend()->sceneBoundingRect();
        for (int i = 0; i < names.size(); ++i) {
            const QString entry = QStringLiteral("O.%1 %2").arg(i + 1).arg(names[i]);
            const auto found = std::find_if(texts.begin(), texts.end(),
                                            [&](const QString& text) { return text == entry; });
            QVERIFY2(found != texts.end(), qPrintable(texts.join(" | ")));
            const QRectF box = Texts(view)[found - texts.begin()]->sceneBoundingRect();
            QVERIFY2(legend.adjusted(-1, -1, 1, 1).contains(box), qPrintable(entry));
        }
    }

    /// A hierarchy of three criteria over objects of these names, its judgements drawn
    /// from Saaty's scale by a fixed rule.
    void WriteHierarchy(const QString& folder, const QStringList& names)
    {
        const int n = int(names.size());
        for (int k = 0; k <= 3; ++k) {
            const int order = k == 0 ? 3 : n;
            QStringList lines{QString::number(order)};
            for (int r = 0; r < order; ++r) {
                QString row;
                for (int column = 0; column < order; ++column) {
                    const int value = 1 + (r * 7 + column * 3 + k) % 9;
                    const QString cell = column < r             ? QStringLiteral("0")
                                         : column == r          ? QStringLiteral("1")
                                         : (r + column + k) % 2 ? QString::number(value)
                                                                : QStringLiteral("0.%1").arg(value);
                    row += cell.rightJustified(5);
                }
                lines << row;
            }
            lines << (k == 0 ? QStringLiteral("Цель") : QStringLiteral("Критерий %1").arg(k));
            lines << (k == 0 ? QStringList{"Первый", "Второй", "Третий"} : names);
            kelm::test::WriteMatrixFile(folder + QStringLiteral("/%1.cry").arg(k),
                                        lines.join('\n') + '\n');
        }
    }

    static QStringList ManyNames()
    {
        QStringList names;
        for (int i = 1; i <= 12; ++i)
            names << QStringLiteral("Вариант поставки номер %1").arg(i);
        return names;
    }

    /// Under the scale-2 run the window is drawn at twice the pixels, as asked.
    static qreal Ratio()
    {
        const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
        return scale.isEmpty() ? 1.0 : scale.toDouble();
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
        WriteHierarchy(dir.filePath("Many"), ManyNames());
        // A panel of two members judging the same three items.
        for (const auto& [name, row1, row2] :
             {std::tuple{"A", "    1    3  0.5", "    0    1  0.9"},
              std::tuple{"B", "    1    5  0.2", "    0    1  0.4"}})
            kelm::test::WriteMatrixFile(
                dir.filePath(QStringLiteral("Panel/%1.cry").arg(name)),
                kelm::test::Lines({"3", row1, row2, "    0    0    1", "Выбор поставщика", "Цена",
                                   "Качество", "Сроки"}));
    }

    void init() { kelm::test::OpenMainWindow(form); }

    void cleanup()
    {
        kelm::test::CloseMainWindow(guard, form);
        QLocale::setDefault(QLocale::c());
    }

    void readableAtEachSize_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QChar>("separator");
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        // The window's own size (on a screen of room enough), and the size it opens at on a
        // 1024 x 700 screen; C with the point, ru_RU with the comma.
        for (const auto& [size, screen] : {std::pair{"980x720", QRect(0, 0, 1600, 1000)},
                                           std::pair{"1024x700", QRect(0, 0, 1024, 700)}}) {
            QTest::newRow(qPrintable(QStringLiteral("Car, %1, C, point").arg(size)))
                << "Car" << CarNames() << screen << QLocale::c() << QChar('.');
            QTest::newRow(qPrintable(QStringLiteral("Car, %1, ru_RU, comma").arg(size)))
                << "CarComma" << CarNames() << screen << russian << QChar(',');
        }
        // The axes follow the window's choice, not the locale.
        QTest::newRow("Car, 980x720, ru_RU, point")
            << "Car" << CarNames() << QRect(0, 0, 1600, 1000) << russian << QChar('.');
        // Twelve long names: the legend gives up the intervals' entries for the objects'.
        QTest::newRow("12 objects, 1024x700, C, point")
            << "Many" << ManyNames() << QRect(0, 0, 1024, 700) << QLocale::c() << QChar('.');
    }

    void readableAtEachSize()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, names);
        QFETCH(QRect, screen);
        QFETCH(QLocale, locale);
        QFETCH(QChar, separator);
        QLocale::setDefault(locale);
        const QString file =
            QDir(dir.filePath(folder)).entryInfoList({"*.cry"}).value(1).filePath();
        QChartView* view = OpenChart(file, separator, screen);
        QVERIFY(view);
        QCOMPARE(view->devicePixelRatio(), Ratio());
        QVERIFY(view->window()->width() <= screen.width() - 16 &&
                view->window()->height() <= screen.height() - 48);
        CheckReadable(view, separator, names);
    }

    /// The charts' least sizes leave the tool windows within a 1024 x 700 screen.
    void toolWindowsFitASmallScreen()
    {
        const QString file = dir.filePath("Car/1 Цена.cry");
        form->DialogAnswer = [file](QFileDialog&) -> std::optional<QString> { return file; };
        Action("mmTree")->trigger();
        Action("mmGroupDecision")->trigger();
        Action("OpenAnalysis1")->trigger();
        Action("mmSensitivity")->trigger();
        QWidget* analysis = kelm::test::SettledAnalysisWindow(form.get());
        for (QWidget* window : {form->findChild<QWidget*>("TreeWindow"),
                                form->findChild<QWidget*>("GroupWindow"), analysis}) {
            QVERIFY(window);
            const QSize least = window->minimumSizeHint();
            QVERIFY2(least.width() <= 1024 - 16 && least.height() <= 700 - 48,
                     qPrintable(QStringLiteral("%1: %2 x %3")
                                    .arg(window->objectName())
                                    .arg(least.width())
                                    .arg(least.height())));
        }
    }

    void tooltipsNameTheObjects_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("point") << QChar('.');
        QTest::newRow("comma") << QChar(',');
    }

    /// Hovering a curve or a bar names its object by label and name, with its figures in the
    /// separator chosen; the methods tab's bar chart has whole legend entries and values
    /// with the separator too.
    void tooltipsNameTheObjects()
    {
        QFETCH(QChar, separator);
        QChartView* view = OpenCar(separator, QRect(0, 0, 1600, 1000));
        QVERIFY(view);
        const auto number = [separator](double value, int decimals) {
            return QString::number(value, 'f', decimals).replace('.', separator);
        };
        QList<QLineSeries*> curves;
        for (QAbstractSeries* series : view->chart()->series())
            if (series->objectName() == "Curve")
                curves << static_cast<QLineSeries*>(series);
        QCOMPARE(curves.size(), 4);
        for (int i = 0; i < 4; ++i) {
            // Each curve runs straight from weight 0 to weight 1.
            const double y = curves[i]->at(0).y() * 0.7 + curves[i]->at(1).y() * 0.3;
            emit curves[i]->hovered(QPointF(0.3, y + 0.001), true);
            QCOMPARE(QToolTip::text(), QStringLiteral("O.%1 %2\nВес критерия %3: итоговый "
                                                      "приоритет %4")
                                           .arg(i + 1)
                                           .arg(CarNames()[i], number(0.3, 2), number(y, 4)));
            emit curves[i]->hovered(QPointF(0.3, y), false);
            QTRY_VERIFY(!QToolTip::isVisible());
        }

        // The methods tab's bars: the method, the object and its priority.
        form->findChild<QTabWidget*>("AnalysisTabs")->setCurrentIndex(1);
        QWidget* window = kelm::test::SettledAnalysisWindow(form.get());
        QVERIFY(window);
        auto* bars = window->findChild<QChartView*>("BarChart");
        QVERIFY(bars);
        Settle(bars);
        auto* series = qobject_cast<QBarSeries*>(bars->chart()->series().value(0));
        QVERIFY(series && series->count() > 0);
        for (QGraphicsTextItem* text : Texts(bars))
            QVERIFY2(!text->toPlainText().contains(QChar(0x2026)), qPrintable(text->toPlainText()));
        CheckAxis(bars, Qt::Vertical, separator, 3);
        QBarSet* set = series->barSets().first();
        emit series->hovered(true, 2, set);
        QCOMPARE(QToolTip::text(), set->label() + QStringLiteral("\nO.3 ") + CarNames()[2] + ": " +
                                       number(set->at(2), 4));
    }

    void picturesAtTheScreensRatio_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("sensitivity tab") << "SensitivityTab"
                                         << "Car - чувствительность.png";
        QTest::newRow("group window") << "GroupWindow"
                                      << "Group - участники и группа.png";
    }

    /// A picture is saved at the screen's pixel ratio, with a density to match, under the
    /// name proposed for its chart.
    void picturesAtTheScreensRatio()
    {
        QFETCH(QString, window);
        QFETCH(QString, proposed);
        QChartView* view =
            window == "GroupWindow" ? OpenGroupChart() : OpenCar('.', QRect(0, 0, 1600, 1000));
        QVERIFY(view);
        QWidget* part = view->window()->objectName() == window
                            ? view->window()
                            : view->window()->findChild<QWidget*>(window);
        QVERIFY(part);
        const QString png = dir.filePath("chart.png");
        QFile::remove(png);
        QString named;
        form->DialogAnswer = [&](QFileDialog& dialog) -> std::optional<QString> {
            named = QFileInfo(dialog.selectedFiles().value(0)).fileName();
            return png;
        };
        auto* button = part->findChild<QPushButton*>("SavePictureButton");
        QVERIFY(button);
        button->click();
        QCOMPARE(named, proposed);
        const QImage image(png);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), view->size() * Ratio());
        QCOMPARE(image.dotsPerMeterX(), qRound(Ratio() * 96 / 0.0254));
        QCOMPARE(image.dotsPerMeterY(), image.dotsPerMeterX());
    }

    /// A widget with no pixels has no picture: saving one is an error and writes no file,
    /// where it wrote an empty PNG before.
    void pictureOfNothingIsAnError_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG") << "nothing.png";
        QTest::newRow("SVG") << "nothing.svg";
    }
    void pictureOfNothingIsAnError()
    {
        QFETCH(QString, name);
        QWidget empty;
        empty.resize(0, 0);
        const QString path = dir.filePath(name);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, kelm::SavePicture(empty, path, "Ничего"));
        QVERIFY(!QFile::exists(path));
    }

    /// The matrix editor at the size it opens at: its priorities table fits its box (no
    /// sideways scrolling, each name and number whole, room left for the bars), its buttons
    /// read whole, and the line naming the worst judgement never breaks a label.
    void editorFitsItsOpeningSize()
    {
        kelm::TMatrixEditor editor(QChar('.'));
        editor.OpenFile(dir.filePath("Car/1 Цена.cry"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The size it opens at on a 1024 x 700 screen (the scale-2 run's screen).
        editor.resize(kelm::OpeningSize(QSize(), QSize(1000, 600), editor.minimumSizeHint(),
                                        QRect(0, 0, 1024, 700)));
        QCOMPARE(editor.devicePixelRatio(), Ratio());
        auto* view = editor.findChild<QTableView*>("PrioritiesView");
        QVERIFY(view);
        QCOMPARE(view->model()->rowCount(), 4);
        const auto report = [&] {
            return QStringLiteral("viewport %1, columns %2 %3 %4, scroll range %5")
                .arg(view->viewport()->width())
                .arg(view->columnWidth(0))
                .arg(view->columnWidth(1))
                .arg(view->columnWidth(2))
                .arg(view->horizontalScrollBar()->maximum());
        };
        QTRY_VERIFY2(view->horizontalScrollBar()->maximum() == 0, qPrintable(report()));
        for (int column : {0, 1})
            QVERIFY2(view->columnWidth(column) >=
                         std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column),
                                  view->horizontalHeader()->sectionSizeHint(column)),
                     qPrintable(report()));
        QVERIFY2(view->columnWidth(2) >= 40, qPrintable(report()));
        int total = 0;
        for (int column = 0; column < 3; ++column)
            total += view->columnWidth(column);
        QVERIFY2(total <= view->viewport()->width(), qPrintable(report()));

        // Every button reads whole («Опрос по парам…» was seen cut to «Опрос по пар…»): Qt
        // elides a button's text once the button is narrower than the text asks.
        for (QAbstractButton* button : editor.findChildren<QAbstractButton*>())
            if (button->isVisible())
                QVERIFY2(button->width() >= button->sizeHint().width(),
                         qPrintable(QStringLiteral("%1: %2 of %3")
                                        .arg(button->text())
                                        .arg(button->width())
                                        .arg(button->sizeHint().width())));

        // A window manager may hold the window narrower than its minimum (the 1024 x 700
        // screen at scale 2 is 512 wide): the buttons go onto more lines, each whole, all in
        // the window and none over another.
        editor.setMinimumSize(1, 1);
        editor.resize(500, editor.height());
        QTRY_COMPARE(editor.width(), 500);
        QList<QRect> placed;
        for (QAbstractButton* button : editor.findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || button->parentWidget() != &editor)
                continue;
            const QRect box(button->mapTo(&editor, QPoint()), button->size());
            QVERIFY2(button->width() >= button->sizeHint().width() && editor.rect().contains(box),
                     qPrintable(button->text()));
            for (const QRect& other : placed)
                QVERIFY2(!other.intersects(box), qPrintable(button->text()));
            placed << box;
        }
        QVERIFY(placed.size() >= 6);
        editor.resize(kelm::OpeningSize(QSize(), QSize(1000, 600), editor.minimumSizeHint(),
                                        QRect(0, 0, 1024, 700)));

        // The most inconsistent judgement (O.2 against O.4) keeps each label on one line, as
        // the label lays its text out, and copies as the words shown.
        auto* worst = editor.findChild<QLabel*>("WorstLabel");
        QTextDocument laid;
        laid.setDocumentMargin(0);
        laid.setDefaultFont(worst->font());
        laid.setTextWidth(worst->contentsRect().width());
        laid.setPlainText(worst->text());
        QVERIFY(laid.size().height() > 0); // which lays it out
        QStringList lines;
        for (QTextBlock block = laid.begin(); block.isValid(); block = block.next())
            for (int k = 0; k < block.layout()->lineCount(); ++k) {
                const QTextLine line = block.layout()->lineAt(k);
                lines
                    << block.text().mid(line.textStart(), line.textLength()).remove(QChar(0x200D));
            }
        QVERIFY2(lines.size() > 1, qPrintable(worst->text() + " in " + lines.join(" | ")));
        const QString shown = lines.join(QString());
        QVERIFY2(shown.contains(QStringLiteral("O.2 против O.4")), qPrintable(shown));
        for (const QString& line : lines)
            QVERIFY2(!line.trimmed().endsWith(QStringLiteral("O.")), qPrintable(lines.join(" | ")));
        worst->setSelection(0, int(worst->text().size()));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(worst, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
    }
};

KELM_UI_TEST_MAIN(TestChartReadability)
#include "tst_chartreadability.moc"
