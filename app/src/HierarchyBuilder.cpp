// SPDX-License-Identifier: MIT
#include "kelm/app/HierarchyBuilder.h"
#include "kelm/app/MatrixEditor.h"
#include "kelm/app/SaveFolders.h"

#include "kelm/data/NativePath.h"
#include "kelm/reports/Commands.h"

#include "FileDialogs.h"
#include "RuleQuestion.h"
#include "UndoButtons.h"
#include "kelm/app/WindowHabits.h"

#include <QAction>
#include <QCloseEvent>
#include <QColor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelm
{

namespace
{

// Holds a hierarchy of judgement matrices as a draft in memory, lets the user edit it and writes
// it to a folder of files. Signals of the widgets change draft_, then Changed records the state in
// history_ and redraws what depends on it; Undo and Redo run the other way, from a recorded state
// into draft_ and the widgets. loading_ is set while code fills widgets, so that their signals are
// not taken for edits. Matrix editors are kept by entry number, so changes that move or resize
// entries must first get them closed through CloseEditors, which can refuse. written_ and
// writtenShape_ describe the files of folder_, and a save decides from them what to delete and
// what to ask about.
constexpr int MaxCount = TJudgementMatrix::MaxOrder;

// A one-column table over a list of names. The model stays with the caller, which fills it from
// the draft and listens to it for renames.
QTableView* NamesView(QStringListModel* model, const char* name, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->horizontalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    // CurrentChanged is left out, so moving through the names with the arrow keys opens no cell
    // editor.
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    return view;
}

/// Whether two folders are one, by their bytes (an empty path is no folder).
bool SameFolder(const QString& a, const QString& b)
{
    // Differently spelled paths can still be one folder, so SameEntry is asked when the absolute
    // paths differ. The empty test keeps a new hierarchy, whose folder_ is empty, from matching a
    // folder.
    return !a.isEmpty() && !b.isEmpty() && (AbsolutePath(a) == AbsolutePath(b) || SameEntry(a, b));
}

// Joins with a single slash: "/" and "a.cry" give "/a.cry", "/h" and "a.cry" give "/h/a.cry". The
// name may itself hold slashes, as entries in sub-folders do.
QString EntryPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

/// Every file under folder, sub-folders included, as paths relative to it.
QStringList TreeFileNames(const QString& folder, const QString& relative = QString())
{
    QStringList names;
    // relative is either empty or ends in a slash, so prefix + name is a full path. With folder
    // "/h" and relative "1/", the file "a.cry" is looked up as "/h/1/a.cry" and listed as
    // "1/a.cry".
    const QString prefix = folder + QLatin1Char('/') + relative;
    for (const QString& name : ListFolder(prefix)) {
        // A folder adds the files below it but not its own name, so an empty sub-folder leaves no
        // trace in the list.
        if (KindOf(prefix + name) == PathKind::Folder)
            names << TreeFileNames(folder, relative + name + QLatin1Char('/'));
        else
            names << relative + name;
    }
    return names;
}

/// The criterion path of a tree item: its index at each level from the goal's criteria.
std::vector<int> ItemPath(const QTreeWidgetItem* item)
{
    // Climbs from the item to the top level and puts each index in front, so the outermost comes
    // first: the second child of the third criterion gives {2, 1}. A null item gives an empty
    // path.
    std::vector<int> path;
    for (; item; item = item->parent()) {
        const QTreeWidgetItem* parent = item->parent();
        // A top-level item has no parent to ask, so the tree gives its index. Qt's index functions
        // take a non-const pointer but only search for it, hence the casts.
        path.insert(path.begin(), parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(item))
                                         : item->treeWidget()->indexOfTopLevelItem(
                                               const_cast<QTreeWidgetItem*>(item)));
    }
    return path;
}

} // namespace

// Describes each entry by its depth in the folder and the order of its matrix, leaving the name
// out, so a hierarchy with renamed criteria keeps its shape. Entries "a.cry" of order 3 and
// "b/c.cry" of order 2 give {(0, 3), (1, 2)}.
std::vector<std::pair<qsizetype, int>> THierarchyBuilder::Shape(const THierarchyDraft& draft)
{
    std::vector<std::pair<qsizetype, int>> shape;
    for (int entry = 0; entry < draft.EntryCount(); ++entry)
        shape.emplace_back(draft.EntryName(entry).count(QLatin1Char('/')),
                           draft.EntryMatrix(entry).Order());
    return shape;
}

// Qt::Window makes this a window of its own even when it has a parent. The widgets must exist
// before Load, which fills them.
THierarchyBuilder::THierarchyBuilder(const TNumberStyle& style, QWidget* parent)
    : QWidget(parent, Qt::Window), style_(style)
{
    setObjectName(QStringLiteral("HierarchyBuilder"));
    // An accepted close deletes the builder, so closeEvent is the last chance to keep unsaved
    // work.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildWidgets();
    // A new hierarchy starts with three criteria and three objects, no folder and no modification,
    // so closing it untouched asks nothing.
    Load(THierarchyDraft(3, 3), QString());
}

THierarchyBuilder::~THierarchyBuilder() = default;

