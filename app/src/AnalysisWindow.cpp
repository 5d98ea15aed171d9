// SPDX-License-Identifier: MIT
#include "AnalysisWindow.h"
#include "ComputedTab.h"
#include "DiagnosisTab.h"
#include "DynamicSensitivityTab.h"
#include "MethodsTab.h"
#include "SensitivityTab.h"
#include "kelm/app/SaveFolders.h"
#include "kelm/app/WindowHabits.h"

#include "kelm/app/Pictures.h"
#include "kelm/reports/Commands.h"

#include <QCloseEvent>
#include <QFutureWatcher>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace kelm
{

namespace
{

// Runs a window with four analysis tabs, each computed on a worker thread and then shown piece by
// piece on the GUI thread. Open sets the source and starts the chosen tab; Start launches the
// worker, Finished queues the steps that fill the tab, and RunStep runs one per turn of the event
// loop. The tabs share a single load of the source, while each TView holds its own watcher,
// control, queue and serial. Drop ends whatever a tab has under way, and its serial makes steps
// already scheduled harmless. The enum's values also index views_ and the tab bar, so their orders
// must agree.
constexpr std::array<TAnalysisView, 4> AllViews = {TAnalysisView::Diagnosis, TAnalysisView::Methods,
                                                   TAnalysisView::Sensitivity,
                                                   TAnalysisView::Dynamic};

} // namespace

// Builds the pages and connections but computes nothing: load_ stays null until Open, so no path
// to Start may run before that.
TAnalysisWindow::TAnalysisWindow(const TNumberStyle& style, TToolsMenu::TDialogRunner runDialog,
                                 TToolsMenu::TGuard guard, QWidget* parent)
    : QWidget(parent, Qt::Window), style_(style)
{
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(QStringLiteral("KELM.AHP - Анализ решений"));
    setWindowIcon(ProgramIcon());
    setProperty("computing", false);

    sourceLabel_ = new QLabel(this);
    sourceLabel_->setObjectName(QStringLiteral("SourceLabel"));
    sourceLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("AnalysisTabs"));
    // The stem is read from source_ at the moment of saving, so the proposed name follows the
    // source of the latest Open.
    const TPictureSaver savePicture{std::move(runDialog), std::move(guard), [this] {
                                        return SourceStem(source_.Path, source_.IsHierarchy());
                                    }};
    auto* diagnosis = new TDiagnosisTab(style, this);
    auto* methods = new TMethodsTab(style, savePicture, this);
    auto* sensitivity = new TSensitivityTab(style, savePicture, this);
    auto* dynamic = new TDynamicSensitivityTab(style, this);
    // The steps hold r by reference and may run several event loop turns later. That works because
    // Finished stores the results in the view before it asks Show for the steps.
    ViewOf(TAnalysisView::Diagnosis).Show = [diagnosis](const TAnalysisResults& r) {
        return TSteps{[diagnosis, &r] { diagnosis->Set(r); }};
    };
    ViewOf(TAnalysisView::Methods).Show = [methods](const TAnalysisResults& r) {
        return TSteps{[methods, &r] { methods->Set(r); }};
    };
    // The tables first, then the chart's series, then the first criterion on them.
    ViewOf(TAnalysisView::Sensitivity).Show = [sensitivity](const TAnalysisResults& r) {
        return TSteps{[sensitivity, &r] { sensitivity->SetTables(r); },
                      [sensitivity] { sensitivity->PrepareChart(); },
                      [sensitivity] { sensitivity->ShowCriterion(0); }};
    };
    ViewOf(TAnalysisView::Dynamic).Show = [dynamic](const TAnalysisResults& r) {
        return TSteps{[dynamic, &r] { dynamic->Set(r); }};
    };
    const std::array<std::pair<QWidget*, QString>, 4> contents = {
        std::pair<QWidget*, QString>{diagnosis, QStringLiteral("&Диагностика")},
        {methods, QStringLiteral("&Методы")},
        {sensitivity, QStringLiteral("&Чувствительность")},
        {dynamic, QStringLiteral("Ди&намическая чувствительность")}};
    // Tabs are added in the enum's order, so a tab's index equals its view's value. ComputeCurrent
    // casts the index straight back, and Open casts the view to an index.
    for (const TAnalysisView view : AllViews) {
        const auto& [content, title] = contents[size_t(view)];
        auto* page = new TComputedTab(content, tabs_);
        ViewOf(view).Page = page;
        tabs_->addTab(page, title);
        // Cancelling leaves Done false. The page's cancelled state is what keeps ComputeCurrent
        // from starting the tab again; a retry goes to Start directly and so passes that test by.
        connect(page, &TComputedTab::CancelRequested, this, [this, view] {
            Drop(view);
            ViewOf(view).Page->ShowCancelled();
            UpdateBusy();
        });
        connect(page, &TComputedTab::RetryRequested, this, [this, view] { Start(view); });
    }
    // Connected after the tabs are added, since adding the first one already emits currentChanged,
    // which would start a computation with no source loaded.
    connect(tabs_, &QTabWidget::currentChanged, this, &TAnalysisWindow::ComputeCurrent);
    progress_ = new QTimer(this);
    progress_->setInterval(200);
    connect(progress_, &QTimer::timeout, this, &TAnalysisWindow::ShowProgress);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sourceLabel_);
    layout->addWidget(tabs_, 1);
    FitAndRemember(*this, QStringLiteral("AnalysisWindow/size"), QSize(980, 720));
    LeaveTablesByTab(*this);
}

