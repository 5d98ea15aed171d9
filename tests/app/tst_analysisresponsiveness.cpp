// SPDX-License-Identifier: MIT
#include "Bounded.h"
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/MainWindow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using kelm::TForm1;

/// The analysis window computes off the GUI thread: the event loop keeps turning while a
/// large hierarchy is analysed, and a tab shows its figures soon after they are there.
class TestAnalysisResponsiveness : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;

    /// Sanitized builds run several times slower, and unevenly (the checks weigh on some code
    /// far more than on other), so much that a bound on a slow machine says nothing of the
    /// window's: there the flows run (for the sanitizers to watch) and their times are
    /// logged, but bound nothing.
    static constexpr bool Timed = !kelm::test::Sanitized;
    static constexpr int Attempts = 3;

    QAction* Action(const char* name) const { return kelm::test::MenuAction(form.get(), name); }
    QWidget* Window() const { return form->findChild<QWidget*>("AnalysisWindow"); }
    QTabWidget* Tabs() const { return Window()->findChild<QTabWidget*>("AnalysisTabs"); }
    /// Whether the tab shows its figures (not its status: computing, an error).
    bool ShowsFigures(int tab) const
    {
        auto* page = qobject_cast<QStackedWidget*>(Tabs()->widget(tab));
        return page && page->currentIndex() == 0;
    }

    void Run(const char* command, const QString& file)
    {
        form->DialogAnswer = [file](QFileDialog&) -> std::optional<QString> { return file; };
        Action(command)->trigger();
        form->DialogAnswer = [](QFileDialog&) -> std::optional<QString> { return std::nullopt; };
    }

    /// A hierarchy folder of criteria x objects with judgements drawn from Saaty's scale.
    static void WriteHierarchy(const QString& folder, int criteria, int objects)
    {
        kelm::test::WriteRandomMatrix(folder + "/0 Критерии.cry", criteria, "Цель", 1);
        for (int k = 1; k <= criteria; ++k)
            kelm::test::WriteRandomMatrix(QStringLiteral("%1/%2 К%2.cry").arg(folder).arg(k),
                                          objects, QStringLiteral("К%1").arg(k), unsigned(k + 1));
    }

    /// Measures the longest time between two turns of the event loop, by a timer firing as
    /// often as it can be served.
    struct TGapMeter {
        QTimer Timer;
        QElapsedTimer Clock;
        qint64 Last = 0;
        qint64 Longest = 0;

        TGapMeter()
        {
            Timer.setInterval(5);
            QObject::connect(&Timer, &QTimer::timeout, [this] { Tick(); });
        }
        void Start()
        {
            Clock.start();
            Last = 0;
            Longest = 0;
            Timer.start();
        }
        void Tick()
        {
            const qint64 now = Clock.elapsed();
            Longest = std::max(Longest, now - Last);
            Last = now;
        }
        void Stop()
        {
            Tick();
            Timer.stop();
        }
    };

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        WriteHierarchy(dir.filePath("h9x80"), 9, 80);
        WriteHierarchy(dir.filePath("h9x15"), 9, 15);
        const QStringList failed = kelm::test::EncodeSamples(dir.path());
        QVERIFY2(failed.isEmpty(), qPrintable("cannot encode " + failed.join(", ")));
    }

    void init() { kelm::test::OpenMainWindow(form); }

    void cleanup() { kelm::test::CloseMainWindow(guard, form); }

    void windowAnswersWhileALargeHierarchyComputes()
    {
        // The Hierarchy command itself runs on the GUI thread, as it always has.
        Run("OpenAnalysis1", dir.filePath("h9x80/0 Критерии.cry"));
        QVERIFY(form->PaneLines().size() > 80);

        // A busy machine can hold any process up for a while: the best of a few tries counts.
        qint64 longest = -1;
        for (int attempt = 0; attempt < Attempts && !(longest >= 0 && (!Timed || longest <= 100));
             ++attempt) {
            TGapMeter meter;
            meter.Start();
            Action("mmSensitivity")->trigger();
            QVERIFY(Window() && Window()->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(ShowsFigures(2), 60000);
            // Another tab, computed when opened.
            Tabs()->setCurrentIndex(1);
            QTRY_VERIFY_WITH_TIMEOUT(ShowsFigures(1), 60000);
            Window()->close();
            QTest::qWait(50);
            meter.Stop();
            qInfo("longest turn of the event loop: %lld ms", meter.Longest);
            longest = longest < 0 ? meter.Longest : std::min(longest, meter.Longest);
        }
        QVERIFY2(!Timed || longest <= 100,
                 qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(longest)));
    }

    void firstTabPaintsSoonAfterTheItem_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("tab");
        for (const char* folder : {"Car", "h9x15"}) {
            for (const auto& [item, tab] : {std::pair{"mmDiagnosis", 0}, std::pair{"mmMethods", 1},
                                            std::pair{"mmSensitivity", 2}})
                QTest::newRow(qPrintable(QString::fromUtf8(folder) + " " + item))
                    << QString::fromUtf8(folder) << QString::fromUtf8(item) << tab;
        }
    }

    void firstTabPaintsSoonAfterTheItem()
    {
        QFETCH(QString, folder);
        QFETCH(QString, item);
        QFETCH(int, tab);
        Run("OpenAnalysis1", dir.filePath(folder + "/0 Критерии.cry"));

        // The first paint of the tab's figures, timed from the click on the item.
        struct TPaintWatcher : QObject {
            const TestAnalysisResponsiveness* Test = nullptr;
            int Tab = 0;
            QElapsedTimer Clock;
            qint64 Painted = -1;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (Painted < 0 && event->type() == QEvent::Paint && Test->Window() &&
                    Test->ShowsFigures(Tab)) {
                    auto* page = qobject_cast<QStackedWidget*>(Test->Tabs()->widget(Tab));
                    auto* widget = qobject_cast<QWidget*>(watched);
                    if (widget && page->currentWidget()->isAncestorOf(widget))
                        Painted = Clock.elapsed();
                }
                return false;
            }
        } watcher;
        watcher.Test = this;
        watcher.Tab = tab;
        // A busy machine can hold any process up for a while: the best of a few tries counts.
        qint64 painted = -1;
        for (int attempt = 0; attempt < Attempts && !(painted >= 0 && (!Timed || painted <= 200));
             ++attempt) {
            if (Window())
                Window()->close();
            watcher.Painted = -1;
            qApp->installEventFilter(&watcher);
            watcher.Clock.start();
            Action(qPrintable(item))->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(watcher.Painted >= 0, 60000);
            qApp->removeEventFilter(&watcher);
            qInfo("%s %s: figures painted %lld ms after the click", qPrintable(folder),
                  qPrintable(item), watcher.Painted);
            painted = painted < 0 ? watcher.Painted : std::min(painted, watcher.Painted);
        }
        QVERIFY2(!Timed || painted <= 200,
                 qPrintable(QStringLiteral("painted after %1 ms").arg(painted)));
    }
};

KELM_UI_TEST_MAIN(TestAnalysisResponsiveness)
#include "tst_analysisresponsiveness.moc"
