// SPDX-License-Identifier: MIT
#include "ComputedTab.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelm
{

// Swaps two pages in one stack: the caller's content and a status page whose label, bar and single
// button serve the busy, error and cancelled states. The Show methods record the state and pick
// the page, and the button reads that state when clicked to choose its signal. Nothing is computed
// here: the owner answers the signals and calls the next Show method. Progress counts only after
// ShowBusy.
TComputedTab::TComputedTab(QWidget* content, QWidget* parent)
    : QStackedWidget(parent), content_(content)
{
    // The name is derived once, here, so content must be non-null and already named.
    setObjectName(content->objectName() + QStringLiteral("Page"));
    status_ = new QWidget(this);
    status_->setObjectName(QStringLiteral("AnalysisStatus"));
    text_ = new QLabel(status_);
    text_->setObjectName(QStringLiteral("AnalysisStatusText"));
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setAlignment(Qt::AlignCenter);
    progress_ = new QProgressBar(status_);
    progress_->setObjectName(QStringLiteral("AnalysisProgress"));
    // No fraction is known: the bar only shows that the computation goes on.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(320);
    button_ = new QPushButton(status_);
    button_->setObjectName(QStringLiteral("AnalysisStatusButton"));

    auto* layout = new QVBoxLayout(status_);
    layout->addStretch();
    layout->addWidget(text_);
    layout->addWidget(progress_, 0, Qt::AlignHCenter);
    layout->addWidget(button_, 0, Qt::AlignHCenter);
    layout->addStretch(2);

    addWidget(content_);
    addWidget(status_);
    // One connection serves both captions because the state is read at the click: busy asks to
    // cancel, cancelled asks to compute again.
    connect(button_, &QPushButton::clicked, this, [this] {
        if (IsBusy())
            emit CancelRequested();
        else
            emit RetryRequested();
    });
}

void TComputedTab::ShowStatus(TState state, const QString& text)
{
    state_ = state;
    text_->setText(text);
    progress_->setVisible(state == TState::Busy);
    // ShowProgress may have left the range at 0 to 1000 in an earlier run; a new run starts again
    // without a fraction.
    progress_->setRange(0, 0);
    button_->setText(state == TState::Busy ? QStringLiteral("&Отменить")
                                           : QStringLiteral("Вычислить &снова"));
    button_->setVisible(state != TState::Error);
    setCurrentWidget(status_);
}

void TComputedTab::ShowBusy()
{
    ShowStatus(TState::Busy, QStringLiteral("Вычисляется…"));
}

void TComputedTab::ShowProgress(long long done, long long total)
{
    // A report that arrives after a cancel, an error or the finished content must not overwrite
    // what is shown, and a total of 0 must not reach the division.
    if (!IsBusy() || total <= 0)
        return;
    // Multiplying before dividing keeps the fraction in integers: 1 of 3 gives 333, shown as 33 %.
    // The clamp holds a done above total at 100 %.
    const int permille = int(std::clamp(1000 * done / total, 0LL, 1000LL));
    progress_->setRange(0, 1000);
    progress_->setValue(permille);
    text_->setText(QStringLiteral("Вычисляется… %1 %").arg(permille / 10));
}

void TComputedTab::ShowContent()
{
    state_ = TState::Content;
    setCurrentWidget(content_);
}

void TComputedTab::ShowError(const QString& message)
{
    ShowStatus(TState::Error, message);
}

void TComputedTab::ShowCancelled()
{
    ShowStatus(TState::Cancelled, QStringLiteral("Вычисление отменено."));
}

} // namespace kelm
