// SPDX-License-Identifier: MIT
#include "kelm/app/MatrixEditor.h"
#include "BlankWrapping.h"
#include "FileDialogs.h"
#include "ItemNamesModel.h"
#include "JudgementGridModel.h"
#include "LivePrioritiesModel.h"
#include "QuestionnaireDialog.h"
#include "RuleQuestion.h"
#include "UndoButtons.h"
#include "VerbalEntry.h"
#include "WrappingRow.h"
#include "kelm/app/SaveFolders.h"
#include "kelm/app/WindowHabits.h"
#include "kelm/documents/MatrixSaving.h"

#include "kelm/data/FileWriter.h"
#include "kelm/data/NativePath.h"
#include "kelm/insight/Verdicts.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/Commands.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelm
{

namespace
{

// Edits one judgement matrix in a window, with its goal, order, item names and judgements, and
// shows the priorities and consistency figures that follow from them. The shared state is matrix_,
// which the models read and change in place. An edit by the user ends in Changed, which records an
// undo step and has Refresh compute the figures again. Loading goes through SetMatrix, which
// starts a new history, and undo and redo go through ShowState; both set loading_ while they fill
// the widgets, so that this does not count as an edit. Saving ends in WriteTo, which marks the
// history's saved state.
constexpr int MinimumColumnWidth = 52;

} // namespace

// The widgets are built before SetMatrix, which fills them. The matrix_ member must exist before
// both, since the models are created on it.
TMatrixEditor::TMatrixEditor(const TNumberStyle& style, QWidget* parent)
    : QWidget(parent, Qt::Window), style_(style), matrix_(3)
{
    setObjectName(QStringLiteral("MatrixEditor"));
    // An accepted close deletes the editor, so it must be created with new, and a plain pointer to
    // it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildWidgets();
    // The empty start takes the same path as an opened file, so the history has its first state
    // and the caption, buttons and figures agree from the beginning.
    SetMatrix(TJudgementMatrix(3), QString());
}

TMatrixEditor::~TMatrixEditor()
{
    // The models and views read matrix_, which goes before the children would.
    qDeleteAll(findChildren<QObject*>(Qt::FindDirectChildrenOnly));
}

// Creates the models, then the widgets and layouts, and connects the signals last, so that setting
// the widgets up does not reach the edit handlers. For example, setRange below moves the order
// from the spin box's default 0 to 1, which a connected handler could take for the user's wish.
void TMatrixEditor::BuildWidgets()
{
    gridModel_ = new TJudgementGridModel(matrix_, style_, this);
    namesModel_ = new TItemNamesModel(matrix_, this);
    prioritiesModel_ = new TLivePrioritiesModel(style_, this);

    goalEdit_ = new QLineEdit(this);
    goalEdit_->setObjectName(QStringLiteral("GoalEdit"));
    orderSpin_ = new QSpinBox(this);
    orderSpin_->setObjectName(QStringLiteral("OrderSpin"));
    orderSpin_->setRange(1, TJudgementMatrix::MaxOrder);
    readOnlyNote_ = new QLabel(this);
    readOnlyNote_->setObjectName(QStringLiteral("ReadOnlyNote"));
    readOnlyNote_->setWordWrap(true);
    readOnlyNote_->hide();

    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("&Цель:"), goalEdit_);
    head->addRow(QStringLiteral("&Порядок:"), orderSpin_);
    WheelOnlyWithFocus(*orderSpin_);

    namesView_ = new QTableView(this);
    namesView_->setObjectName(QStringLiteral("NamesView"));
    namesView_->setModel(namesModel_);
    namesView_->horizontalHeader()->setStretchLastSection(true);
    namesView_->setEditTriggers(
        QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);

    gridView_ = new QTableView(this);
    gridView_->setObjectName(QStringLiteral("GridView"));
    gridView_->setModel(gridModel_);
    gridView_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing "3" or "1/3" on a cell starts its editor with what is typed.
    gridView_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
    // Fixed keeps the user from dragging the columns; FitColumns can still set their widths from
    // code.
    gridView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gridView_->horizontalHeader()->setDefaultSectionSize(MinimumColumnWidth);
    gridView_->setContextMenuPolicy(Qt::CustomContextMenu);

    scalePicker_ = new QComboBox(this);
    scalePicker_->setObjectName(QStringLiteral("ScalePicker"));
    scalePicker_->addItems(SaatyScaleTexts());
    scalePicker_->setToolTip(QStringLiteral("Шкала Саати для выбранной клетки"));
    verbalEntry_ = new TVerbalEntry(style_, this);
    entryMessage_ = new QLabel(this);
    entryMessage_->setObjectName(QStringLiteral("EntryMessage"));
    entryMessage_->setWordWrap(true);
    entryMessage_->setStyleSheet(QStringLiteral("color: #b00000;"));

    auto* pickerRow = new QHBoxLayout;
    auto* pickerLabel = new QLabel(QStringLiteral("&Шкала Саати:"), this);
    pickerLabel->setBuddy(scalePicker_);
    pickerRow->addWidget(pickerLabel);
    pickerRow->addWidget(scalePicker_);
    pickerRow->addStretch();

    deviationsBox_ = new QGroupBox(QStringLiteral("Отличия от правил обратной симметрии"), this);
    deviationsBox_->setObjectName(QStringLiteral("DeviationsBox"));
    deviationsList_ = new QListWidget(deviationsBox_);
    deviationsList_->setObjectName(QStringLiteral("DeviationsList"));
    auto* normaliseButton =
        new QPushButton(QStringLiteral("П&ривести к обратно-симметричной форме"), deviationsBox_);
    normaliseButton->setObjectName(QStringLiteral("NormaliseButton"));
    auto* deviationsLayout = new QVBoxLayout(deviationsBox_);
    deviationsLayout->addWidget(deviationsList_);
    deviationsLayout->addWidget(normaliseButton);

    auto* namesBox = new QGroupBox(QStringLiteral("Элементы"), this);
    auto* namesLayout = new QVBoxLayout(namesBox);
    namesLayout->addWidget(namesView_);

    auto* gridBox = new QGroupBox(QStringLiteral("Суждения (строка против столбца)"), this);
    auto* gridLayout = new QVBoxLayout(gridBox);
    gridLayout->addLayout(pickerRow);
    gridLayout->addWidget(gridView_, 1);
    gridLayout->addWidget(verbalEntry_);
    gridLayout->addWidget(entryMessage_);
    gridLayout->addWidget(deviationsBox_);

    prioritiesView_ = new QTableView(this);
    prioritiesView_->setObjectName(QStringLiteral("PrioritiesView"));
    prioritiesView_->setModel(prioritiesModel_);
    // The view does not take ownership of a column delegate, so the delegate gets the view as its
    // parent, which deletes it.
    prioritiesView_->setItemDelegateForColumn(TLivePrioritiesModel::BarColumn,
                                              new TBarDelegate(prioritiesView_));
    // The name and the number as wide as they read, the bar in the rest: the table fits its
    // box at any scale instead of scrolling sideways past fixed default widths.
    QHeaderView* prioritiesHeader = prioritiesView_->horizontalHeader();
    prioritiesHeader->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This must follow the call for all sections, which would otherwise overwrite the bar's mode.
    // It also needs the model set beforehand, because a single section's mode can be set only once
    // that section exists.
    prioritiesHeader->setSectionResizeMode(TLivePrioritiesModel::BarColumn, QHeaderView::Stretch);
    prioritiesView_->verticalHeader()->hide();
    prioritiesView_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    const auto figureLabel = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    lambdaLabel_ = figureLabel("LambdaLabel");
    ciLabel_ = figureLabel("CiLabel");
    crLabel_ = figureLabel("CrLabel");
    gciLabel_ = figureLabel("GciLabel");
    alonsoLamataLabel_ = figureLabel("AlonsoLamataLabel");
    verdictsNote_ = figureLabel("VerdictsNote");
    worstLabel_ = figureLabel("WorstLabel");
    applyButton_ = new QPushButton(QStringLiteral("При&менить"), this);
    applyButton_->setObjectName(QStringLiteral("ApplySuggestionButton"));

    auto* figuresBox = new QGroupBox(QStringLiteral("Приоритеты и согласованность"), this);
    auto* figuresLayout = new QVBoxLayout(figuresBox);
    figuresLayout->addWidget(prioritiesView_, 1);
    for (QLabel* label : {lambdaLabel_, ciLabel_, crLabel_, gciLabel_, alonsoLamataLabel_,
                          verdictsNote_, worstLabel_})
        figuresLayout->addWidget(label);
    figuresLayout->addWidget(applyButton_, 0, Qt::AlignLeft);

    saveButton_ = new QPushButton(QStringLiteral("&Сохранить"), this);
    saveButton_->setObjectName(QStringLiteral("SaveButton"));
    saveAsButton_ = new QPushButton(QStringLiteral("Сохранить &как…"), this);
    saveAsButton_->setObjectName(QStringLiteral("SaveAsButton"));
    analyseButton_ = new QToolButton(this);
    analyseButton_->setObjectName(QStringLiteral("AnalyseButton"));
    analyseButton_->setText(QStringLiteral("&Анализ"));
    analyseButton_->setPopupMode(QToolButton::InstantPopup);
    auto* analyseMenu = new QMenu(analyseButton_);
    QAction* summary = analyseMenu->addAction(QStringLiteral("Summary"));
    summary->setObjectName(QStringLiteral("AnalyseSummary"));
    QAction* detailed = analyseMenu->addAction(QStringLiteral("Detailed"));
    detailed->setObjectName(QStringLiteral("AnalyseDetailed"));
    analyseButton_->setMenu(analyseMenu);
    questionnaireButton_ = new QPushButton(QStringLiteral("&Опрос по парам…"), this);
    questionnaireButton_->setObjectName(QStringLiteral("QuestionnaireButton"));
    auto* closeButton = new QPushButton(QStringLiteral("&Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));

    undoButtons_ = new TUndoButtons(
        *this, [this] { Undo(); }, [this] { Redo(); });

    // On a narrow window (a small screen at scale 2) the row wraps rather than cut its texts.
    auto* buttons = new TWrappingRow;
    buttons->addWidget(undoButtons_->UndoButton());
    buttons->addWidget(undoButtons_->RedoButton());
    buttons->addWidget(saveButton_);
    buttons->addWidget(saveAsButton_);
    buttons->addWidget(analyseButton_);
    buttons->addWidget(questionnaireButton_);
    buttons->addWidget(closeButton);

    auto* body = new QHBoxLayout;
    // The stretch factors share the width 2 : 5 : 3, so of 1000 free pixels the grid's box gets
    // about 500, as far as the minimum sizes allow.
    body->addWidget(namesBox, 2);
    body->addWidget(gridBox, 5);
    body->addWidget(figuresBox, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(readOnlyNote_);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    // Tab reaches the names, the scale picker, then the grid it sets.
    setTabOrder(namesView_, scalePicker_);
    setTabOrder(scalePicker_, gridView_);
    setTabOrder(gridView_, verbalEntry_->FirstField());
    LeaveTablesByTab(*this);
    AddFileShortcuts(
        *this, [this] { Save(); }, [this] { SaveAs(); });
    FitAndRemember(*this, QStringLiteral("MatrixEditor/size"), QSize(1000, 600));

    // textEdited comes from the user's typing and not from setText, so SetMatrix, SetNames and
    // ShowState can fill the field without recording an edit.
    connect(goalEdit_, &QLineEdit::textEdited, this, [this](const QString& goal) {
        matrix_.SetGoal(goal);
        // Typing the goal letter by letter is one edit.
        Changed(QStringLiteral("цель"), 1);
    });
    // valueChanged comes from setValue too, unlike textEdited above. The loading_ flag and the
    // comparison with the matrix's own order keep a value set from code from becoming an edit.
    connect(orderSpin_, &QSpinBox::valueChanged, this, [this](int order) {
        if (loading_ || order == matrix_.Order())
            return;
        // Taken before ChangeOrder, which alters the matrix's order; the undo text needs both
        // numbers.
        const int old = matrix_.Order();
        if (!ChangeOrder(order)) {
            // The user declined to lose items, so the spin box returns to the order the matrix
            // still has. The flag keeps this correction out of the handler.
            loading_ = true;
            orderSpin_->setValue(matrix_.Order());
            loading_ = false;
            return;
        }
        // The models are reset first, because FitColumns measures the columns of the new order
        // through them. Changed comes last and records the finished matrix.
        gridModel_->Reset();
        namesModel_->Reset();
        FitColumns();
        Changed(QStringLiteral("порядок %1 → %2").arg(old).arg(order));
    });
    // The grid has a model of its own, so its row header must be told that an item was renamed;
    // the names model's signals do not reach that view.
    connect(namesModel_, &TItemNamesModel::Renamed, this, [this](int item) {
        emit gridModel_->headerDataChanged(Qt::Vertical, item, item);
        Changed(QStringLiteral("название %1").arg(ItemCaption(item)));
    });
    // The pair names the upper cell even when the value was typed below the diagonal: 3 typed at
    // (2, 0) arrives here as (0, 2) with the value 1/3. The message and the undo text therefore
    // speak of the upper cell.
    connect(gridModel_, &TJudgementGridModel::Edited, this, [this](int row, int column) {
        const double value = matrix_.Value(row, column);
        // Off the scale is the user's to choose, but never without a word.
        ShowEntryMessage(IsOnSaatyScale(value)
                             ? QString()
                             : QStringLiteral("%1 принято, но это значение вне шкалы Саати (1–9 и "
                                              "1/2–1/9).")
                                   .arg(JudgementText(value, style_)),
                         false);
        Changed(QStringLiteral("суждение %1 против %2").arg(ItemCaption(row), ItemCaption(column)));
        ShowCellOnPicker();
    });
    connect(gridModel_, &TJudgementGridModel::Refused, this,
            [this](const QString& text) { ShowEntryMessage(text, true); });
    connect(gridView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TMatrixEditor::ShowCellOnPicker);
    // A reset leaves no current cell without a signal; nor has a new editor one.
    connect(gridModel_, &QAbstractItemModel::modelReset, this, &TMatrixEditor::ShowCellOnPicker);
    ShowCellOnPicker();
    connect(verbalEntry_, &TVerbalEntry::Chosen, this, [this](double value) {
        const QModelIndex cell = gridView_->currentIndex();
        // Without a current cell the choice has no target: nothing is set and no message appears.
        if (const std::optional<QString> problem =
                cell.isValid() ? SetJudgement(cell.row(), cell.column(), value) : std::nullopt)
            ShowEntryMessage(*problem, true);
    });
    connect(questionnaireButton_, &QPushButton::clicked, this, &TMatrixEditor::OpenQuestionnaire);
    // activated comes only from the user's pick, not from setCurrentIndex, so ShowCellOnPicker can
    // follow the current cell without entering a judgement.
    connect(scalePicker_, &QComboBox::activated, this,
            [this](int item) { SetCurrentCell(scalePicker_->itemText(item)); });
    connect(gridView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex cell = gridView_->indexAt(at);
        if (!cell.isValid() || !(gridModel_->flags(cell) & Qt::ItemIsEditable))
            return;
        // SetCurrentCell works on the current cell, so the cell under the pointer must become
        // current before a menu entry can act on it.
        gridView_->setCurrentIndex(cell);
        QMenu menu(this);
        for (const QString& text : SaatyScaleTexts())
            menu.addAction(text, this, [this, text] { SetCurrentCell(text); });
        // The position is in the viewport's coordinates, not the view's, whose headers would shift
        // the menu. exec() returns only when the menu has closed, so the local menu outlives the
        // choice.
        menu.exec(gridView_->viewport()->mapToGlobal(at));
    });
    connect(normaliseButton, &QPushButton::clicked, this, &TMatrixEditor::Normalise);
    connect(applyButton_, &QPushButton::clicked, this, &TMatrixEditor::ApplySuggestion);
    connect(saveButton_, &QPushButton::clicked, this, &TMatrixEditor::Save);
    connect(saveAsButton_, &QPushButton::clicked, this, &TMatrixEditor::SaveAs);
    connect(summary, &QAction::triggered, this, [this] { RunAnalysis(false); });
    connect(detailed, &QAction::triggered, this, [this] { RunAnalysis(true); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// The file is read in full before SetMatrix starts. If reading throws, the editor keeps its
// present matrix and the error goes on to the caller.
void TMatrixEditor::OpenFile(const QString& path)
{
    SetMatrix(ReadJudgements(path, style_), path);
}

// Replaces the whole document: the matrix, its path, the dropped items, the read-only state and
// the undo history. Unsaved changes are discarded without a question, so a caller that wants to
// keep them must deal with them first.
void TMatrixEditor::SetMatrix(const TJudgementMatrix& matrix, const QString& path)
{
    loading_ = true;
    // Assigned in place, because the grid model holds a reference to this very member.
    matrix_ = matrix;
    removed_.reset();
    path_ = path;
    modified_ = false;
    // A matrix above MaxOrder can be looked at but not edited. The spin box cannot show its order,
    // as its range ends at MaxOrder, so it shows that limit and the note gives the true number.
    readOnly_ = matrix_.Order() > TJudgementMatrix::MaxOrder;
    goalEdit_->setText(matrix_.Goal());
    goalEdit_->setReadOnly(readOnly_ || structureLocked_);
    orderSpin_->setValue(std::min(matrix_.Order(), TJudgementMatrix::MaxOrder));
    orderSpin_->setEnabled(!readOnly_ && !structureLocked_);
    gridModel_->SetReadOnly(readOnly_);
    namesModel_->SetReadOnly(readOnly_ || structureLocked_);
    gridModel_->SetHighlight(std::nullopt);
    scalePicker_->setEnabled(!readOnly_);
    questionnaireButton_->setEnabled(!readOnly_);
    saveButton_->setEnabled(!readOnly_);
    readOnlyNote_->setVisible(readOnly_);
    readOnlyNote_->setText(
        QStringLiteral("Порядок матрицы %1 больше %2: матрица открыта только для просмотра.")
            .arg(matrix_.Order())
            .arg(TJudgementMatrix::MaxOrder));
    entryMessage_->clear();
    loading_ = false;
    // The loaded matrix becomes the first state of a new history, so undo cannot lead back into
    // the matrix shown before. This must come after matrix_ and removed_ have their new values.
    history_.Reset(State());
    ShowUndo();
    FitColumns();
    ShowDeviations();
    Refresh();
    UpdateCaption();
}

// Locks the goal, the order and the item names while the judgements stay open to editing. The lock
// is remembered and combined with readOnly_: a matrix loaded later is locked as well, and
// unlocking does not open a read-only matrix.
void TMatrixEditor::LockStructure(bool locked)
{
    structureLocked_ = locked;
    goalEdit_->setReadOnly(readOnly_ || locked);
    orderSpin_->setEnabled(!readOnly_ && !locked);
    namesModel_->SetReadOnly(readOnly_ || locked);
}

// Changes only where Save will write and what the title shows. Nothing is read or written, and the
// modified mark and the history stay as they are.
void TMatrixEditor::SetFilePath(const QString& path)
{
    path_ = path;
    UpdateCaption();
}

// Takes the goal and the names from the caller without marking the matrix as modified or adding an
// undo step. A name absent from the list becomes empty: two names for a matrix of order 3 leave
// the third item without one.
void TMatrixEditor::SetNames(const QString& goal, const QStringList& names)
{
    matrix_.SetGoal(goal);
    goalEdit_->setText(goal);
    for (int item = 0; item < matrix_.Order(); ++item)
        matrix_.SetName(item, names.value(item));
    // Not the user's edit: an undo keeps the names given.
    history_.ForEachState([&](TState& state) {
        state.Matrix.SetGoal(goal);
        // A recorded state may have another order than the matrix now shown, so the loop runs to
        // that state's own order.
        for (int item = 0; item < state.Matrix.Order(); ++item)
            state.Matrix.SetName(item, names.value(item));
    });
    namesModel_->Reset();
    emit gridModel_->headerDataChanged(Qt::Vertical, 0, matrix_.Order() - 1);
    Refresh();
}

void TMatrixEditor::FitColumns()
{
    // Measured once per matrix: on every edit it would cost more than the figures.
    gridView_->resizeColumnsToContents();
    for (int column = 0; column < matrix_.Order(); ++column) {
        // A column that measures 40 pixels is widened to 52, while one that measures 70 keeps its
        // width.
        if (gridView_->columnWidth(column) < MinimumColumnWidth)
            gridView_->setColumnWidth(column, MinimumColumnWidth);
    }
}

// The common end of an edit, to be called after matrix_ has its new content, since the state
// recorded is the result of the edit. While grouping_ is set no undo step is recorded, though the
// rest still runs, so whoever sets it must clear it and call this once more, as WriteAnswers does.
// Calls made during loading are ignored.
void TMatrixEditor::Changed(const QString& what, int mergeKey)
{
    if (loading_)
        return;
    if (!grouping_)
        history_.Record(what, State(), mergeKey);
    modified_ = !history_.IsSaved();
    ShowUndo();
    UpdateCaption();
    // isVisibleTo asks whether the box is shown within the editor, even while the editor itself is
    // hidden. An edit keeps a list on display up to date but does not bring up a hidden one; that
    // is left to loading, undo, redo and Normalise.
    if (deviationsBox_->isVisibleTo(this))
        ShowDeviations();
    Refresh();
}

void TMatrixEditor::ShowUndo()
{
    undoButtons_->Show(history_.UndoText(), history_.RedoText());
}

// Steps the history back and leaves it to ShowState to bring the matrix and the widgets to that
// state. With nothing to undo, or with a read-only matrix, it does nothing; Redo mirrors it.
void TMatrixEditor::Undo()
{
    if (!history_.CanUndo() || readOnly_)
        return;
    history_.Undo();
    ShowState();
}

void TMatrixEditor::Redo()
{
    if (!history_.CanRedo() || readOnly_)
        return;
    history_.Redo();
    ShowState();
}

// Shows the history's current state after an undo or redo. It repeats the display steps of Changed
// instead of calling it, because Changed would record the step as a new edit.
void TMatrixEditor::ShowState()
{
    const TState& state = history_.Current();
    // A copy of the matrix before it is overwritten; the search at the end compares it with the
    // new one.
    const TJudgementMatrix before = matrix_;
    loading_ = true;
    matrix_ = state.Matrix;
    // The dropped items travel with the state, so raising the order after an undo brings back
    // those that belong to this state.
    removed_ = state.Removed;
    goalEdit_->setText(matrix_.Goal());
    orderSpin_->setValue(matrix_.Order());
    loading_ = false;
    gridModel_->Reset();
    namesModel_->Reset();
    FitColumns();
    ShowDeviations();
    entryMessage_->clear();
    // Asked of the history instead of being set to true: an undo that arrives at the saved state
    // clears the mark, and one that leaves it sets the mark.
    modified_ = !history_.IsSaved();
    ShowUndo();
    UpdateCaption();
    Refresh();
    // The cursor goes to the first judgement that changed back, where there is one.
    const int common = std::min(before.Order(), matrix_.Order());
    // Goes row by row through the upper triangle of the order both matrices share: between orders
    // 5 and 3 it compares (0, 1), (0, 2) and (1, 2). A cell that keeps its value but gains or
    // loses its missing mark counts as changed too.
    for (int i = 0; i < common; ++i)
        for (int j = i + 1; j < common; ++j)
            if (before.Value(i, j) != matrix_.Value(i, j) ||
                before.IsMissing(i, j) != matrix_.IsMissing(i, j)) {
                gridView_->setCurrentIndex(gridModel_->index(i, j));
                return;
            }
}

void TMatrixEditor::UpdateCaption()
{
    const QString file = path_.isEmpty() ? QStringLiteral("Новая матрица")
                                         : DisplayPath(QFileInfo(path_).fileName());
    // Qt replaces [*] with its modified mark when setWindowModified is given true, and removes it
    // otherwise.
    setWindowTitle(file + QStringLiteral("[*] - KELM.AHP - Редактор матрицы"));
    setWindowModified(modified_);
}

void TMatrixEditor::ShowDeviations()
{
    deviationsList_->clear();
    for (const TRuleDeviation& deviation : matrix_.Deviations())
        deviationsList_->addItem(DeviationText(deviation, style_));
    // Off-scale values are the user's to keep; only the other kinds call for normalising.
    deviationsBox_->setVisible(deviationsList_->count() > 0);
}

// Computes the figures from matrix_ again and rewrites what depends on them: the priorities, the
// labels, the highlighted cell and the button for the suggestion. It neither changes the matrix
// nor records anything, so it can be called after any change.
void TMatrixEditor::Refresh()
{
    // Kept in a member because ApplySuggestion later takes the worst judgement from it.
    figures_ = ComputeLiveFigures(matrix_);
    const QChar s = style_.Separator;
    const auto fixed = [s](long double value, int decimals = 4) {
        return FormatFixed(value, 0, decimals, s);
    };
    // Without an analysis the earlier figures are cleared, so that they do not stand beside a
    // matrix they no longer describe. The reason takes the place of λmax.
    if (!figures_.Analysis) {
        prioritiesModel_->SetPriorities({}, {});
        lambdaLabel_->setText(figures_.Error);
        for (QLabel* label :
             {ciLabel_, crLabel_, gciLabel_, alonsoLamataLabel_, verdictsNote_, worstLabel_})
            label->clear();
        applyButton_->hide();
        gridModel_->SetHighlight(std::nullopt);
        return;
    }
    const TMatrixAnalysis& analysis = *figures_.Analysis;
    prioritiesModel_->SetPriorities(matrix_.Names(), analysis.Priorities);
    lambdaLabel_->setText(QStringLiteral("λmax = %1").arg(fixed(analysis.LambdaMax)));
    ciLabel_->setText(QStringLiteral("ИС = %1").arg(fixed(analysis.ConsistencyIndex)));
    const TConsistency& c = figures_.Consistency;
    const std::vector<TVerdict> verdicts = ConsistencyVerdicts(matrix_.Order(), c);
    // Each figure's label lists the verdicts on it, one rule a line.
    const auto withVerdicts = [&](QString text, std::initializer_list<TVerdict::TRule> rules) {
        // Adds the verdicts that belong to the given rules, in the order of the list. The line
        // break is left out while the text is empty, so the Alonso-Lamata label, which has no
        // figure of its own, starts with its first verdict.
        for (const TVerdict& verdict : verdicts)
            if (std::find(rules.begin(), rules.end(), verdict.Rule) != rules.end())
                text +=
                    (text.isEmpty() ? QString() : QStringLiteral("\n")) + VerdictText(verdict, s);
        return text;
    };
    // The ratio is absent for an order without a random index; the label then says so instead of
    // showing a number.
    if (analysis.ConsistencyRatio)
        crLabel_->setText(
            withVerdicts(QStringLiteral("ОС = %1").arg(fixed(*analysis.ConsistencyRatio)),
                         {TVerdict::TRule::Program, TVerdict::TRule::Saaty}));
    else
        crLabel_->setText(QStringLiteral("ОС: нет таблицы случайных индексов для порядка %1")
                              .arg(matrix_.Order()));
    if (c.Gci)
        gciLabel_->setText(
            withVerdicts(QStringLiteral("GCI = %1").arg(fixed(*c.Gci)), {TVerdict::TRule::Gci}));
    else
        gciLabel_->setText(QStringLiteral("GCI: не определён для порядка %1").arg(matrix_.Order()));
    if (c.AlonsoLamataThreshold)
        alonsoLamataLabel_->setText(withVerdicts(QString(), {TVerdict::TRule::AlonsoLamata}));
    else
        alonsoLamataLabel_->setText(
            QStringLiteral("Алонсо-Ламата: не определено для порядка %1").arg(matrix_.Order()));
    verdictsNote_->setText(VerdictsNote(verdicts, s).value_or(QString()));
    // Hidden when there is nothing to note, so that an empty label takes no room in the column.
    verdictsNote_->setVisible(!verdictsNote_->text().isEmpty());

    if (figures_.Worst) {
        const TJudgementDiagnosis& worst = *figures_.Worst;
        gridModel_->SetHighlight(std::pair(worst.Row, worst.Column));
        // Wrapped at its blanks only: Qt would break a label after its point ("O." / "2").
        SetWrappedOnlyAtBlanks(
            *worstLabel_,
            QStringLiteral("Наиболее несогласованное суждение: %1 против %2 = %3 (|ln ε| = %4); "
                           "предлагается %5%6")
                .arg(ItemCaption(worst.Row), ItemCaption(worst.Column),
                     JudgementText(worst.Value, s), fixed(worst.Deviation),
                     JudgementText(worst.Suggestion, s),
                     worst.Changes ? QString() : QStringLiteral(" (как сейчас)")));
        applyButton_->setText(
            QStringLiteral("При&менить %1").arg(JudgementText(worst.Suggestion, s)));
        // When the suggestion equals the present judgement there is nothing to apply: the label
        // adds that it stays as it is, and the button is hidden.
        applyButton_->setVisible(worst.Changes && !readOnly_);
    } else {
        gridModel_->SetHighlight(std::nullopt);
        worstLabel_->setText(QStringLiteral("Несогласованных суждений нет."));
        applyButton_->hide();
    }
    // An analysis can succeed while the consistency stage after it fails. Worst is then empty, and
    // without this line the label would claim that there are no inconsistent judgements.
    if (!figures_.Error.isEmpty())
        worstLabel_->setText(figures_.Error);
}

// Changes the matrix's order and returns false only when the user declines to lose items, in which
// case nothing has changed. Lowering keeps the dropped items in removed_, and raising takes them
// from there. Resetting the models and recording the edit are left to the caller.
bool TMatrixEditor::ChangeOrder(int order)
{
    const int old = matrix_.Order();
    if (order < old) {
        // What goes: the items beyond the new order that hold a name or a judgement.
        QStringList going;
        // Going from order 4 to 2 looks at items 2 and 3. Each row is read across all four
        // columns, so a judgement between the two leaving items counts as well; the diagonal does
        // not. An item is judged as soon as one value differs from 1.
        for (int item = order; item < old; ++item) {
            bool judged = false;
            for (int other = 0; other < old; ++other)
                judged = judged || (other != item && matrix_.Value(item, other) != 1.0);
            const QString name = matrix_.Names().value(item);
            if (judged || !name.isEmpty())
                going << ItemCaption(item) +
                             (name.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(name));
        }
        // Items without a name whose judgements are all 1 go without a question, since nothing
        // entered is lost.
        if (!going.isEmpty()) {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Порядок матрицы"),
                            QStringLiteral("Уменьшить порядок до %1? Уйдут %2 с их строками и "
                                           "столбцами суждений. Пока матрица не записана, они "
                                           "вернутся, если порядок снова увеличить.")
                                .arg(order)
                                .arg(going.join(QStringLiteral(", "))),
                            QMessageBox::Yes | QMessageBox::Cancel, this);
            box.setObjectName(QStringLiteral("LowerOrderBox"));
            box.button(QMessageBox::Yes)->setText(QStringLiteral("Уменьшить"));
            box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
            if (box.exec() != QMessageBox::Yes)
                return false;
        }
        // Kept: the matrix as it is, with what earlier lowerings dropped beyond it.
        TJudgementMatrix kept = matrix_;
        // Say order 5 was lowered to 4 and is now lowered to 3. The matrix holds four items and
        // removed_ holds five, so the copy of the four is extended with the fifth from removed_.
        // The first four keep the values they have now, with the edits made since the first
        // lowering.
        if (removed_ && removed_->Order() > old)
            kept.RestoreOrder(removed_->Order(), *removed_);
        // Stored before SetOrder cuts the matrix, and only after the user has agreed.
        removed_ = std::move(kept);
        matrix_.SetOrder(order);
        return true;
    }
    // removed_ is not cleared on raising: after going from 5 to 3 and back to 4, the fifth item is
    // still there for a later step to 5. Where nothing was dropped, SetOrder alone makes the new
    // items.
    if (removed_)
        matrix_.RestoreOrder(order, *removed_);
    else
        matrix_.SetOrder(order);
    return true;
}

// Serves the scale picker and the cell menu, which know a text but no cell. Without a current cell
// it does nothing.
void TMatrixEditor::SetCurrentCell(const QString& text)
{
    const QModelIndex cell = gridView_->currentIndex();
    if (!cell.isValid())
        return;
    if (const std::optional<QString> problem = EnterJudgement(cell.row(), cell.column(), text))
        ShowEntryMessage(*problem, true);
}

std::optional<QString> TMatrixEditor::EnterJudgement(int row, int column, const QString& text)
{
    // The grid records the edit (its Edited signal), as when the text is typed on the cell.
    return gridModel_->Enter(row, column, text);
}

// The counterpart of EnterJudgement for a value that is already a number, so no text has to be
// read. The reason for a refusal is returned and not shown here; showing it is the caller's part.
std::optional<QString> TMatrixEditor::SetJudgement(int row, int column, double value)
{
    return gridModel_->SetValue(row, column, value);
}

// Red marks a refusal and brown a remark on a value that was accepted. An empty text clears the
// message.
void TMatrixEditor::ShowEntryMessage(const QString& text, bool refusal)
{
    entryMessage_->setStyleSheet(refusal ? QStringLiteral("color: #b00000;")
                                         : QStringLiteral("color: #805000;"));
    entryMessage_->setText(text);
}

void TMatrixEditor::ShowCellOnPicker()
{
    // The picker shows the current cell's judgement, blank for one off the scale.
    const QModelIndex cell = gridView_->currentIndex();
    // The value is looked up by its text. findText gives -1 when the list has no such text, and
    // index -1 leaves the picker blank; the diagonal and a missing current cell use the same -1.
    const int item = cell.isValid() && cell.row() != cell.column()
                         ? scalePicker_->findText(
                               JudgementText(matrix_.Value(cell.row(), cell.column()), style_))
                         : -1;
    scalePicker_->setCurrentIndex(item);
    // The diagonal compares an item with itself, so the verbal entry gets no pair and no value for
    // it, just as without a current cell.
    if (cell.isValid() && cell.row() != cell.column())
        verbalEntry_->ShowPair(ItemTitle(cell.row(), matrix_.Names()),
                               ItemTitle(cell.column(), matrix_.Names()),
                               matrix_.Value(cell.row(), cell.column()), !readOnly_);
    else
        verbalEntry_->ShowPair(QString(), QString(), std::nullopt);
}

void TMatrixEditor::OpenQuestionnaire()
{
    if (readOnly_)
        return;
    auto* dialog = new TQuestionnaireDialog(matrix_, style_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::accepted, this,
            [this, dialog] { WriteAnswers(dialog->Questionnaire()); });
    // open() returns at once, and the answers arrive later through accepted, whose handler runs
    // while the dialog still exists. The modality blocks this editor's window only, so other code
    // can still replace the matrix meanwhile; WriteAnswers checks for that.
    dialog->open();
}

// A matrix of order n has n(n - 1) / 2 pairs, so order 4 takes 6 answers. With any other count the
// pair numbers would point at the wrong cells, and the answers are dropped as a whole.
void TMatrixEditor::WriteAnswers(const TQuestionnaire& questionnaire)
{
    // Each answer that changes its pair is an edit of its cell, as if picked there; none
    // when the matrix was replaced meanwhile by one of another order.
    if (questionnaire.Count() != matrix_.Order() * (matrix_.Order() - 1) / 2)
        return;
    // The answers are one edit: one undo takes them all back.
    grouping_ = true;
    for (int k = 0; k < questionnaire.Count(); ++k) {
        const auto [row, column] = questionnaire.Pair(k);
        // An answer equal to the present value is skipped, but not for a missing pair: that one
        // must be written even if its value reads the same, or it would stay missing.
        if (!matrix_.IsMissing(row, column) &&
            matrix_.Value(row, column) == questionnaire.Answer(k))
            continue;
        // A refused answer does not stop the ones after it.
        if (const std::optional<QString> problem =
                SetJudgement(row, column, questionnaire.Answer(k)))
            ShowEntryMessage(*problem, true);
    }
    // Cleared before the call to Changed, which would otherwise record no undo step.
    grouping_ = false;
    Changed(QStringLiteral("ответы опроса"));
}

void TMatrixEditor::ApplySuggestion()
{
    if (!figures_.Worst || !figures_.Worst->Changes || readOnly_)
        return;
    // A copy, because Changed ends in Refresh, which overwrites figures_.
    const TJudgementDiagnosis worst = *figures_.Worst;
    // This goes straight to the matrix and past the grid model, so no Edited signal follows. The
    // reset and the call to Changed below do what that signal would have led to.
    matrix_.SetJudgement(worst.Row, worst.Column, worst.Suggestion);
    gridModel_->Reset();
    Changed(QStringLiteral("предложенное суждение %1 против %2")
                .arg(ItemCaption(worst.Row), ItemCaption(worst.Column)));
}

void TMatrixEditor::Normalise()
{
    if (readOnly_)
        return;
    matrix_.Normalise();
    gridModel_->Reset();
    // Needed beside Changed, which updates the list only while its box is visible.
    ShowDeviations();
    Changed(QStringLiteral("приведение к обратно-симметричной форме"));
}

// Returns true only once the file has been written; a cancelled dialog, a refusal and a write
// error all give false. RunAnalysis and closeEvent rely on this before they go on.
bool TMatrixEditor::Save()
{
    if (path_.isEmpty())
        return SaveAs();
    return WriteTo(path_);
}

bool TMatrixEditor::SaveAs()
{
    if (readOnly_)
        return false;
    TFileDialog dialog(this, QStringLiteral("Запись матрицы в файл"));
    dialog.setObjectName(QStringLiteral("MatrixSaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("CRY Files (*.cry)"));
    dialog.setDefaultSuffix(QStringLiteral("cry"));
    // A new matrix starts in the start folder without a proposed name, while one with a path is
    // offered its own folder and file name.
    if (path_.isEmpty()) {
        dialog.setDirectory(StartFolder);
    } else {
        PresetDialog(dialog, ParentOf(AbsolutePath(path_)), QFileInfo(path_).fileName());
    }
    std::optional<QString> chosen;
    // When DialogAnswer is set, it answers in place of the dialog, which is then not run.
    if (DialogAnswer) {
        chosen = DialogAnswer(dialog);
    } else {
        chosen = RunFileDialog(dialog);
    }
    if (!chosen)
        return false;
    return WriteTo(*chosen);
}

// Settles the rule breaks, encodes the matrix, writes the bytes, and only then updates the path,
// the modified mark and the history. A failure on the way leaves those as they were, except that a
// normalisation the user chose remains as an edit of its own, which can be undone.
bool TMatrixEditor::WriteTo(const QString& path)
{
    if (readOnly_)
        return false;
    // Cells kept as an opened file gave them break the reciprocal rules: the user may have
    // them normalised or, where the file's fields are at hand, written as the file had them.
    if (matrix_.BreaksReciprocalRules()) {
        const TRuleAnswer answer =
            AskAboutRuleBreaks(this, QStringLiteral("Запись матрицы"),
                               QStringLiteral("они в списке отличий"), matrix_.KeepsFields());
        // Any answer other than these two goes on with the cells as they are.
        if (answer == TRuleAnswer::Cancel)
            return false;
        if (answer == TRuleAnswer::Normalise)
            Normalise();
    }
    // Encoding is finished before the file is touched, so a matrix that is refused leaves the file
    // on disk as it was.
    const std::variant<QByteArray, TSaveRefusal> encoded = EncodeJudgements(matrix_, style_);
    if (const auto* refusal = std::get_if<TSaveRefusal>(&encoded)) {
        // A negative Item means that the refusal points at no single item. Otherwise that item's
        // row becomes current, so the user finds it behind the message.
        if (refusal->Item >= 0)
            namesView_->setCurrentIndex(namesModel_->index(refusal->Item, 0));
        ShowMessage(QStringLiteral("Матрица не записана"), refusal->Message);
        return false;
    }
    if (const std::optional<QString> error =
            RunCommand([&] { SaveBytes(path, std::get<QByteArray>(encoded)); })) {
        ShowMessage(QStringLiteral("Матрица не записана"), *error);
        return false;
    }
    path_ = path;
    modified_ = false;
    // What a lower order dropped is gone with the save, in every state an undo may bring.
    removed_.reset();
    history_.ForEachState([](TState& state) { state.Removed.reset(); });
    // The present state becomes the one IsSaved compares with, so an undo from here marks the
    // matrix as modified again.
    history_.MarkSaved();
    UpdateCaption();
    RememberSaved(TSaveKind::Matrix, path);
    // Emitted last, so a receiver finds the path, the history and the caption already in agreement
    // with the file.
    emit Saved(path);
    return true;
}

// The analysis is given a path, not the matrix in memory, so a matrix that is new or modified is
// saved first, and a save that does not succeed ends the command. An unmodified matrix with a
// path, a read-only one included, goes on without saving.
void TMatrixEditor::RunAnalysis(bool detailed)
{
    if ((modified_ || path_.isEmpty()) && !Save())
        return;
    if (Analyse)
        Analyse(path_, detailed);
}

void TMatrixEditor::ShowMessage(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("EditorMessageBox"));
    // The text can contain a file name or an error; as plain text, characters such as < are shown
    // and not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Lets an unmodified matrix go at once and asks about a modified one. Accepting the event also
// deletes the editor, so the event is accepted only after a successful save or an explicit choice
// to discard.
void TMatrixEditor::closeEvent(QCloseEvent* event)
{
    if (!modified_) {
        event->accept();
        return;
    }
    const QString question = path_.isEmpty() ? QStringLiteral("Сохранить новую матрицу?")
                                             : QStringLiteral("Сохранить изменения в «%1»?")
                                                   .arg(DisplayPath(QFileInfo(path_).fileName()));
    QMessageBox box(QMessageBox::Question, QStringLiteral("Несохранённые изменения"), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("UnsavedChangesBox"));
    box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        // A save that fails or is cancelled in its dialog keeps the window open, so the changes
        // are not lost.
        if (Save())
            event->accept();
        else
            event->ignore();
        break;
    case QMessageBox::Discard:
        event->accept();
        break;
    // Cancel arrives here, also when the box is dismissed with Escape or its close button.
    default:
        event->ignore();
        break;
    }
}

} // namespace kelm
