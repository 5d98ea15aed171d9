// SPDX-License-Identifier: MIT
#include "TreeWindow.h"
#include "CopyableTableView.h"
#include "FileDialogs.h"
#include "GroupedBarChart.h"
#include "SensitivityChart.h"
#include "SensitivityPlot.h"
#include "TabParts.h"
#include "TableExport.h"

#include "kelm/app/SaveFolders.h"
#include "kelm/insight/CompletedMatrices.h"
#include "kelm/insight/HtmlReport.h"
#include "kelm/insight/TreeReport.h"
#include "kelm/insight/Verdicts.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/model/TreeLoading.h"
#include "kelm/reports/Commands.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <atomic>

namespace kelm
{

// Loads a hierarchy folder, analyses it off the GUI thread and shows the result as a tree of nodes
// beside tabs for the overall scores, the copy test and the sensitivity of the picked node. Open
// fills one of these structures in the background and Show keeps it as shown_, which the tables,
// the charts and the exports then read without going back to disk. Picking a node sets picked_ and
// leads to ShowSensitivity, which computes that node's curves on the GUI thread; ShowChild draws
// those of one child. shown_ must be set before the Fill methods run.
struct TTreeWindow::TComputed {
    TDecisionTree Tree;
    TTreeAnalysis Analysis;
    std::optional<QString> Error;
};

namespace
{

// The item data that holds a node's path from the root as child numbers counted from 1. The root
// has an empty path; {2, 1} is the first child of the root's second child.
constexpr int PathRole = Qt::UserRole + 1;

// Keeps the order of modes, so that the names match the columns FillModes fills from the same
// vector.
QStringList ModeNames(const std::vector<TModeSynthesis>& modes)
{
    QStringList names;
    for (const TModeSynthesis& mode : modes)
        names << SynthesisModeText(mode.Mode);
    return names;
}

// Takes object numbers counted from 1, as the rankings and the copy test give them, and keeps
// their order.
QString Labels(const std::vector<int>& items)
{
    QStringList labels;
    for (const int item : items)
        labels << LabelOf(item);
    return labels.join(QLatin1Char(' '));
}

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // The editable flag is left out, and the selectable one stays because copying works on the
    // selection.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

// The base class is built first and has taken over runDialog and guard by the time saver_ is made,
// so saver_ gets them through the accessors; the moved-from parameters must not be used there. Its
// name function is asked later and gives an empty name while nothing is shown.
TTreeWindow::TTreeWindow(const TNumberStyle& style, TToolsMenu::TDialogRunner runDialog,
                         TToolsMenu::TGuard guard, QWidget* parent)
    : TToolWindow("TreeWindow", QStringLiteral("Дерево иерархии"), style, std::move(runDialog),
                  std::move(guard), parent),
      saver_{DialogRunner(), Guard(),
             [this] { return shown_ ? SourceStem(shown_->Tree.Folder, true) : QString(); }}
{
    auto* layout = new QVBoxLayout(this);
    AddStatusRow(*layout, "TreeStatus", "TreeCancel");

    auto* splitter = splitter_ = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeWidget(left);
    tree_->setObjectName(QStringLiteral("TreeView"));
    tree_->setHeaderLabels({QStringLiteral("Узел"), QStringLiteral("Лок. вес"),
                            QStringLiteral("Глоб. вес"), QStringLiteral("λmax"),
                            QStringLiteral("ОС")});
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CopySelectionOnCtrlC(*tree_);
    leftLayout->addWidget(tree_, 1);
    warnings_ = new QLabel(left);
    warnings_->setObjectName(QStringLiteral("TreeWarnings"));
    warnings_->setWordWrap(true);
    leftLayout->addWidget(warnings_);

    tabs_ = new QTabWidget(splitter);
    tabs_->setObjectName(QStringLiteral("TreeTabs"));
    auto* overall = new QWidget(tabs_);
    auto* overallLayout = new QVBoxLayout(overall);
    modes_ = new QTableWidget(overall);
    modes_->setObjectName(QStringLiteral("ModesTable"));
    modes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CopySelectionOnCtrlC(*modes_);
    overallLayout->addWidget(modes_, 1);
    modeNote_ = AddSummary(*overallLayout, "ModeNote");
    modesChart_ = new TGroupedBarChart(style.Separator, overall);
    modesChart_->setObjectName(QStringLiteral("ModesChart"));
    overallLayout->addWidget(modesChart_, 2);
    // No condition is given here, so this button follows the exports alone, unlike the sensitivity
    // picture's button below.
    overallLayout->addWidget(
        AddResultButton(SavePictureButton(
            *modesChart_, saver_, [] { return QStringLiteral("Общая оценка"); },
            QStringLiteral("общая оценка"))),
        0, Qt::AlignRight);
    tabs_->addTab(overall, QStringLiteral("О&бщая оценка"));

    copyTest_ = new QTableWidget(tabs_);
    copyTest_->setObjectName(QStringLiteral("CopyTestTable"));
    copyTest_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CopySelectionOnCtrlC(*copyTest_);
    tabs_->addTab(copyTest_, QStringLiteral("Проверка &копией"));

    auto* sensitivity = new QWidget(tabs_);
    auto* sensitivityLayout = new QVBoxLayout(sensitivity);
    node_ = AddSummary(*sensitivityLayout, "NodeSummary");
    sensitivityMode_ =
        AddSelector(*sensitivityLayout, QStringLiteral("Синтез:"), "SensitivityMode");
    // The order matters: ShowSensitivity takes index 1 for the ideal mode and any other for the
    // distributive one.
    sensitivityMode_->addItem(SynthesisModeText(TSynthesisMode::Distributive));
    sensitivityMode_->addItem(SynthesisModeText(TSynthesisMode::Ideal));
    children_ = AddSelector(*sensitivityLayout, QStringLiteral("Подкритерий:"), "ChildSelector");
    chart_ = new TSensitivityChart(style.Separator, sensitivity);
    chart_->setObjectName(QStringLiteral("NodeSensitivityChart"));
    sensitivityLayout->addWidget(chart_, 1);
    // A leaf's chart is empty: nothing to save.
    sensitivityLayout->addWidget(
        AddResultButton(SavePictureButton(
                            *chart_, saver_, [this] { return chart_->chart()->title(); },
                            QStringLiteral("чувствительность узла")),
                        [this] { return nodeSensitivity_.has_value(); }),
        0, Qt::AlignRight);
    tabs_->addTab(sensitivity, QStringLiteral("&Чувствительность"));
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);
    // The shareable report of the tree, the one kelm-cli report writes for its folder.
    report_ = new QPushButton(QStringLiteral("О&тчёт…"), this);
    report_->setObjectName(QStringLiteral("TreeReport"));
    AddExportRow(*layout, "Tree")->addWidget(AddResultButton(report_));
    connect(report_, &QPushButton::clicked, this, [this] {
        Guard()([this] {
            // The button is disabled while nothing is shown; the test still keeps the lines below
            // from reading an empty shown_.
            if (!shown_)
                return;
            // Written from the analysis in memory, so the report agrees with the tables on screen
            // even when the files have changed since.
            ExportFile(*this, DialogRunner(), TSaveKind::Report, QStringLiteral("Отчёт"),
                       QStringLiteral("HTML (*.html)"), QStringLiteral("html"),
                       SourceStem(shown_->Tree.Folder, true),
                       QByteArray::fromStdString(
                           TreeHtmlReport(shown_->Tree, shown_->Analysis, Style().Separator)));
        });
    });
    FitSize(QSize(1000, 640));

