// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/app/LiveFigures.h"
#include "kelm/documents/EditHistory.h"
#include "kelm/documents/JudgementMatrix.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCloseEvent;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace kelm
{

class TItemNamesModel;
class TJudgementGridModel;
class TLivePrioritiesModel;
class TQuestionnaire;
class TVerbalEntry;
class TUndoButtons;

/// A non-modal window that edits one matrix file: order, goal, names and the judgement
/// grid, with the priorities and consistency figures recomputed on every change.
class TMatrixEditor : public QWidget
{
    Q_OBJECT
public:
    /// A new matrix of order 3, judged equal throughout.
    explicit TMatrixEditor(const TNumberStyle& style, QWidget* parent = nullptr);
    ~TMatrixEditor() override;

    /// Loads a matrix file (read and completed with the editor's separator). An order above
    /// the largest editable one opens read-only. Errors are the reader's; the editor is
    /// then unchanged.
    void OpenFile(const QString& path);
    /// Replaces what the editor holds with matrix, as if opened from path (empty: new).
    void SetMatrix(const TJudgementMatrix& matrix, const QString& path);

    /// The order, the goal and the names are set by someone else (the hierarchy builder).
    void LockStructure(bool locked);
    /// The file that Save writes from now on, as when the file was renamed elsewhere.
    void SetFilePath(const QString& path);
    /// Replaces the goal and the names, as a rename elsewhere does; not an edit of the user's.
    void SetNames(const QString& goal, const QStringList& names);

    /// Answers the save dialog in place of the user when set (nullopt: cancel).
    std::function<std::optional<QString>(QFileDialog& dialog)> DialogAnswer;
    /// Runs the Matrix command on the saved file (detailed: the Detailed level).
    std::function<void(const QString& path, bool detailed)> Analyse;
    /// Where Save as starts for a new matrix.
    QString StartFolder;

    const TJudgementMatrix& Matrix() const { return matrix_; }
    const TLiveFigures& Figures() const { return figures_; }
    QString FilePath() const { return path_; }
    bool IsModified() const { return modified_; }
    bool IsReadOnly() const { return readOnly_; }

    /// Writes the file (Save as when it has none). False when nothing was written.
    bool Save();
    bool SaveAs();
    /// Sets the judgement at (row, column) from its text, as typing it on that cell does:
    /// below the diagonal it sets the upper partner reversed, and an empty text or "?"
    /// leaves the pair missing. One edit of the undo history; the reason when the text is
    /// refused, and nothing changes then.
    std::optional<QString> EnterJudgement(int row, int column, const QString& text);
    /// Sets the judgement "row item against column item" to value, as EnterJudgement does.
    std::optional<QString> SetJudgement(int row, int column, double value);
    /// Takes back the last edit, or does again the last one taken back: every edit of the
    /// cells, names, goal and order (a lower order's items return with their judgements).
    void Undo();
    void Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }

    /// Sets the most inconsistent judgement to its suggested value.
    void ApplySuggestion();
    /// Writes every cell in the canonical reciprocal form.
    void Normalise();
    /// Opens the questionnaire over the matrix (window-modal); its answers, when finished,
    /// are written into the grid as edits.
    void OpenQuestionnaire();
    /// Saves when needed, then runs Analyse.
    void RunAnalysis(bool detailed);

signals:
    void Saved(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWidgets();
    void FitColumns();
    /// Records the user's edit named what in the undo history (mergeKey: see
    /// TEditHistory::Record) and shows its figures.
    void Changed(const QString& what, int mergeKey = 0);
    /// Shows a state of the history: after an undo or a redo.
    void ShowState();
    void ShowUndo();
    void Refresh();
    /// The entry line under the grid: a refusal in red, a note in brown.
    void ShowEntryMessage(const QString& text, bool refusal);
    void ShowCellOnPicker();
    /// Sets the order, asking first when a lower one drops named or judged items; what a
    /// lower order dropped comes back when it rises again before a save. False: kept.
    bool ChangeOrder(int order);
    void ShowDeviations();
    void UpdateCaption();
    void SetCurrentCell(const QString& text);
    void WriteAnswers(const TQuestionnaire& questionnaire);
    bool WriteTo(const QString& path);
    void ShowMessage(const QString& title, const QString& text);

    /// What an edit changes, and an undo brings back: the matrix and what a lower order
    /// dropped from it.
    struct TState {
        TJudgementMatrix Matrix;
        std::optional<TJudgementMatrix> Removed;
        bool operator==(const TState&) const = default;
    };
    TState State() const { return {matrix_, removed_}; }

    TNumberStyle style_;
    TJudgementMatrix matrix_;
    TEditHistory<TState> history_{TState{TJudgementMatrix(3), std::nullopt}};
    TUndoButtons* undoButtons_ = nullptr;
    TLiveFigures figures_;
    QString path_;
    bool modified_ = false;
    bool readOnly_ = false;
    bool structureLocked_ = false;
    bool loading_ = false;
    /// Edits made meanwhile are recorded as one, when it ends.
    bool grouping_ = false;

    TJudgementGridModel* gridModel_ = nullptr;
    TItemNamesModel* namesModel_ = nullptr;
    TLivePrioritiesModel* prioritiesModel_ = nullptr;

    QLineEdit* goalEdit_ = nullptr;
    QSpinBox* orderSpin_ = nullptr;
    QTableView* namesView_ = nullptr;
    QTableView* gridView_ = nullptr;
    QComboBox* scalePicker_ = nullptr;
    TVerbalEntry* verbalEntry_ = nullptr;
    QPushButton* questionnaireButton_ = nullptr;
    QLabel* entryMessage_ = nullptr;
    QLabel* readOnlyNote_ = nullptr;
    QGroupBox* deviationsBox_ = nullptr;
    QListWidget* deviationsList_ = nullptr;
    QTableView* prioritiesView_ = nullptr;
    QLabel* lambdaLabel_ = nullptr;
    QLabel* ciLabel_ = nullptr;
    QLabel* crLabel_ = nullptr;
    QLabel* gciLabel_ = nullptr;
    QLabel* alonsoLamataLabel_ = nullptr;
    QLabel* verdictsNote_ = nullptr;
    /// The matrix before the order was lowered, until the next save.
    std::optional<TJudgementMatrix> removed_;
    QLabel* worstLabel_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* saveAsButton_ = nullptr;
    QToolButton* analyseButton_ = nullptr;
};

} // namespace kelm
