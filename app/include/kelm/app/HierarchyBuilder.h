// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/documents/EditHistory.h"
#include "kelm/documents/HierarchyDraft.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCloseEvent;
class QFileDialog;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QStringListModel;
class QTableView;
class QTreeWidget;

namespace kelm
{

class TMatrixEditor;
class TUndoButtons;

/// A non-modal window that builds a hierarchy folder for the Hierarchy command: the goal,
/// the criteria and objects with their names, and one matrix per entry, each edited in a
/// matrix editor. An existing hierarchy folder opens into it.
class THierarchyBuilder : public QWidget
{
    Q_OBJECT
public:
    explicit THierarchyBuilder(const TNumberStyle& style, QWidget* parent = nullptr);
    ~THierarchyBuilder() override;

    /// Answers the file dialogs in place of the user when set (nullopt: cancel).
    std::function<std::optional<QString>(QFileDialog& dialog)> DialogAnswer;
    /// Runs the Hierarchy command on the saved folder.
    std::function<void(const QString& folder, bool detailed)> Analyse;
    /// Makes a matrix editor set up like those of the Tools menu.
    std::function<TMatrixEditor*()> CreateEditor;
    /// The error boundary; whether the step reached its end.
    std::function<bool(const std::function<void()>& step)> Guard;
    /// Where the dialogs start for a new hierarchy.
    QString StartFolder;

    const THierarchyDraft& Draft() const { return draft_; }
    QString Folder() const { return folder_; }
    bool IsModified() const { return modified_; }

    /// Opens the hierarchy folder of path (the folder or a file in it). Errors are the
    /// Hierarchy command's; the builder is then unchanged.
    void OpenFolder(const QString& path);
    /// Asks for a file of a hierarchy folder and opens it.
    void ChooseAndOpen();
    bool Save();
    bool SaveAs();
    /// Asks before a count is lowered, naming the criteria (with their matrix files) or the
    /// objects that go; false: the count stays.
    bool ConfirmLowerCount(bool criteria, int count);
    /// Opens the matrix of an entry (0: criteria) in an editor, saving the folder first
    /// when it has none or has unsaved changes. nullptr when nothing was opened.
    TMatrixEditor* EditEntry(int entry);
    void RunAnalysis(bool detailed);
    /// Takes back the last edit, or does again the last one taken back: the goal, names,
    /// counts (a lower count's criteria and objects return with their judgements) and the
    /// criteria tree. The matrix editors it opened close first where the files change.
    void Undo();
    void Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWidgets();
    void Load(const THierarchyDraft& draft, const QString& folder);
    /// Records the user's edit named what (mergeKey: see TEditHistory::Record).
    void Changed(const QString& what, int mergeKey = 0);
    /// Shows the history's current state, after an undo or a redo; false (and the state
    /// left as it was) when an editor that had to close stays open.
    bool ShowState(const QStringList& entriesBefore);
    /// Shows the draft's goal, counts and names in their fields, as no edit of the user's.
    void ShowDraftFields();
    /// Undo (back) or Redo, taken back when ShowState refuses it.
    void Step(bool back);
    void ShowUndo();
    /// Sets a count: a lower one asks first, a higher one takes back what a lower one
    /// dropped since the last save.
    bool ChangeCount(bool criteria, int count);
    /// The question before a save that deletes or replaces files: which ones; false to
    /// write nothing.
    bool ConfirmDeletions(const QString& folder, const QStringList& going,
                          const QStringList& replaced);
    void ShowEntries();
    /// The criteria at every depth in the tree view.
    void ShowCriteriaTree();
    /// Runs a change of the tree's structure, the editors closed first.
    void ChangeTree(const QString& what, const std::function<void()>& change);
    void UpdateCaption();
    void UpdateEditors();
    /// Closes the open editors before the structure changes; false when one stays open.
    bool CloseEditors();
    bool WriteTo(const QString& folder);
    /// Says that parent is not empty and offers a new folder in it by a typed name: that
    /// folder (created when written), or nullopt to write nothing.
    std::optional<QString> AskNewFolder(const QString& parent);
    std::optional<QString> RunDialog(QFileDialog& dialog);
    void ShowMessage(const QString& text);
    bool Guarded(const std::function<void()>& step);

    /// What an edit changes, and an undo brings back: the draft, and the drafts before a
    /// lower count of criteria or objects dropped some (until the next save).
    struct TState {
        THierarchyDraft Draft;
        std::optional<THierarchyDraft> RemovedCriteria;
        std::optional<THierarchyDraft> RemovedObjects;
        bool operator==(const TState&) const = default;
    };
    TState State() const { return {draft_, removedCriteria_, removedObjects_}; }

    TNumberStyle style_;
    THierarchyDraft draft_;
    std::optional<THierarchyDraft> removedCriteria_;
    std::optional<THierarchyDraft> removedObjects_;
    TEditHistory<TState> history_{TState{THierarchyDraft(3, 3), std::nullopt, std::nullopt}};
    TUndoButtons* undoButtons_ = nullptr;
    QString folder_;
    /// The entry names last written to or read from folder_, and the places and sizes of
    /// the entries then.
    QStringList written_;
    std::vector<std::pair<qsizetype, int>> writtenShape_;
    static std::vector<std::pair<qsizetype, int>> Shape(const THierarchyDraft& draft);
    bool modified_ = false;
    bool loading_ = false;
    QMap<int, QPointer<TMatrixEditor>> editors_;

    QLineEdit* goalEdit_ = nullptr;
    QSpinBox* criteriaSpin_ = nullptr;
    QSpinBox* objectsSpin_ = nullptr;
    QStringListModel* criteriaModel_ = nullptr;
    QStringListModel* objectsModel_ = nullptr;
    QTableView* criteriaView_ = nullptr;
    QTableView* objectsView_ = nullptr;
    QListWidget* entriesList_ = nullptr;
    QTreeWidget* criteriaTree_ = nullptr;
};

} // namespace kelm