    // The signals are connected after the selectors got their first items, so that filling them
    // does not start ShowSensitivity on a window still being built.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // No item is current any more; picked_ then stays as it was.
        if (!item)
            return;
        std::vector<int> path;
        for (const QVariant& k : item->data(0, PathRole).toList())
            path.push_back(k.toInt());
        picked_ = path;
        ShowSensitivity();
    });
    // Another mode needs a new computation for the same node, while another child below merely
    // draws curves already computed.
    connect(sensitivityMode_, &QComboBox::currentIndexChanged, this, [this] { ShowSensitivity(); });
    connect(children_, &QComboBox::currentIndexChanged, this, &TTreeWindow::ShowChild);
}

TTreeWindow::~TTreeWindow() = default;

void TTreeWindow::Open(const QString& path)
{
    // The work gets the path and the style as copies and leaves the window's members alone; this
    // is used in the returned function, which runs on the GUI thread.
    RunInBackground([this, path, style = Style()](const std::atomic<bool>& cancelled) -> TShow {
        auto computed = std::make_shared<TComputed>();
        computed->Error = RunExplainedCommand([&] {
            computed->Tree = LoadTree(path, style, AlglibEigenSolver, TMissingMethod::Llsm).Get();
            // Loading is not given the flag, so it is looked at between the two long steps. What
            // is half filled here is never shown, because the finished handler drops the outcome
            // of a cancelled run.
            if (cancelled.load())
                return;
            TTreeOptions options;
            options.Modes.assign(std::begin(AllSynthesisModes), std::end(AllSynthesisModes));
            // FillCopyTest reads Analysis.CopyTest without asking whether it is there, so this
            // must stay on.
            options.CopyTest = true;
            // The analysis looks at the flag through this pointer, which is valid for as long as
            // the work runs.
            options.Cancel = &cancelled;
            computed->Analysis = AnalyseTree(computed->Tree, options);
        });
        return [this, computed] { Show(*computed); };
    });
    // Shown after the start, so the window comes up already telling that it computes, also when it
    // had been closed before.
    show();
    raise();
}

