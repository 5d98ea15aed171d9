// SPDX-License-Identifier: MIT
#include "ToolWindow.h"
#include "TableExport.h"

#include "kelm/app/Pictures.h"
#include "kelm/app/WindowHabits.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QtConcurrent>

namespace kelm
{

// Runs one computation at a time on a worker thread and keeps the status line, the Cancel button
// and the result buttons in step with it. RunInBackground stops the former computation and starts
// the next; the finished handler connected here then shows the outcome on the GUI thread, or tells
// that it was cancelled. Cancelling raises a flag that the work itself has to look at. The buttons
// depend on resultShown_ and busy_ together. AddStatusRow must come before the first
// RunInBackground, which writes to status_ unchecked.
TToolWindow::TToolWindow(const char* name, const QString& title, const TNumberStyle& style,
                         TToolsMenu::TDialogRunner runDialog, TToolsMenu::TGuard guard,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), style_(style), runDialog_(std::move(runDialog)),
      guard_(std::move(guard))
{
    setObjectName(QLatin1String(name));
    setWindowTitle(title);
    setWindowIcon(ProgramIcon());
    connect(&watcher_, &QFutureWatcher<TShow>::finished, this, [this] {
        const TShow show = watcher_.result();
        if (cancel_)
            cancel_->hide();
        busy_ = false;
        // The flag decides, not how far the work got: a Cancel pressed after the work ended but
        // before this handler ran still drops the outcome.
        if (cancelled_->load())
            status_->setText(QStringLiteral("Вычисление отменено."));
        else
            show();
        // A cancelled computation leaves what was shown before, and its buttons as they were.
        RefreshResultButtons();
        emit Settled();
    });
}

TToolWindow::~TToolWindow()
{
    if (cancelled_)
        cancelled_->store(true);
    watcher_.waitForFinished();
}

bool TToolWindow::IsBusy() const
{
    // Asks the future itself, while busy_ stays set until the finished handler has run, so the two
    // can differ for a moment.
    return watcher_.isRunning();
}

void TToolWindow::AddStatusRow(QBoxLayout& layout, const char* statusName, const char* cancelName)
{
    auto* row = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName(QLatin1String(statusName));
    status_->setWordWrap(true);
    row->addWidget(status_, 1);
    if (cancelName) {
        cancel_ = new QPushButton(QStringLiteral("&Отменить"), this);
        cancel_->setObjectName(QLatin1String(cancelName));
        cancel_->hide();
        row->addWidget(cancel_);
        connect(cancel_, &QPushButton::clicked, this, [this] {
            // The button stays visible after the click; the finished handler hides it once the
            // work has returned.
            if (cancelled_)
                cancelled_->store(true);
        });
    }
    layout.addLayout(row);
}

QHBoxLayout* TToolWindow::AddExportRow(QBoxLayout& layout, const char* prefix)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const QString name = QLatin1String(prefix);
    exportJson_ = new QPushButton(QStringLiteral("Экспорт &JSON…"), this);
    exportJson_->setObjectName(name + QStringLiteral("ExportJson"));
    exportCsv_ = new QPushButton(QStringLiteral("Экспорт &CSV…"), this);
    exportCsv_->setObjectName(name + QStringLiteral("ExportCsv"));
    row->addWidget(exportJson_);
    row->addWidget(exportCsv_);
    layout.addLayout(row);
    connect(exportJson_, &QPushButton::clicked, this, [this] { Export(true); });
    connect(exportCsv_, &QPushButton::clicked, this, [this] { Export(false); });
    AddResultButton(exportJson_);
    AddResultButton(exportCsv_);
    return row;
}

QPushButton* TToolWindow::AddResultButton(QPushButton* button, std::function<bool()> usable)
{
    resultButtons_.push_back({button, std::move(usable)});
    RefreshResultButtons();
    return button;
}

void TToolWindow::EnableExports(bool enabled)
{
    resultShown_ = enabled;
    RefreshResultButtons();
}

void TToolWindow::RefreshResultButtons()
{
    // resultShown_ outlives a cancelled run: with an earlier result shown, starting gives true &&
    // false, so disabled, and the cancel gives true && true again.
    const bool shown = resultShown_ && !busy_;
    for (const TResultButton& b : resultButtons_)
        b.Button->setEnabled(shown && (!b.Usable || b.Usable()));
}

void TToolWindow::Export(bool json)
{
    guard_([this, json] {
        // The text is made inside the guard too, so an error while making it reaches the error box
        // like one while writing.
        if (const std::optional<TExportText> text = ExportText(json))
            ExportTable(*this, runDialog_, json, text->Stem, text->Text);
    });
}

void TToolWindow::FitSize(QSize preferred)
{
    // A window named "TreeWindow" keeps its size under "TreeWindow/size", so renaming the object
    // loses the remembered size.
    FitAndRemember(*this, objectName() + QStringLiteral("/size"), preferred);
    LeaveTablesByTab(*this);
}

void TToolWindow::RunInBackground(TWork work)
{
    if (cancelled_)
        cancelled_->store(true);
    watcher_.waitForFinished();
    // Each run gets a flag of its own, as lowering the old one would revive a cancelled run. The
    // lambda below shares ownership, so the reference given to work stays valid until it returns.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    cancelled_ = cancelled;
    status_->setText(QStringLiteral("Вычисляется…"));
    if (cancel_)
        cancel_->show();
    busy_ = true;
    RefreshResultButtons();
    watcher_.setFuture(
        QtConcurrent::run([work = std::move(work), cancelled] { return work(*cancelled); }));
    emit Started();
}

void TToolWindow::closeEvent(QCloseEvent* event)
{
    // Also a computation that has ended but whose outcome waits in the event queue; one
    // already shown is left as it is.
    if (cancelled_)
        cancelled_->store(true);
    QWidget::closeEvent(event);
}

} // namespace kelm
