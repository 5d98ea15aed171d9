// SPDX-License-Identifier: MIT
#pragma once

// "Групповое решение…": the members of a panel (matrix files or hierarchy folders) with their
// weights, the scheme, the CR cut-off and the completion of missing judgements; the members'
// table, the group's priorities per scheme, the consensus with its words and a chart of each
// member's priorities beside the group's. The figures are the ones kelm-cli group prints;
// they are computed off the GUI thread, with a progress bar and Cancel; closing the window
// drops a computation still running.

#include "ChartPicture.h"
#include "ToolWindow.h"

#include "kelm/insight/Group.h"

#include <atomic>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kelm
{

class TGroupedBarChart;

class TGroupWindow : public TToolWindow
{
    Q_OBJECT
public:
    TGroupWindow(const TNumberStyle& style, TToolsMenu::TDialogRunner runDialog,
                 TToolsMenu::TGuard guard, QWidget* parent = nullptr);
    ~TGroupWindow() override;

    /// Puts members in the list (weight 1 each), replacing what it held.
    void SetMembers(const QStringList& paths);
    /// Computes the group of the listed members in the background; Settled when shown.
    void Compute();
    /// The last result shown, if any.
    const TGroupResult* Result() const;

protected:
    std::optional<TExportText> ExportText(bool json) const override;

private:
    struct TComputed;
    void AddMembers(bool folder);
    /// The members or options were changed: the result shown is not theirs any more, so
    /// nothing exports or saves it until it is computed again.
    void InputsChanged();
    void Show(const TComputed& computed);

    TPictureSaver saver_;
    QTableWidget* members_ = nullptr;
    QComboBox* scheme_ = nullptr;
    QComboBox* missing_ = nullptr;
    QCheckBox* cut_ = nullptr;
    QDoubleSpinBox* maxCr_ = nullptr;
    QPushButton* compute_ = nullptr;
    QLabel* consensus_ = nullptr;
    QTableWidget* individual_ = nullptr;
    QTableWidget* group_ = nullptr;
    TGroupedBarChart* chart_ = nullptr;
    QProgressBar* progress_ = nullptr;
    /// The steps done of the computation running (TGroupOptions::Done).
    std::shared_ptr<std::atomic<long long>> done_;
    std::shared_ptr<const TComputed> shown_;
    /// The inputs changed since the computation shown or running started.
    bool stale_ = false;
};

} // namespace kelm