void TTreeWindow::Show(const TComputed& computed)
{
    if (computed.Error) {
        // The figures of a tree opened before are not this folder's: they go, and so does
        // what would write them.
        Status()->setText(*computed.Error);
        // Must come before ShowSensitivity below, which empties the node's summary and chart when
        // shown_ is not set.
        shown_.reset();
        EnableExports(false);
        tree_->clear();
        warnings_->clear();
        modes_->clear();
        // clear() drops the cells and headers but keeps the table's dimensions, so blank rows and
        // columns would remain.
        modes_->setRowCount(0);
        modes_->setColumnCount(0);
        modeNote_->clear();
        modesChart_->SetData(QString(), {}, {});
        copyTest_->clear();
        copyTest_->setRowCount(0);
        ShowSensitivity();
        return;
    }
    // Everything below reads shown_, so it is replaced first. The copy is const: tables, report
    // and exports all see the same unchanging result.
    shown_ = std::make_shared<const TComputed>(computed);
    Status()->setText(QStringLiteral("%1 — цель: %2, уровней %3, объектов %4")
                          .arg(shown_->Tree.Folder, shown_->Tree.Goal)
                          .arg(shown_->Tree.Depth())
                          .arg(shown_->Tree.Objects.size()));
    FillTree();
    FillModes();
    FillCopyTest();
    // busy_ is already down when the finished handler calls this, so the buttons come alive here.
    EnableExports(true);
    // The empty path is the root, so a newly opened tree starts at its goal and not at the node
    // picked in the former one.
    PickNode({});
}

