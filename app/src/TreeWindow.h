// SPDX-License-Identifier: MIT
#pragma once

// "Дерево иерархии…": a decision tree of any depth in a window of its own. The tree of
// nodes with their local and global weights, λmax and CR (the inconsistent ones marked),
// the objects' overall priorities of every synthesis mode side by side with their bar chart,
// the copy test, and the one-way chart of any node picked in the tree. The figures are the
// ones kelm-cli tree prints; they are computed off the GUI thread.

#include "ChartPicture.h"
#include "ToolWindow.h"

#include "kelm/insight/TreeAnalysis.h"
#include "kelm/insight/TreeSensitivity.h"
#include "kelm/model/NumberStyle.h"
#include "kelm/model/Tree.h"

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelm
{

class TGroupedBarChart;
class TSensitivityChart;

class TTreeWindow : public TToolWindow
{
    Q_OBJECT
public:
    TTreeWindow(const TNumberStyle& style, TToolsMenu::TDialogRunner runDialog,
                TToolsMenu::TGuard guard, QWidget* parent = nullptr);
    ~TTreeWindow() override;

    /// Loads and analyses the tree of path (a folder, or a file in one) in the background,
    /// shows the window and fills it when done (Settled).
    void Open(const QString& path);

    /// Picks the node of the tree at path (child numbers from the goal down) for the
    /// sensitivity chart.
    void PickNode(const std::vector<int>& path);

protected:
    std::optional<TExportText> ExportText(bool json) const override;

private:
    struct TComputed;
    void Show(const TComputed& computed);
    void FillTree();
    void FillModes();
    void FillCopyTest();
    void ShowSensitivity();
    /// The chart of the picked node's child at index.
    void ShowChild(int index);
    QTreeWidgetItem* AddNode(const TTreeNode& node, QTreeWidgetItem* parent);

    TPictureSaver saver_;
    QPushButton* report_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QLabel* warnings_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* modes_ = nullptr;
    QLabel* modeNote_ = nullptr;
    TGroupedBarChart* modesChart_ = nullptr;
    QTableWidget* copyTest_ = nullptr;
    QLabel* node_ = nullptr;
    QComboBox* sensitivityMode_ = nullptr;
    QComboBox* children_ = nullptr;
    TSensitivityChart* chart_ = nullptr;

    /// What the window shows: the tree and its analysis (all modes, the copy test).
    std::shared_ptr<const TComputed> shown_;
    std::vector<int> picked_;
    std::optional<TNodeSensitivity> nodeSensitivity_;
};

} // namespace kelm
