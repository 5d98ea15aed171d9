// SPDX-License-Identifier: MIT
// The Tools items from the click to the painted analysis window, its figures computed off the
// GUI thread and shown: each tab opened on the Car sample and on an order-15 matrix (the
// window hidden before each click, so that it is shown and painted whole), and the
// sensitivity chart redrawn for another criterion.
#include "Fixtures.h"
#include "Registry.h"

#include "kelm/app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>

#include <benchmark/benchmark.h>

namespace kelm::bench
{

namespace
{

QAction* ToolsItem(TForm1& window, const char* name)
{
    return window.findChild<QAction*>(QLatin1String(name));
}

/// Runs the command whose source the Tools items then act on.
void Analyse(TForm1& window, bool hierarchy, const QString& path)
{
    window.DialogAnswer = [path](QFileDialog&) { return std::optional<QString>(path); };
    if (hierarchy)
        window.mmOpenAnalysisShotClick();
    else
        window.mmSummaryClick();
    window.DialogAnswer = nullptr;
    QApplication::processEvents();
}

QWidget* AnalysisWindow(TForm1& window)
{
    return window.findChild<QWidget*>(QStringLiteral("AnalysisWindow"));
}

/// Runs the event loop until the analysis window has shown its figures: they are computed
/// off the GUI thread.
void Settle(TForm1& window)
{
    QApplication::processEvents();
    while (QWidget* shown = AnalysisWindow(window)) {
        if (!shown->property("computing").toBool())
            break;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QApplication::processEvents();
}

QString CarFolder()
{
    return Window().ProgramFolder() + QStringLiteral("Data/Car/");
}

} // namespace

void RegisterAnalysisWindowBenchmarks()
{
    struct TSource {
        const char* Name;
        bool Hierarchy;
        QString (*Path)();
    };
    static const TSource sources[] = {
        {"Car", true, [] { return CarFolder() + QStringLiteral("1 Цена.cry"); }},
        {"Matrix15", false, [] { return SamplePath(15); }},
        {"Hierarchy9x15", true, [] { return SampleDir() + QStringLiteral("h9x15/"); }},
    };
    static const std::pair<const char*, const char*> items[] = {
        {"Diagnosis", "mmDiagnosis"}, {"Methods", "mmMethods"}, {"Sensitivity", "mmSensitivity"}};

    for (const TSource& source : sources) {
        for (const auto& [tab, item] : items) {
            if (!source.Hierarchy && QLatin1String(tab) == QLatin1String("Sensitivity"))
                continue;
            const std::string name = std::string("AnalysisWindowOpen/") + tab + "/" + source.Name;
            benchmark::RegisterBenchmark(name.c_str(), [&source,
                                                        item = item](benchmark::State& state) {
                TForm1& window = Window();
                QString path = source.Path();
                if (source.Hierarchy && path.endsWith(QLatin1Char('/'))) {
                    // A file of the folder, as the open dialog returns it.
                    path += QStringLiteral("00.cry");
                }
                Analyse(window, source.Hierarchy, path);
                for (auto _ : state) {
                    state.PauseTiming();
                    if (QWidget* shown = AnalysisWindow(window)) {
                        shown->hide();
                        QApplication::processEvents();
                    }
                    state.ResumeTiming();
                    // The click, the computation, and the events that show and paint the
                    // window.
                    ToolsItem(window, item)->trigger();
                    Settle(window);
                }
                if (QWidget* shown = AnalysisWindow(window))
                    shown->hide();
            })->Unit(benchmark::kMillisecond);
        }
    }

    benchmark::RegisterBenchmark("AnalysisWindowSwitchCriterion/Car", [](benchmark::State& state) {
        TForm1& window = Window();
        Analyse(window, true, CarFolder() + QStringLiteral("1 Цена.cry"));
        ToolsItem(window, "mmSensitivity")->trigger();
        Settle(window);
        auto* selector =
            AnalysisWindow(window)->findChild<QComboBox*>(QStringLiteral("CriterionSelector"));
        int next = 0;
        for (auto _ : state) {
            next = (next + 1) % selector->count();
            selector->setCurrentIndex(next);
            QApplication::processEvents();
        }
        AnalysisWindow(window)->hide();
    })->Unit(benchmark::kMillisecond);
}

} // namespace kelm::bench