// Creates and lays out the widgets and connects them last. It puts no data in them; Load does that
// afterwards.
void THierarchyBuilder::BuildWidgets()
{
    goalEdit_ = new QLineEdit(this);
    goalEdit_->setObjectName(QStringLiteral("HierarchyGoalEdit"));
    criteriaSpin_ = new QSpinBox(this);
    criteriaSpin_->setObjectName(QStringLiteral("CriteriaSpin"));
    // A new spin box stands at 0, so the range itself moves the value to 2. No handler is
    // connected yet, so this does not reach the draft. The upper end is the largest order a
    // judgement matrix can have.
    criteriaSpin_->setRange(2, MaxCount);
    objectsSpin_ = new QSpinBox(this);
    objectsSpin_->setObjectName(QStringLiteral("ObjectsSpin"));
    objectsSpin_->setRange(2, MaxCount);

    criteriaModel_ = new QStringListModel(this);
    objectsModel_ = new QStringListModel(this);
    criteriaView_ = NamesView(criteriaModel_, "CriteriaView", this);
    objectsView_ = NamesView(objectsModel_, "ObjectsView", this);

    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("&Цель:"), goalEdit_);

    auto* criteriaBox = new QGroupBox(QStringLiteral("Критерии"), this);
    auto* criteriaForm = new QFormLayout;
    criteriaForm->addRow(QStringLiteral("Число &критериев:"), criteriaSpin_);
    auto* criteriaLayout = new QVBoxLayout(criteriaBox);
    criteriaLayout->addLayout(criteriaForm);
    criteriaLayout->addWidget(criteriaView_);

    // Sub-criteria at any depth: a criterion with them becomes a folder with its own matrix.
    criteriaTree_ = new QTreeWidget(this);
    criteriaTree_->setObjectName(QStringLiteral("CriteriaTree"));
    criteriaTree_->setHeaderHidden(true);
    auto* addSub = new QPushButton(QStringLiteral("Добавить подкр&итерий"), this);
    addSub->setObjectName(QStringLiteral("AddSubCriterionButton"));
    auto* removeCriterion = new QPushButton(QStringLiteral("Уда&лить критерий"), this);
    removeCriterion->setObjectName(QStringLiteral("RemoveCriterionButton"));
    auto* treeBox = new QGroupBox(QStringLiteral("Дерево критериев"), this);
    auto* treeLayout = new QVBoxLayout(treeBox);
    treeLayout->addWidget(criteriaTree_);
    auto* treeButtons = new QHBoxLayout;
    treeButtons->addWidget(addSub);
    treeButtons->addWidget(removeCriterion);
    treeLayout->addLayout(treeButtons);

    auto* objectsBox = new QGroupBox(QStringLiteral("Объекты"), this);
    auto* objectsForm = new QFormLayout;
    objectsForm->addRow(QStringLiteral("Число &объектов:"), objectsSpin_);
    auto* objectsLayout = new QVBoxLayout(objectsBox);
    objectsLayout->addLayout(objectsForm);
    objectsLayout->addWidget(objectsView_);

    entriesList_ = new QListWidget(this);
    entriesList_->setObjectName(QStringLiteral("EntriesList"));
    auto* editButton = new QPushButton(QStringLiteral("&Править матрицу…"), this);
    editButton->setObjectName(QStringLiteral("EditEntryButton"));
    auto* entriesBox = new QGroupBox(QStringLiteral("Матрицы папки"), this);
    auto* entriesLayout = new QVBoxLayout(entriesBox);
    entriesLayout->addWidget(entriesList_);
    entriesLayout->addWidget(editButton, 0, Qt::AlignLeft);

    auto* openButton = new QPushButton(QStringLiteral("Откр&ыть папку…"), this);
    openButton->setObjectName(QStringLiteral("OpenFolderButton"));
    auto* saveButton = new QPushButton(QStringLiteral("&Сохранить"), this);
    saveButton->setObjectName(QStringLiteral("SaveHierarchyButton"));
    auto* saveAsButton = new QPushButton(QStringLiteral("Сохранить &в папку…"), this);
    saveAsButton->setObjectName(QStringLiteral("SaveHierarchyAsButton"));
    auto* analyseButton = new QToolButton(this);
    analyseButton->setObjectName(QStringLiteral("AnalyseHierarchyButton"));
    analyseButton->setText(QStringLiteral("&Анализ"));
    // A click opens the menu at once: the button has no action of its own, and the two entries
    // differ only in the flag they pass to RunAnalysis.
    analyseButton->setPopupMode(QToolButton::InstantPopup);
    auto* analyseMenu = new QMenu(analyseButton);
    QAction* summary = analyseMenu->addAction(QStringLiteral("Summary"));
    summary->setObjectName(QStringLiteral("AnalyseHierarchySummary"));
    QAction* detailed = analyseMenu->addAction(QStringLiteral("Detailed"));
    detailed->setObjectName(QStringLiteral("AnalyseHierarchyDetailed"));
    analyseButton->setMenu(analyseMenu);
    auto* closeButton = new QPushButton(QStringLiteral("&Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));

    undoButtons_ = new TUndoButtons(
        *this, [this] { Undo(); }, [this] { Redo(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(undoButtons_->UndoButton());
    buttons->addWidget(undoButtons_->RedoButton());
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* button :
         {static_cast<QWidget*>(openButton), static_cast<QWidget*>(saveButton),
          static_cast<QWidget*>(saveAsButton), static_cast<QWidget*>(analyseButton)})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto* body = new QHBoxLayout;
    body->addWidget(criteriaBox);
    body->addWidget(treeBox);
    body->addWidget(objectsBox);
    // The list of entries alone has a stretch factor, so it takes the width left over when the
    // window grows.
    body->addWidget(entriesBox, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    WheelOnlyWithFocus(*criteriaSpin_);
    WheelOnlyWithFocus(*objectsSpin_);
    LeaveTablesByTab(*this);
    AddFileShortcuts(
        *this, [this] { Save(); }, [this] { SaveAs(); });
    FitAndRemember(*this, QStringLiteral("HierarchyBuilder/size"), QSize(900, 520));

    // textEdited comes from the user's typing and not from setText, so filling the field from the
    // draft does not come back here as an edit.
    connect(goalEdit_, &QLineEdit::textEdited, this, [this](const QString& goal) {
        draft_.SetGoal(goal);
        // Typing the goal letter by letter is one edit.
        Changed(QStringLiteral("цель"), 1);
    });
    // One handler for both counts. The spin box is captured as well, because a refused change has
    // to be put back into it.
    const auto counted = [this](QSpinBox* spin, bool criteria) {
        connect(spin, &QSpinBox::valueChanged, this, [this, spin, criteria](int count) {
            if (loading_)
                return;
            // The spin box already shows the new number here; the draft still has the old one
            // until ChangeCount agrees.
            const int old = criteria ? draft_.CriteriaCount() : draft_.ObjectCount();
            if (count == old)
                return;
            // The question or an open editor refused the change, so the spin box returns to the
            // draft's number. setValue signals again, and loading_ keeps that from being handled
            // as another change.
            if (!ChangeCount(criteria, count)) {
                loading_ = true;
                spin->setValue(old);
                loading_ = false;
                return;
            }
            // The text names the step for undo, for example "число критериев 3 → 5".
            Changed((criteria ? QStringLiteral("число критериев %1 → %2")
                              : QStringLiteral("число объектов %1 → %2"))
                        .arg(old)
                        .arg(count));
        });
    };
    counted(criteriaSpin_, true);
    counted(objectsSpin_, false);
    // A name holds no line break: one typed into it becomes a blank.
    const auto renamed = [this](QAbstractItemModel* model, bool criteria) {
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this, criteria](const QModelIndex& first) {
                    if (loading_)
                        return;
                    QString name = first.data().toString();
                    name.replace(QLatin1Char('\n'), QLatin1Char(' '))
                        .replace(QLatin1Char('\r'), QLatin1Char(' '));
                    if (criteria) {
                        draft_.RenameCriterion(first.row(), name);
                        // The goal's criteria appear both in this list and in the tree, so the
                        // tree is redrawn to match. Objects are not in the tree.
                        ShowCriteriaTree();
                    } else {
                        draft_.RenameObject(first.row(), name);
                    }
                    Changed((criteria ? QStringLiteral("название критерия «%1»")
                                      : QStringLiteral("название объекта «%1»"))
                                .arg(name));
                });
    };
    renamed(criteriaModel_, true);
    renamed(objectsModel_, false);
    // The path is worked out inside the change, which ChangeTree runs before it rebuilds the tree,
    // so the item still exists. If an editor refuses to close, the change does not run at all.
    connect(addSub, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = criteriaTree_->currentItem())
            ChangeTree(QStringLiteral("новый подкритерий"),
                       [&] { draft_.AddSubCriterion(ItemPath(item)); });
    });
    connect(removeCriterion, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = criteriaTree_->currentItem())
            ChangeTree(QStringLiteral("удаление критерия"),
                       [&] { draft_.RemoveCriterion(ItemPath(item)); });
    });
    connect(criteriaTree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        // ShowCriteriaTree sets texts and flags on the items it adds; without this test each of
        // them would count as a rename.
        if (loading_)
            return;
        QString name = item->text(0);
        name.replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '));
        const std::vector<int> path = ItemPath(item);
        draft_.RenameCriterion(path, name);
        // A path of one index is a criterion directly under the goal, which the list of criteria
        // shows too. A deeper one, such as {2, 1}, appears only in the tree.
        if (path.size() == 1) {
            loading_ = true;
            criteriaModel_->setStringList(draft_.Criteria());
            loading_ = false;
        }
        Changed(QStringLiteral("название критерия «%1»").arg(name));
    });
    // The current row is -1 when no entry is chosen, and the click then does nothing.
    connect(editButton, &QPushButton::clicked, this, [this] {
        if (entriesList_->currentRow() >= 0)
            EditEntry(entriesList_->currentRow());
    });
    connect(entriesList_, &QListWidget::itemActivated, this,
            [this] { EditEntry(entriesList_->currentRow()); });
    connect(openButton, &QPushButton::clicked, this, &THierarchyBuilder::ChooseAndOpen);
    connect(saveButton, &QPushButton::clicked, this, &THierarchyBuilder::Save);
    connect(saveAsButton, &QPushButton::clicked, this, &THierarchyBuilder::SaveAs);
    connect(summary, &QAction::triggered, this, [this] { RunAnalysis(false); });
    connect(detailed, &QAction::triggered, this, [this] { RunAnalysis(true); });
    // Closing goes through closeEvent, so this button asks about unsaved changes just as the
    // window's own close control does.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// Replaces the whole hierarchy and forgets its undo steps. The draft and folder are set first,