QTreeWidgetItem* TTreeWindow::AddNode(const TTreeNode& node, QTreeWidgetItem* parent)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    const TMatrixAnalysis& a = node.Matrix.Analysis;
    const auto number = [this](long double v) { return Style().Fixed(v, 0, 3); };
    item->setText(0, node.Name);
    item->setText(1, number(node.LocalWeight));
    item->setText(2, number(node.GlobalWeight));
    // Without convergence the weights still stand in their columns, λmax is replaced by a message
    // and the ratio's cell stays empty.
    if (a.Converged) {
        item->setText(3, number(a.LambdaMax));
        // A matrix without a ratio gets "-". One with completed judgements gets a mark before the
        // number and a tooltip naming the method of completion.
        item->setText(4, a.ConsistencyRatio
                             ? ApproximateMark(node.Matrix) + number(*a.ConsistencyRatio)
                             : QStringLiteral("-"));
        if (node.Matrix.Incomplete())
            item->setToolTip(
                4, QStringLiteral("Пропущенные суждения восполнены (%1): ОС "
                                  "приближённое, по восполненной матрице")
                       .arg(QLatin1String(MissingMethodName(node.Matrix.Completion->Method))));
    } else {
        item->setText(3, QStringLiteral("не сошёлся"));
    }
    item->setToolTip(0, node.File);
    // Comes last because the verdict replaces the tooltips set above, the file's included, in all
    // five columns of the row.
    if (Inconsistent(node)) {
        // Worded as every other verdict, with the user's separator.
        const QString verdict =
            VerdictText(TVerdict{TVerdict::TRule::Program, node.Matrix.Order,
                                 a.ConsistencyRatio.value_or(0), ProgramCrLimit, false},
                        Style());
        QFont bold = item->font(0);
        bold.setBold(true);
        for (int c = 0; c < 5; ++c) {
            item->setForeground(c, QColor(Qt::red));
            item->setFont(c, bold);
            item->setToolTip(c, verdict);
        }
    }
    return item;
}

void TTreeWindow::FillTree()
{
    tree_->clear();
    // A std::function, because the lambda has to call itself. The path is passed by value, so each
    // child extends its own copy and siblings do not see one another's numbers.
    const std::function<void(const TTreeNode&, QTreeWidgetItem*, QVariantList)> add =
        [&](const TTreeNode& node, QTreeWidgetItem* parent, QVariantList path) {
            QTreeWidgetItem* item = AddNode(node, parent);
            item->setData(0, PathRole, path);
            for (size_t k = 0; k < node.Children.size(); ++k) {
                QVariantList child = path;
                // Counted from 1; PickNode and ShowSensitivity subtract the 1 again, so the three
                // must change together.
                child << int(k + 1);
                add(node.Children[k], item, child);
            }
        };
    add(shown_->Tree.Root, nullptr, {});
    // Expanded before the columns are measured, so that the deeper nodes count for the widths too.
    tree_->expandAll();
    for (int c = 0; c < 5; ++c)
        tree_->resizeColumnToContents(c);
    // The tree's columns whole where the window has the room: the tabs give way to them.
    int wanted = 2 * tree_->frameWidth() + tree_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < 5; ++c)
        wanted += tree_->columnWidth(c);
    const QList<int> sizes = splitter_->sizes();
    // Only widens the tree, and the sum stays the same: sizes of 400 and 600 with 450 wanted
    // become 450 and 550.
    if (sizes.size() == 2 && sizes[0] < wanted)
        splitter_->setSizes({wanted, sizes[0] + sizes[1] - wanted});
    warnings_->setText(shown_->Tree.Warnings.join(QLatin1Char('\n')));
}