TAnalysisWindow::~TAnalysisWindow()
{
    // Workers may outlive the window. They own shares of the load and the control and never touch
    // the window, so cancelling and disconnecting is enough and nothing is waited for.
    for (const TAnalysisView view : AllViews)
        Drop(view);
}

void TAnalysisWindow::Open(const TAnalysisSource& source, TAnalysisView view)
{
    source_ = source;
    // Read once, by the first tab computed, for every tab.
    load_ = std::make_shared<TSourceLoad>(source_, style_);
    const bool hierarchy = source_.IsHierarchy();
    sourceLabel_->setText((hierarchy ? QStringLiteral("Иерархия: ") : QStringLiteral("Матрица: ")) +
                          source_.Path);
    // Every item reads its source again: nothing computed before stays.
    for (const TAnalysisView each : AllViews) {
        Drop(each);
        TView& state = ViewOf(each);
        state.Done = false;
        state.Page->ShowBusy();
    }
    {
        // The tab of the item is computed first; a change of tab would start another.
        const QSignalBlocker blocker(tabs_);
        // A matrix leaves the last two tabs disabled, and ComputeCurrent skips a disabled tab.
        tabs_->setTabEnabled(int(TAnalysisView::Sensitivity), hierarchy);
        tabs_->setTabEnabled(int(TAnalysisView::Dynamic), hierarchy);
        tabs_->setCurrentIndex(int(view));
    }
    // Called by hand because the signal was blocked, and would not come anyway when the index
    // stays the same.
    ComputeCurrent();
    show();
    raise();
    activateWindow();
}

bool TAnalysisWindow::IsComputing() const
{
    // A tab is busy in two phases: while its worker runs, and while steps that fill its widgets
    // still wait.
    return std::any_of(views_.begin(), views_.end(), [](const TView& view) {
        return view.Watcher != nullptr || !view.Pending.empty();
    });
}

void TAnalysisWindow::ComputeCurrent()
{
    const int index = tabs_->currentIndex();
    if (index < 0 || !tabs_->isTabEnabled(index))
        return;
    const TView& state = views_[size_t(index)];
    if (!state.Done && !state.Watcher && !state.Page->IsCancelled())
        Start(TAnalysisView(index));
}

void TAnalysisWindow::Start(TAnalysisView view)
{
    // Clears any earlier run and raises the serial, so that nothing left from it can mix with the
    // new one.
    Drop(view);
    TView& state = ViewOf(view);
    state.Page->ShowBusy();
    state.Control = std::make_shared<TDiagnosisControl>();
    // The worker gets values only: the source's load and the control it shares with the
    // window.
    auto work = [load = load_, view, control = state.Control] {
        TOutcome outcome;
        // Finished looks at Error first and reads Results only without one, so Results may stay
        // null after a failure.
        outcome.Error = RunExplainedCommand([&] {
            outcome.Results =
                std::make_shared<const TAnalysisResults>(ComputeView(*load, view, control.get()));
        });
        return outcome;
    };
    auto* watcher = new QFutureWatcher<TOutcome>(this);
    state.Watcher = watcher;
    // Delivered on the GUI thread; a dropped watcher is disconnected before it could fire.
    connect(watcher, &QFutureWatcher<TOutcome>::finished, this, [this, view, watcher] {
        if (ViewOf(view).Watcher != watcher)
            return;
        const TOutcome outcome = watcher->result();
        // Cleared before Finished, whose error path calls UpdateBusy at once and would otherwise
        // still count this tab as computing.
        ViewOf(view).Watcher = nullptr;
        watcher->deleteLater();
        Finished(view, outcome);
    });
    // The future is set after finished is connected, so even a very quick computation is not
    // missed.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
    UpdateBusy();
}