// because the functions that show them read these fields. Callers with editors open must have
// closed them before.
void THierarchyBuilder::Load(const THierarchyDraft& draft, const QString& folder)
{
    draft_ = draft;
    folder_ = folder;
    // A hierarchy without a folder has no files yet. For one that was read this is a first value,
    // which OpenFolder replaces with the names really found on disk.
    written_ = folder.isEmpty() ? QStringList() : draft_.EntryNames();
    modified_ = false;
    ShowDraftFields();
    removedCriteria_.reset();
    removedObjects_.reset();
    // The first state is taken after the dropped criteria and objects are cleared, so undoing back
    // to it cannot bring back those of the previous hierarchy.
    history_.Reset(State());
    // The starting point from which WriteTo tells a mere renaming from entries that came or went.
    writtenShape_ = Shape(draft_);
    ShowUndo();
    ShowCriteriaTree();
    ShowEntries();
    UpdateCaption();
}

// Rebuilds the tree from the draft and keeps the same place selected. The place is remembered as a
// path, since clear() deletes the items themselves.
void THierarchyBuilder::ShowCriteriaTree()
{
    // The function may be called while loading_ is already set, so the former value is put back at
    // the end instead of false.
    const bool wasLoading = loading_;
    loading_ = true;
    const std::vector<int> current =
        criteriaTree_->currentItem() ? ItemPath(criteriaTree_->currentItem()) : std::vector<int>();
    criteriaTree_->clear();
    QTreeWidgetItem* select = nullptr;
    // A std::function, because the lambda calls itself for the sub-criteria.
    const std::function<void(const std::vector<int>&, QTreeWidgetItem*)> add =
        [&](const std::vector<int>& at, QTreeWidgetItem* parent) {
            const QStringList names = draft_.CriteriaAt(at);
            for (int k = 0; k < names.size(); ++k) {
                auto* item =
                    parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(criteriaTree_);
                item->setText(0, names[k]);
                item->setFlags(item->flags() | Qt::ItemIsEditable);
                std::vector<int> path = at;
                path.push_back(k);
                // A path here has at least one index, so the empty path that stands for no former
                // selection matches nothing.
                if (path == current)
                    select = item;
                if (draft_.HasSubCriteria(path))
                    add(path, item);
            }
        };
    add({}, nullptr);
    criteriaTree_->expandAll();
    // Where the former place no longer exists, such as {3} after the fourth criterion was removed,
    // the first criterion is selected.
    criteriaTree_->setCurrentItem(select ? select : criteriaTree_->topLevelItem(0));
    loading_ = wasLoading;
}