void TTreeWindow::FillModes()
{
    const TTreeAnalysis& analysis = shown_->Analysis;
    const QStringList& objects = shown_->Tree.Objects;
    modes_->clear();
    modes_->setRowCount(int(objects.size()));
    // Column 0 holds the object, so mode m stands in column m + 1.
    modes_->setColumnCount(int(analysis.Modes.size()) + 1);
    modes_->setHorizontalHeaderLabels(QStringList{QStringLiteral("Объект")} +
                                      ModeNames(analysis.Modes));
    QStringList labels;
    QStringList names;
    for (int i = 0; i < objects.size(); ++i) {
        labels << LabelOf(i + 1);
        names << LabelAndName(i + 1, objects);
        modes_->setItem(i, 0, Cell(names.back()));
    }
    std::vector<TGroupedBarChart::TBarSet> sets;
    for (size_t m = 0; m < analysis.Modes.size(); ++m) {
        const TModeSynthesis& mode = analysis.Modes[m];
        // Turns the ranking round, from objects in order of place to a place for each object: {3,
        // 1, 2} gives ranks {2, 3, 1}, so object 1 is shown with "(2)". The ranking must hold each
        // number from 1 to its size once, as the numbers serve as indices.
        std::vector<int> ranks(mode.Ranking.size());
        for (size_t k = 0; k < mode.Ranking.size(); ++k)
            ranks[size_t(mode.Ranking[k] - 1)] = int(k + 1);
        for (size_t i = 0; i < mode.Overall.size(); ++i)
            modes_->setItem(
                int(i), int(m + 1),
                Cell(Style().Fixed(mode.Overall[i], 0, 3) + QStringLiteral(" (%1)").arg(ranks[i])));
        sets.emplace_back(SynthesisModeText(mode.Mode), mode.Overall);
    }
    modes_->resizeColumnsToContents();
    modesChart_->SetData(QStringLiteral("Общая оценка объектов по режимам синтеза"), labels, sets,
                         names);
    // One line per mode with its ranking, then a last line telling whether the rankings differ.
    QStringList note;
    for (const TModeSynthesis& mode : analysis.Modes)
        note << SynthesisModeText(mode.Mode) + QStringLiteral(": ") + Labels(mode.Ranking);
    note << (analysis.ModeDependentRanking ? QStringLiteral("Ранжировка зависит от режима синтеза.")
                                           : QStringLiteral("Ранжировка одна во всех режимах."));
    modeNote_->setText(note.join(QLatin1Char('\n')));
}

void TTreeWindow::FillCopyTest()
{
    copyTest_->clear();
    copyTest_->setColumnCount(5);
    copyTest_->setHorizontalHeaderLabels({QStringLiteral("Копия"), QStringLiteral("Режим"),
                                          QStringLiteral("До"), QStringLiteral("После"),
                                          QStringLiteral("Обращения")});
    const std::vector<TCopyTestResult>& results = *shown_->Analysis.CopyTest;
    // One row for each result, that is for a copied object under one mode; an empty list leaves
    // the headers alone.
    copyTest_->setRowCount(int(results.size()));
    for (int r = 0; r < int(results.size()); ++r) {
        const TCopyTestResult& result = results[size_t(r)];
        // The pairs of objects whose order the copy reversed. None gives "нет" in the plain
        // colour; otherwise the pairs are joined by commas and shown in red.
        QStringList pairs;
        for (const auto& [i, j] : result.Reversed)
            pairs << LabelOf(i) + QLatin1Char('-') + LabelOf(j);
        copyTest_->setItem(r, 0, Cell(LabelOf(result.CopyOf)));
        copyTest_->setItem(r, 1, Cell(SynthesisModeText(result.Mode)));
        copyTest_->setItem(r, 2, Cell(Labels(result.OrderBefore)));
        copyTest_->setItem(r, 3, Cell(Labels(result.OrderAfter)));
        QTableWidgetItem* reversed =
            Cell(pairs.isEmpty() ? QStringLiteral("нет") : pairs.join(QStringLiteral(", ")));
        if (!pairs.isEmpty())
            reversed->setForeground(QColor(Qt::red));
        copyTest_->setItem(r, 4, reversed);
    }
    copyTest_->resizeColumnsToContents();
}

void TTreeWindow::PickNode(const std::vector<int>& path)
{
    // The item of the path, which shows the node's sensitivity through currentItemChanged.
    QTreeWidgetItem* item = tree_->topLevelItem(0);
    // A number that the tree lacks makes item null, and it stays null for the rest of the path.
    for (const int k : path)
        item = item ? item->child(k - 1) : nullptr;
    picked_ = path;
    // Setting the item that is already current would emit no signal, so the sensitivity is then
    // shown directly. This happens when the same node is picked twice.
    if (item && item != tree_->currentItem())
        tree_->setCurrentItem(item);
    else
        ShowSensitivity();
}