void TAnalysisWindow::Finished(TAnalysisView view, const TOutcome& outcome)
{
    TView& state = ViewOf(view);
    state.Control.reset();
    if (outcome.Error) {
        // A failure counts as done: coming back to the tab shows the same error instead of
        // computing again.
        state.Done = true;
        state.Page->ShowError(*outcome.Error);
        UpdateBusy();
        emit ViewReady(int(view));
        return;
    }
    // The tab's widgets keep a reference to the results they show: they stay until the
    // next results replace them.
    state.Results = outcome.Results;
    // Sensitivity gives three steps, and ShowContent below makes a fourth: the first runs within
    // this call, the others on later turns. The content is revealed last, once its widgets are
    // filled.
    for (std::function<void()>& step : state.Show(*state.Results))
        state.Pending.push_back(std::move(step));
    TComputedTab* page = state.Page;
    state.Pending.push_back([page] { page->ShowContent(); });
    RunStep(view, state.Serial);
}

void TAnalysisWindow::RunStep(TAnalysisView view, unsigned serial)
{
    TView& state = ViewOf(view);
    // If a step was scheduled with serial 3 and Drop has since made it 4, the late call ends here
    // and leaves the newer queue alone.
    if (state.Serial != serial || state.Pending.empty())
        return;
    // Taken out of the queue before it runs, so the function stays alive even if the queue is
    // cleared meanwhile.
    const std::function<void()> step = std::move(state.Pending.front());
    state.Pending.pop_front();
    step();
    if (!state.Pending.empty()) {
        QTimer::singleShot(0, this, [this, view, serial] { RunStep(view, serial); });
        return;
    }
    state.Done = true;
    UpdateBusy();
    emit ViewReady(int(view));
}

// Leaves Done and Results alone: callers reset Done where needed, and the tab's widgets may still
// refer to the old results. It does not refresh the busy state either; callers do that once they
// have finished.
void TAnalysisWindow::Drop(TAnalysisView view)
{
    TView& state = ViewOf(view);
    ++state.Serial;
    state.Pending.clear();
    // A diagnosis stops soon after; its outcome is not waited for.
    if (state.Control)
        state.Control->Cancel();
    state.Control.reset();
    if (state.Watcher) {
        // The worker runs on to its end without a receiver: its result is dropped with the
        // future.
        state.Watcher->disconnect(this);
        state.Watcher->deleteLater();
        state.Watcher = nullptr;
    }
}

void TAnalysisWindow::UpdateBusy()
{
    const bool computing = IsComputing();
    setProperty("computing", computing);
    // Starting an active timer would restart its interval and put off the next progress update, so
    // it is started only when idle.
    if (computing && !progress_->isActive())
        progress_->start();
    else if (!computing)
        progress_->stop();
}

void TAnalysisWindow::ShowProgress()
{
    for (TView& state : views_) {
        // Control is null before a run and once its outcome has arrived, so only tabs with a live
        // computation are asked for progress.
        if (state.Control && state.Page->IsBusy())
            state.Page->ShowProgress(state.Control->Done(), state.Control->Total());
    }
}

void TAnalysisWindow::closeEvent(QCloseEvent* event)
{
    // Tabs that already show figures or an error are left as they are; only unfinished ones are
    // dropped.
    for (const TAnalysisView view : AllViews) {
        if (ViewOf(view).Watcher || !ViewOf(view).Pending.empty()) {
            Drop(view);
            // Shown again by an item, which computes it afresh.
            ViewOf(view).Done = false;
        }
    }
    UpdateBusy();
    event->accept();
}

} // namespace kelm