// Common course of adding and removing criteria in the tree: close the editors, change the draft,
// refresh the widgets, record the step. If an editor stays open, nothing is changed or recorded.
void THierarchyBuilder::ChangeTree(const QString& what, const std::function<void()>& change)
{
    // Open editors hold the entries' numbers, which the change moves.
    if (!CloseEditors())
        return;
    change();
    // Criteria dropped by a count were at places the change may have moved.
    removedCriteria_.reset();
    // The draft kept for dropped objects is a whole hierarchy with the tree as it was before the
    // change, so it goes too.
    removedObjects_.reset();
    // The number of criteria under the goal may have changed. Without loading_, setting the spin
    // box would start a change of count, with its question, for a change already made.
    loading_ = true;
    criteriaSpin_->setValue(draft_.CriteriaCount());
    criteriaModel_->setStringList(draft_.Criteria());
    loading_ = false;
    ShowCriteriaTree();
    // This must follow the reset of loading_, as Changed returns at once while it is set.
    Changed(what);
}

// Takes the folder itself or a file in it. The hierarchy is read before anything is closed or
// replaced, so a failure in reading leaves the present one as it was.
void THierarchyBuilder::OpenFolder(const QString& path)
{
    THierarchyDraft draft = THierarchyDraft::ReadFolder(path, style_);
    // The folder is kept without a trailing slash, except for the root: "/h/" becomes "/h", "/"
    // stays, and for "/h/a.cry" the parent is taken.
    const QString absolute = AbsolutePath(path);
    const QString folder =
        KindOf(absolute) == PathKind::Folder
            ? (absolute.size() > 1 && absolute.endsWith(QLatin1Char('/')) ? absolute.chopped(1)
                                                                          : absolute)
            : ParentOf(absolute);
    if (!CloseEditors())
        return;
    Load(draft, folder);
    // The files keep the names they had until the next save writes the builder's names.
    written_ = TreeFileNames(folder);
}