void TTreeWindow::ShowSensitivity()
{
    // Dropped before anything else, so the early returns below leave no curves of the former node
    // and the refresh disables the picture's button.
    nodeSensitivity_.reset();
    // Holds back the selector's signals until the method ends; otherwise clearing and refilling it
    // would call ShowChild in the middle. That is why ShowChild is called by hand at the end.
    const QSignalBlocker block(children_);
    children_->clear();
    RefreshResultButtons();
    if (!shown_) {
        node_->clear();
        chart_->SetPlot({});
        return;
    }
    const TTreeNode* node = &shown_->Tree.Root;
    QStringList names;
    for (const int k : picked_) {
        // picked_ must be a path of the tree now shown: at() throws for a child number that is not
        // there.
        node = &node->Children.at(size_t(k - 1));
        names << node->Name;
    }
    // The names along the path without the root's, as in "A / B"; the root itself is shown by the
    // goal.
    const QString title = names.isEmpty() ? shown_->Tree.Goal + QStringLiteral(" (цель)")
                                          : names.join(QStringLiteral(" / "));
    if (node->Leaf) {
        node_->setText(QStringLiteral("%1 — лист: веса объектов под ним не меняются.").arg(title));
        chart_->SetPlot({});
        return;
    }
    const TSynthesisMode mode = sensitivityMode_->currentIndex() == 1
                                    ? TSynthesisMode::Ideal
                                    : TSynthesisMode::Distributive;
    TSensitivityOptions options;
    options.Curves = true;
    // If the analysis throws, the guard shows the error and nodeSensitivity_ stays empty, which
    // the test after it turns into an empty chart.
    Guard()([&] {
        nodeSensitivity_ =
            AnalyseNodeSensitivity(WeightsOf(shown_->Tree).Tree, picked_, mode, options);
    });
    // Asked a second time, since the button's condition may hold now that there is a result.
    RefreshResultButtons();
    if (!nodeSensitivity_) {
        chart_->SetPlot({});
        return;
    }
    // As the text puts it, with weights 0.2, 0.3 and 0.5, moving the last to 0.8 leaves 0.2 for
    // the others, split as 0.08 and 0.12.
    node_->setText(QStringLiteral("%1: глобальный вес %2. Вес подкритерия x меняется от 0 до 1, "
                                  "остальные делят 1 - x в прежних пропорциях.")
                       .arg(title, Style().Fixed(nodeSensitivity_->GlobalWeight, 0, 4)));
    // ShowChild uses the selector's index for Analysis.Criteria, so the children must be added in
    // the order of the analysis.
    for (const TTreeNode& child : node->Children)
        children_->addItem(child.Name);
    children_->setCurrentIndex(0);
    ShowChild(0);
}

void TTreeWindow::ShowChild(int index)
{
    // The index is -1 when the selector has no current item. An index past the criteria is passed
    // over too, and the chart then keeps its plot.
    if (!nodeSensitivity_ || index < 0 || index >= int(nodeSensitivity_->Analysis.Criteria.size()))
        return;
    const TCriterionSensitivity& child = nodeSensitivity_->Analysis.Criteria[size_t(index)];
    chart_->SetPlot(SensitivityPlotOf(
        child, QStringLiteral("Чувствительность к весу подкритерия ") + children_->itemText(index),
        int(shown_->Tree.Objects.size()),
        [this](int object) { return LabelAndName(object, shown_->Tree.Objects); }, false));
}

std::optional<TToolWindow::TExportText> TTreeWindow::ExportText(bool json) const
{
    if (!shown_)
        return std::nullopt;
    // Both formats come from the result kept in shown_, so an export matches the screen and needs
    // no new computation.
    return TExportText{SourceStem(shown_->Tree.Folder, true),
                       json ? TreeJson(shown_->Tree, shown_->Analysis)
                            : TreeCsv(shown_->Tree, shown_->Analysis)};
}

} // namespace kelm
