// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"

#include "kelm/app/LiveFigures.h"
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
    void Changed();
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

    TNumberStyle style_;
    TJudgementMatrix matrix_;
    TLiveFigures figures_;
    QString path_;
    bool modified_ = false;
    bool readOnly_ = false;
    bool structureLocked_ = false;
    bool loading_ = false;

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
