// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "AnalysisResults.h"
#include "ToolsMenu.h"

#include <QWidget>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCloseEvent;
class QLabel;
class QTabWidget;
class QTimer;
template <typename T> class QFutureWatcher;

namespace kelm
{

class TComputedTab;

/// The one analysis window of the Tools items, non-modal: the judgement diagnosis, the
/// priority methods with the consistency measures, and the sensitivity of a hierarchy, each
/// on a tab of its own, for the source of the last item. A tab's figures are computed off
/// the GUI thread when it is first shown, so the window answers while they are computed;
/// a tab shows its own error. Closing the window drops what is still being computed.
class TAnalysisWindow : public QWidget
{
    Q_OBJECT
public:
    TAnalysisWindow(const TNumberStyle& style, TToolsMenu::TDialogRunner runDialog,
                    TToolsMenu::TGuard guard, QWidget* parent = nullptr);
    ~TAnalysisWindow() override;

    /// Brings the window up for source on the tab of view and computes that tab; the others
    /// are computed when they are shown. What is still computed for an earlier source is
    /// dropped.
    void Open(const TAnalysisSource& source, TAnalysisView view);
    const TAnalysisSource& Source() const { return source_; }
    /// Whether a tab is being computed.
    bool IsComputing() const;

    /// The outcome of one tab's computation, as the worker hands it to the GUI thread.
    struct TOutcome {
        std::shared_ptr<const TAnalysisResults> Results;
        std::optional<QString> Error;
    };

signals:
    /// A tab shows its figures or its error.
    void ViewReady(int view);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    /// What shows a tab's figures, in steps run one per turn of the event loop, so that
    /// input is served between them however large the figures are.
    using TSteps = std::vector<std::function<void()>>;

    struct TView {
        TComputedTab* Page = nullptr;
        std::function<TSteps(const TAnalysisResults&)> Show;
        /// Set once the tab has been computed (or has failed) for the current source.
        bool Done = false;
        std::shared_ptr<const TAnalysisResults> Results;
        QFutureWatcher<TOutcome>* Watcher = nullptr;
        /// Follows the running computation's diagnosis (its progress) and stops it.
        std::shared_ptr<TDiagnosisControl> Control;
        /// The steps still to run, and the number of the computation they belong to.
        std::deque<std::function<void()>> Pending;
        unsigned Serial = 0;
    };

    TView& ViewOf(TAnalysisView view) { return views_[size_t(view)]; }
    /// Computes the tab of the current index unless it is done or running.
    void ComputeCurrent();
    void Start(TAnalysisView view);
    void Finished(TAnalysisView view, const TOutcome& outcome);
    /// Runs the next step of showing the tab's figures, if it is still wanted.
    void RunStep(TAnalysisView view, unsigned serial);
    /// Stops the tab's computation and forgets its result.
    void Drop(TAnalysisView view);
    void UpdateBusy();
    /// Shows the progress of the running diagnoses on their tabs.
    void ShowProgress();

    TNumberStyle style_;
    TAnalysisSource source_;
    /// The source as read for every tab; shared with the computations that read it.
    std::shared_ptr<TSourceLoad> load_;
    QLabel* sourceLabel_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::array<TView, 4> views_;
    QTimer* progress_ = nullptr;
};

} // namespace kelm
