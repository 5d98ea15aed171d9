// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/documents/HierarchyDraft.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWidgets();
    void Load(const THierarchyDraft& draft, const QString& folder);
    void Changed();
    void ShowEntries();
    /// The criteria at every depth in the tree view.
    void ShowCriteriaTree();
    /// Runs a change of the tree's structure, the editors closed first.
    void ChangeTree(const std::function<void()>& change);
    void UpdateCaption();
    void UpdateEditors();
    /// Closes the open editors before the structure changes; false when one stays open.
    bool CloseEditors();
    bool WriteTo(const QString& folder);
    std::optional<QString> RunDialog(QFileDialog& dialog);
    void ShowMessage(const QString& text);
    bool Guarded(const std::function<void()>& step);

    TNumberStyle style_;
    THierarchyDraft draft_;
    QString folder_;
    /// The entry names last written to or read from folder_.
    QStringList written_;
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
