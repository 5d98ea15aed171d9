// SPDX-License-Identifier: MIT
#pragma once

// "Дерево иерархии…": a decision tree of any depth in a window of its own. The tree of
// nodes with their local and global weights, λmax and CR (the inconsistent ones marked),
// the objects' overall priorities of every synthesis mode side by side with their bar chart,
// the copy test, and the one-way chart of any node picked in the tree. The figures are the
// ones kelm-cli tree prints; they are computed off the GUI thread.

#include "ChartPicture.h"
#include "ToolsMenu.h"

#include "kelm/insight/TreeAnalysis.h"
#include "kelm/insight/TreeSensitivity.h"
#include "kelm/model/NumberStyle.h"
#include "kelm/model/Tree.h"

#include <QFutureWatcher>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelm
{

class TGroupedBarChart;
class TSensitivityChart;

class TTreeWindow : public QWidget
{
    Q_OBJECT
public:
    TTreeWindow(const TNumberStyle& style, TToolsMenu::TDialogRunner runDialog,
                TToolsMenu::TGuard guard, QWidget* parent = nullptr);
    ~TTreeWindow() override;

    /// Loads and analyses the tree of path (a folder, or a file in one) in the background,
    /// shows the window and fills it when done.
    void Open(const QString& path);
    bool IsBusy() const;

    /// Picks the node of the tree at path (child numbers from the goal down) for the
    /// sensitivity chart.
    void PickNode(const std::vector<int>& path);

signals:
    /// The figures of an Open are shown (or its error).
    void Settled();

private:
    struct TComputed;
    void Show(const TComputed& computed);
    void FillTree();
    void FillModes();
    void FillCopyTest();
    void ShowSensitivity();
    /// The chart of the picked node's child at index.
    void ShowChild(int index);
    void Export(bool json);
    QTreeWidgetItem* AddNode(const TTreeNode& node, QTreeWidgetItem* parent);

    TNumberStyle style_;
    TToolsMenu::TDialogRunner runDialog_;
    TToolsMenu::TGuard guard_;
    TPictureSaver saver_;
    QLabel* status_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QLabel* warnings_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* modes_ = nullptr;
    QLabel* modeNote_ = nullptr;
    TGroupedBarChart* modesChart_ = nullptr;
    QTableWidget* copyTest_ = nullptr;
    QLabel* node_ = nullptr;
    QComboBox* sensitivityMode_ = nullptr;
    QComboBox* children_ = nullptr;
    TSensitivityChart* chart_ = nullptr;
    QPushButton* exportJson_ = nullptr;
    QPushButton* exportCsv_ = nullptr;

    QFutureWatcher<std::shared_ptr<TComputed>> watcher_;
    /// What the window shows: the tree and its analysis (all modes, the copy test).
    std::shared_ptr<const TComputed> shown_;
    std::vector<int> picked_;
    std::optional<TNodeSensitivity> nodeSensitivity_;
    /// The cancel flag of the computation running or shown last.
    std::shared_ptr<std::atomic<bool>> shownCancel_;
};

} // namespace kelm
