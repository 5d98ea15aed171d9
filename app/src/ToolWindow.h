// SPDX-License-Identifier: MIT
#pragma once

// What the Tools windows of their own (the tree, the group) do alike: a status line with an
// optional Cancel, one computation at a time off the GUI thread, the JSON and CSV exports of
// what is shown, and a size that fits the screen and is remembered.

#include "ToolsMenu.h"

#include "kelm/model/NumberStyle.h"

#include <QFutureWatcher>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace kelm
{

class TToolWindow : public QWidget
{
    Q_OBJECT
public:
    /// Stops the running computation (it runs on to its end, unseen) and waits for it.
    ~TToolWindow() override;

    /// Whether a computation is running.
    bool IsBusy() const;

signals:
    /// A computation has started off the GUI thread.
    void Started();
    /// The outcome of a computation is shown: its figures, its error or its cancel.
    void Settled();

protected:
    /// What shows a computation's outcome, run on the GUI thread.
    using TShow = std::function<void()>;
    /// The work of a computation, run off the GUI thread: it gets the computation's cancel
    /// flag and takes values only; what it returns shows its outcome.
    using TWork = std::function<TShow(const std::atomic<bool>& cancelled)>;
    /// What an export writes: the name proposed (without its suffix) and the text.
    struct TExportText {
        QString Stem;
        std::string Text;
    };

    /// name is the window's object name and the key its size is remembered under.
    TToolWindow(const char* name, const QString& title, const TNumberStyle& style,
                TToolsMenu::TDialogRunner runDialog, TToolsMenu::TGuard guard,
                QWidget* parent = nullptr);

    const TNumberStyle& Style() const { return style_; }
    const TToolsMenu::TDialogRunner& DialogRunner() const { return runDialog_; }
    const TToolsMenu::TGuard& Guard() const { return guard_; }
    QLabel* Status() const { return status_; }

    /// Adds the status line to layout, with a Cancel button beside it when cancelName is
    /// given; the objects are named statusName and cancelName.
    void AddStatusRow(QBoxLayout& layout, const char* statusName, const char* cancelName = nullptr);
    /// Adds the export buttons at the right of a new row of layout (named prefix +
    /// "ExportJson" and prefix + "ExportCsv"), disabled until EnableExports; the row, for
    /// more buttons at its left.
    QHBoxLayout* AddExportRow(QBoxLayout& layout, const char* prefix);
    /// Makes button one that writes what is shown (a picture, a report): it is enabled with
    /// the exports, and only while usable (when given) holds, which RefreshResultButtons
    /// asks again. Returns button.
    QPushButton* AddResultButton(QPushButton* button, std::function<bool()> usable = {});
    /// Whether a computed result is shown. The exports and the result buttons are enabled
    /// only while one is and no computation runs: nothing writes an empty or a stale table
    /// or picture, as if it had been saved.
    void EnableExports(bool enabled);
    /// Asks the result buttons' usable again.
    void RefreshResultButtons();
    /// The text of the JSON (or CSV) export of what is shown; nullopt while nothing is.
    virtual std::optional<TExportText> ExportText(bool json) const = 0;

    /// Opens at preferred size unless another was remembered, within the screen, and lets
    /// Tab leave the window's tables; call once the window's layout is complete.
    void FitSize(QSize preferred);

    /// Starts work off the GUI thread after stopping the one running; tells "Вычисляется…"
    /// until its outcome is shown.
    void RunInBackground(TWork work);

    /// Closing the window drops the computation running: it is stopped, and its outcome
    /// is not shown ("Вычисление отменено.").
    void closeEvent(QCloseEvent* event) override;

private:
    void Export(bool json);

    TNumberStyle style_;
    TToolsMenu::TDialogRunner runDialog_;
    TToolsMenu::TGuard guard_;
    QLabel* status_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* exportJson_ = nullptr;
    QPushButton* exportCsv_ = nullptr;
    struct TResultButton {
        QPushButton* Button;
        std::function<bool()> Usable;
    };
    std::vector<TResultButton> resultButtons_;
    /// EnableExports' word: a computed result is shown.
    bool resultShown_ = false;
    /// A computation runs (from RunInBackground until its outcome is shown).
    bool busy_ = false;
    QFutureWatcher<TShow> watcher_;
    /// The cancel flag of the computation running or shown last.
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

} // namespace kelm