// The dialog picks a file, from which OpenFolder finds the folder. It starts in the folder of the
// present hierarchy, or in StartFolder for a new one.
void THierarchyBuilder::ChooseAndOpen()
{
    TFileDialog dialog(this, QStringLiteral("Открыть папку иерархии: любой файл папки"));
    dialog.setObjectName(QStringLiteral("HierarchyOpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("CRY Files (*.cry)"));
    PresetDialog(dialog, folder_.isEmpty() ? StartFolder : folder_);
    const std::optional<QString> chosen = RunDialog(dialog);
    if (!chosen)
        return;
    // Reading runs under Guarded, so an error in a file ends in a false result there and not in an
    // exception leaving this slot.
    Guarded([&] { OpenFolder(*chosen); });
}

// Names what a lower count would drop and asks. Items go from the end: from five down to three,
// those with indices 3 and 4 are listed.
bool THierarchyBuilder::ConfirmLowerCount(bool criteria, int count)
{
    const QStringList& names = criteria ? draft_.Criteria() : draft_.Objects();
    QStringList going;
    for (int k = count; k < names.size(); ++k) {
        QString item = QStringLiteral("«%1»").arg(names[k]);
        // A criterion takes its matrix file (entry k + 1, after the criteria matrix) along.
        if (criteria && k + 1 < draft_.EntryCount())
            item += QStringLiteral(" с матрицей %1").arg(draft_.EntryName(k + 1));
        going << item;
    }
    // The names are inserted by the last arg call, so a name that holds "%1" is not taken for a
    // placeholder.
    QMessageBox box(QMessageBox::Question,
                    criteria ? QStringLiteral("Число критериев") : QStringLiteral("Число объектов"),
                    QStringLiteral("Уменьшить число %1 до %2? Уйдут %3 и их суждения; при "
                                   "записи в папку их файлы удаляются. Пока иерархия не "
                                   "записана, они вернутся, если число снова увеличить.")
                        .arg(criteria ? QStringLiteral("критериев") : QStringLiteral("объектов"))
                        .arg(count)
                        .arg(going.join(QStringLiteral(", "))),
                    QMessageBox::Yes | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("LowerCountBox"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Уменьшить"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    // Closing the box with Escape counts as Cancel, so the count stays.
    return box.exec() == QMessageBox::Yes;
}

// Changes the draft's count and refills the names. It returns false, with the count unchanged,
// when the user or an open editor refuses; recording the step is left to the caller.
bool THierarchyBuilder::ChangeCount(bool criteria, int count)
{
    const int old = criteria ? draft_.CriteriaCount() : draft_.ObjectCount();
    // Open editors hold matrices of the old shape; a lower count asks first.
    if ((count < old && !ConfirmLowerCount(criteria, count)) || !CloseEditors())
        return false;
    // A reference, so the code below serves criteria and objects alike and assigns to the right
    // member.
    std::optional<THierarchyDraft>& removed = criteria ? removedCriteria_ : removedObjects_;
    const auto countOf = [criteria](const THierarchyDraft& draft) {
        return criteria ? draft.CriteriaCount() : draft.ObjectCount();
    };
    const auto restore = [criteria](THierarchyDraft& draft, int to,
                                    const THierarchyDraft& earlier) {
        if (criteria)
            draft.RestoreCriteria(to, earlier);
        else
            draft.RestoreObjects(to, earlier);
    };
    if (count < old) {
        // Kept: the draft as it is, with what went by earlier lowerings beyond it.
        THierarchyDraft kept = draft_;
        // Lowering 5 to 4 keeps a draft of 5. Lowering 4 to 3 then takes the draft of 4, with its
        // edits since, and restores it to 5 from the earlier one. A later raise to 5 finds both
        // dropped items.
        if (removed && countOf(*removed) > old)
            restore(kept, countOf(*removed), *removed);
        // The full draft is stored before the count is lowered below; the other way round, the
        // dropped judgements would already be gone.
        removed = std::move(kept);
        if (criteria)
            draft_.SetCriteriaCount(count);
        else
            draft_.SetObjectCount(count);
    } else if (removed) {
        // The kept draft is not cleared after a raise, so going from 3 to 4 still leaves the fifth
        // item to be restored by the next raise.
        restore(draft_, count, *removed);
    } else if (criteria) {
        draft_.SetCriteriaCount(count);
    } else {
        draft_.SetObjectCount(count);
    }
    loading_ = true;
    if (criteria) {
        criteriaModel_->setStringList(draft_.Criteria());
    } else {
        objectsModel_->setStringList(draft_.Objects());
    }
    loading_ = false;
    if (criteria)
        ShowCriteriaTree();
    return true;
}

// The common end of an edit, to be called once the draft already has its new value, since that is
// what State() records. What the window shows is then redrawn from the draft.
void THierarchyBuilder::Changed(const QString& what, int mergeKey)
{
    if (loading_)
        return;
    history_.Record(what, State(), mergeKey);
    // The history is asked instead of simply setting true, so the mark follows the same rule here
    // as after an undo.
    modified_ = !history_.IsSaved();
    ShowUndo();
    ShowEntries();
    UpdateCaption();
    // Names changed in the builder are also shown in the matrix editors left open.
    UpdateEditors();
}

void THierarchyBuilder::ShowUndo()
{
    undoButtons_->Show(history_.UndoText(), history_.RedoText());
}

void THierarchyBuilder::Undo()
{
    Step(true);
}

void THierarchyBuilder::Redo()
{
    Step(false);
}

// Moves one step in the history and shows the state reached. With no step in that direction it
// does nothing.
void THierarchyBuilder::Step(bool back)
{
    if (back ? !history_.CanUndo() : !history_.CanRedo())
        return;
    // Taken before the move, because ShowState compares the state reached with the entries that
    // were shown.
    const QStringList entries = draft_.EntryNames();
    back ? history_.Undo() : history_.Redo();
    // An editor that kept its window keeps the state too: the step is taken back.
    if (!ShowState(entries))
        back ? history_.Redo() : history_.Undo();
}

// Brings the history's current state into the draft and the widgets. On false neither has been
// touched, and the caller has to move the history back.
bool THierarchyBuilder::ShowState(const QStringList& entriesBefore)
{
    const TState& state = history_.Current();
    // Open editors hold entries by number and shape: they stay only while both stay.
    bool sameShape = state.Draft.EntryNames().size() == entriesBefore.size() &&
                     state.Draft.ObjectCount() == draft_.ObjectCount();
    // The loop runs only when the numbers of entries agree, so each index exists in both drafts.
    // It stops at the first matrix of a different order.
    for (int entry = 0; sameShape && entry < draft_.EntryCount(); ++entry)
        sameShape = state.Draft.EntryMatrix(entry).Order() == draft_.EntryMatrix(entry).Order();
    // Undoing a rename leaves the shape alone, so the editors stay open and get the names through
    // UpdateEditors. Undoing a change of count has to close them.
    if (!sameShape && !CloseEditors())
        return false;
    draft_ = state.Draft;
    // Dropped criteria and objects belong to the state: raising the count after an undo restores
    // what was kept at that moment, not what was dropped later.
    removedCriteria_ = state.RemovedCriteria;
    removedObjects_ = state.RemovedObjects;
    ShowDraftFields();
    modified_ = !history_.IsSaved();
    ShowCriteriaTree();
    ShowEntries();
    ShowUndo();
    UpdateCaption();
    UpdateEditors();
    return true;
}

// Setting the spin boxes signals as a user's change would, hence loading_. Unlike
// ShowCriteriaTree, this leaves loading_ false whatever it was before.
void THierarchyBuilder::ShowDraftFields()
{
    loading_ = true;
    goalEdit_->setText(draft_.Goal());
    criteriaSpin_->setValue(draft_.CriteriaCount());
    objectsSpin_->setValue(draft_.ObjectCount());
    criteriaModel_->setStringList(draft_.Criteria());
    objectsModel_->setStringList(draft_.Objects());
    loading_ = false;
}

void THierarchyBuilder::ShowEntries()
{
    // The row is kept by number across the rebuild, since clear() deletes the items and the
    // selection with them.
    const int current = entriesList_->currentRow();
    entriesList_->clear();
    for (int entry = 0; entry < draft_.EntryCount(); ++entry) {
        auto* item = new QListWidgetItem(draft_.EntryName(entry) + QStringLiteral(": ") +
                                         draft_.EntryRole(entry));
        // A matrix judged equal throughout is most likely one nobody has filled in yet.
        if (draft_.EntryUntouched(entry)) {
            item->setText(item->text() + QStringLiteral(" (не заполнена)"));
            item->setToolTip(QStringLiteral("Все суждения этой матрицы пока равны 1: её ещё "
                                            "не заполняли."));
            item->setForeground(QColor(140, 90, 0));
        }
        entriesList_->addItem(item);
    }
    // With five entries a former row 7 becomes 4, and -1, no selection, becomes 0. std::clamp
    // needs its upper end not below 0, so the draft must have at least one entry, which the
    // criteria matrix provides.
    entriesList_->setCurrentRow(std::clamp(current, 0, draft_.EntryCount() - 1));
}

void THierarchyBuilder::UpdateCaption()
{
    const QString name = folder_.isEmpty() ? QStringLiteral("Новая иерархия")
                                           : DisplayPath(QFileInfo(folder_).fileName());
    // Qt replaces "[*]" with its mark of unsaved changes while the window is set as modified, and
    // with nothing otherwise.
    setWindowTitle(name + QStringLiteral("[*] - KELM.AHP - Иерархия"));
    setWindowModified(modified_);
}

// Passes on the goal and names only, not the judgements, which the editor hands back through its
// Saved signal.
void THierarchyBuilder::UpdateEditors()
{
    for (auto it = editors_.cbegin(); it != editors_.cend(); ++it) {
        if (!it.value())
            continue;
        const TJudgementMatrix matrix = draft_.EntryMatrix(it.key());
        it.value()->SetNames(matrix.Goal(), matrix.Names());
    }
}

// Asks each visible editor to close, and an editor may refuse. The first refusal ends the loop:
// editors before it are already closed, but the map is kept. Callers must then give up their
// change, as the entry numbers are still in use.
bool THierarchyBuilder::CloseEditors()
{
    for (auto it = editors_.begin(); it != editors_.end(); ++it) {
        if (it.value() && it.value()->isVisible() && !it.value()->close())
            return false;
    }
    editors_.clear();
    return true;
}

// Without a folder there is nowhere to write, so the user is asked for one. The result is false if
// the user cancels or the write fails.
bool THierarchyBuilder::Save()
{
    if (folder_.isEmpty())
        return SaveAs();
    return WriteTo(folder_);
}

// Asks for a folder and writes there if it is missing, empty or holds nothing but this hierarchy's
// own files; otherwise it offers a new folder inside the chosen one.
bool THierarchyBuilder::SaveAs()
{
    TFileDialog dialog(this, QStringLiteral("Папка для файлов иерархии"));
    dialog.setObjectName(QStringLiteral("HierarchyFolderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    PresetDialog(dialog,
                 folder_.isEmpty() ? ProposedFolder(TSaveKind::Hierarchy) : ParentOf(folder_));
    const std::optional<QString> chosen = RunDialog(dialog);
    if (!chosen)
        return false;
    // The command reads every entry of the folder: it must hold this hierarchy alone. A
    // folder that cannot be listed might hold anything: its error is told, nothing written.
    const QString folder = AbsolutePath(*chosen);
    QStringList present;
    // A folder that does not exist yet is not listed: it holds nothing, and the empty list lets it
    // pass the check below.
    if (KindOf(folder) != PathKind::Missing && !Guarded([&] { present = ListFolder(folder); }))
        return false;
    const bool same = SameFolder(folder, folder_);
    for (const QString& entry : present) {
        // ListFolder gives the top level, while written_ holds whole relative paths. The entry "1"
        // is therefore ours when "1/a.cry" was written, being the folder on the way to that file.
        const bool ours =
            written_.contains(entry) ||
            std::any_of(written_.cbegin(), written_.cend(), [&entry](const QString& name) {
                return name.startsWith(entry + QLatin1Char('/'));
            });
        // One foreign entry is enough. In a folder other than the present one, even files with the
        // same names count as foreign.
        if (!(same && ours)) {
            const std::optional<QString> created = AskNewFolder(folder);
            return created && WriteTo(*created);
        }
    }
    return WriteTo(folder);
}

// Explains why the folder will not do and asks for the name of a new one in it. It returns only
// the path and creates nothing itself; no value means that the user gave up or that the name
// cannot be used.
std::optional<QString> THierarchyBuilder::AskNewFolder(const QString& parent)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Иерархия не записана"),
                    QStringLiteral("Папка %1 не пуста. Команда Hierarchy читает все файлы "
                                   "папки, поэтому иерархии нужна своя папка: выберите "
                                   "пустую или создайте новую.")
                        .arg(DisplayPath(parent)),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("BuilderMessageBox"));
    // Plain text, so that a folder name that looks like markup is shown as it is.
    box.setTextFormat(Qt::PlainText);
    QPushButton* create =
        box.addButton(QStringLiteral("&Создать в ней папку…"), QMessageBox::AcceptRole);
    create->setObjectName(QStringLiteral("CreateFolderButton"));
    box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() != create)
        return std::nullopt;

    // The name proposed is the goal's, as a file name can hold it.
    QString proposed = draft_.Goal();
    // A goal "A/B" is proposed as "A_B". The slash would otherwise mean a sub-folder.
    proposed.replace(QLatin1Char('/'), QLatin1Char('_'))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    proposed = proposed.trimmed().left(100);
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("NewFolderDialog"));
    ask.setWindowTitle(QStringLiteral("Новая папка для иерархии"));
    ask.setLabelText(QStringLiteral("Имя новой папки в %1:").arg(DisplayPath(parent)));
    ask.setTextValue(proposed.isEmpty() ? QStringLiteral("Иерархия") : proposed);
    ask.setOkButtonText(QStringLiteral("Создать"));
    ask.setCancelButtonText(QStringLiteral("Отмена"));
    if (ask.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString name = ask.textValue().trimmed();
    // "." and ".." would lead to the parent folder or above it, and a slash to some other level,
    // so none of them names a new folder here.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/'))) {
        ShowMessage(QStringLiteral("«%1» - не имя папки: в нём не может быть «/», и оно не может "
                                   "быть пустым, «.» или «..».")
                        .arg(name));
        return std::nullopt;
    }
    const QString folder = EntryPath(parent, name);
    // An empty folder of that name will do; anything else there is not the builder's.
    bool empty = KindOf(folder) == PathKind::Missing;
    // An existing folder has to be listed to know whether it is empty; if that fails, it is not
    // used.
    if (KindOf(folder) == PathKind::Folder) {
        QStringList present;
        if (!Guarded([&] { present = ListFolder(folder); }))
            return std::nullopt;
        empty = present.isEmpty();
    }
    if (!empty) {
        ShowMessage(QStringLiteral("%1 уже есть, и это не пустая папка: выберите другое имя.")
                        .arg(DisplayPath(folder)));
        return std::nullopt;
    }
    return folder;
}

// Writes the draft in four steps: settle cells that break the rules, work out which files go or
// are replaced, ask, write. folder_, written_ and the saved mark change only after the write has
// succeeded, so a false result leaves the hierarchy unsaved as it was.
bool THierarchyBuilder::WriteTo(const QString& folder)
{
    // As in the editor: cells of an opened folder that break the reciprocal rules are
    // normalised or written as their files had them, as the user chooses.
    const std::vector<int> breaking = draft_.EntriesBreakingRules();
    if (!breaking.empty()) {
        QStringList files;
        for (const int entry : breaking)
            files << draft_.EntryName(entry);
        const TRuleAnswer answer =
            AskAboutRuleBreaks(this, QStringLiteral("Запись иерархии"),
                               QStringLiteral("в файлах ") + files.join(QStringLiteral(", ")),
                               draft_.CanWriteAsInFiles());
        if (answer == TRuleAnswer::Cancel)
            return false;
        // Normalising is an edit with an undo step of its own, and it stays in the draft even if
        // the user cancels at the next question. The remaining answer goes on without changing the
        // draft.
        if (answer == TRuleAnswer::Normalise) {
            draft_.Normalise();
            Changed(QStringLiteral("приведение к обратно-симметричной форме"));
        }
    }
    // The save deletes the files it wrote or read that are no entries any more, and replaces
    // the entries' files; it asks first where that is more than its own files anew, and
    // touches no file it did not name.
    const QStringList previous = SameFolder(folder, folder_) ? written_ : QStringList();
    const QStringList entries = draft_.EntryNames();
    QStringList going;
    QStringList replaced;
    // With "a.cry" and "b.cry" written before and "a.cry" and "c.cry" as entries now, "b.cry"
    // goes, and "c.cry" counts as replaced if a file of that name is there. Names no longer on
    // disk are left out.
    for (const QString& name : previous)
        if (!entries.contains(name) && KindOf(EntryPath(folder, name)) != PathKind::Missing)
            going << name;
    // Entries of the same places and sizes as those written are the same matrices renamed:
    // their files move, and nothing is lost.
    const bool renamedOnly =
        Shape(draft_) == writtenShape_ && !previous.isEmpty() && previous.size() == entries.size();
    for (const QString& name : entries)
        if (!previous.contains(name) && KindOf(EntryPath(folder, name)) != PathKind::Missing)
            replaced << name;
    // For a mere renaming the question leaves out the old names, though the write still receives
    // them to delete. Files that would be replaced are asked about in either case.
    if (!ConfirmDeletions(folder, renamedOnly ? QStringList() : going, replaced))
        return false;
    // The write can fail in two ways: with an error, which Guarded reports as false, or with a
    // refusal that carries its own message.
    std::optional<TSaveRefusal> refusal;
    if (!Guarded([&] { refusal = draft_.WriteFolder(folder, style_, going); }))
        return false;
    if (refusal) {
        ShowMessage(refusal->Message);
        return false;
    }
    // From here the folder holds this draft, so the record of written files and their shape starts
    // anew from it.
    folder_ = folder;
    written_ = draft_.EntryNames();
    writtenShape_ = Shape(draft_);
    modified_ = false;
    // What lower counts dropped is gone with the save, in every state an undo may bring.
    removedCriteria_.reset();
    removedObjects_.reset();
    history_.ForEachState([](TState& state) {
        state.RemovedCriteria.reset();
        state.RemovedObjects.reset();
    });
    history_.MarkSaved();
    ShowUndo();
    RememberSaved(TSaveKind::Hierarchy, folder_);
    UpdateCaption();
    // Renamed entries moved with their criteria.
    for (auto it = editors_.cbegin(); it != editors_.cend(); ++it) {
        // An editor left open on a renamed entry must follow to the new file, or its next save
        // would go to the old name.
        if (it.value())
            it.value()->SetFilePath(EntryPath(folder_, draft_.EntryName(it.key())));
    }
    return true;
}

// Lists the files a save would delete or replace and asks. When there are none it agrees without a
// question, so an ordinary repeated save is silent.
bool THierarchyBuilder::ConfirmDeletions(const QString& folder, const QStringList& going,
                                         const QStringList& replaced)
{
    if (going.isEmpty() && replaced.isEmpty())
        return true;
    QString text = QStringLiteral("Записать иерархию в папку %1?").arg(DisplayPath(folder));
    const auto list = [](const QStringList& names) {
        QString lines;
        for (const QString& name : names)
            lines += QStringLiteral("\n    ") + DisplayPath(name);
        return lines;
    };
    if (!going.isEmpty())
        text +=
            QStringLiteral("\n\nБудут удалены файлы, которых в иерархии больше нет:") + list(going);
    if (!replaced.isEmpty())
        text += QStringLiteral("\n\nБудут заменены файлы, которые построитель не записывал и "
                               "не открывал:") +
                list(replaced);
    text += QStringLiteral("\n\nДругие файлы папки останутся как есть.");
    QMessageBox box(QMessageBox::Question, QStringLiteral("Запись иерархии"), text,
                    QMessageBox::Yes | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("SaveDeletesBox"));
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Записать"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    // Cancel is the default, so pressing Enter without reading deletes nothing.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

// Opens the matrix of an entry in an editor, or raises the one already open for it. Null means a
// number out of range, no CreateEditor set, or a save that did not take place.
TMatrixEditor* THierarchyBuilder::EditEntry(int entry)
{
    if (entry < 0 || entry >= draft_.EntryCount() || !CreateEditor)
        return nullptr;
    // The editor is given the path of the entry's file, so the file must exist and match the draft
    // first. Cancelling that save cancels the editing too.
    if ((folder_.isEmpty() || modified_) && !Save())
        return nullptr;
    // value() gives null for a number not in the map, so a second editor for the same entry is not
    // made while one is there.
    if (TMatrixEditor* open = editors_.value(entry)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    TMatrixEditor* editor = CreateEditor();
    editor->LockStructure(true);
    editor->SetMatrix(draft_.EntryMatrix(entry), EntryPath(folder_, draft_.EntryName(entry)));
    // Capturing the entry's number is sound because changes that renumber entries close the
    // editors first. With the builder as context, the connection ends when the builder is
    // destroyed.
    connect(editor, &TMatrixEditor::Saved, this, [this, entry, editor] {
        // The file holds these judgements now: no undo of the builder brings the old back.
        const QString name = draft_.EntryName(entry);
        // modified_ is not touched: the file and the draft have both received these judgements.
        draft_.SetJudgements(entry, editor->Matrix());
        // Only states with the same name and order at this number take the judgements. In another
        // state the number may stand for a different criterion's matrix, which must keep its own.
        history_.ForEachState([&](TState& state) {
            if (entry < state.Draft.EntryCount() && state.Draft.EntryName(entry) == name &&
                state.Draft.EntryMatrix(entry).Order() == editor->Matrix().Order())
                state.Draft.SetJudgements(entry, editor->Matrix());
        });
    });
    editors_.insert(entry, editor);
    editor->show();
    return editor;
}

// The analysis is given a folder and not the draft, so unsaved changes are written first; if that
// save is cancelled or fails, no analysis starts.
void THierarchyBuilder::RunAnalysis(bool detailed)
{
    if ((folder_.isEmpty() || modified_) && !Save())
        return;
    if (Analyse)
        Analyse(folder_, detailed);
}

// Where DialogAnswer is set it answers in place of the dialog shown to the user. No value means
// that nothing was chosen.
std::optional<QString> THierarchyBuilder::RunDialog(QFileDialog& dialog)
{
    if (DialogAnswer)
        return DialogAnswer(dialog);
    return RunFileDialog(dialog);
}

void THierarchyBuilder::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Иерархия не записана"), text,
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("BuilderMessageBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Runs a step that may fail and tells whether it succeeded. A Guard, if set, takes over the whole
// task; otherwise RunCommand turns a failure into text, which is shown here. Callers must stop on
// false.
bool THierarchyBuilder::Guarded(const std::function<void()>& step)
{
    if (Guard)
        return Guard(step);
    if (const std::optional<QString> error = RunCommand(step)) {
        ShowMessage(*error);
        return false;
    }
    return true;
}

// An unmodified hierarchy closes without a question. Otherwise the user may save, discard or stay.
void THierarchyBuilder::closeEvent(QCloseEvent* event)
{
    if (!modified_) {
        event->accept();
        return;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Несохранённые изменения"),
                    folder_.isEmpty() ? QStringLiteral("Сохранить новую иерархию?")
                                      : QStringLiteral("Сохранить изменения иерархии в папке «%1»?")
                                            .arg(DisplayPath(QFileInfo(folder_).fileName())),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("UnsavedChangesBox"));
    box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    const int answer = box.exec();
    // Save is called only for that answer, and its false result, from a cancelled dialog or a
    // failed write, keeps the window open with the changes in it.
    if (answer == QMessageBox::Discard || (answer == QMessageBox::Save && Save()))
        event->accept();
    else
        event->ignore();
}

} // namespace kelm
