// SPDX-License-Identifier: MIT
#pragma once

#include <QStackedWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kelm
{

/// A tab of the analysis window whose figures are computed off the GUI thread: it shows its
/// content, or in its place that the figures are being computed (with a Cancel button), the
/// error that stopped them, or that they were cancelled (with a button that computes them
/// again).
class TComputedTab : public QStackedWidget
{
    Q_OBJECT
public:
    /// content becomes the tab's child.
    explicit TComputedTab(QWidget* content, QWidget* parent = nullptr);

    QWidget* Content() const { return content_; }

    void ShowBusy();
    /// While busy: done of total steps (a bar without a fraction while total is 0).
    void ShowProgress(long long done, long long total);
    void ShowContent();
    void ShowError(const QString& message);
    void ShowCancelled();
    bool IsBusy() const { return state_ == TState::Busy; }
    bool IsCancelled() const { return state_ == TState::Cancelled; }

signals:
    /// The user asked to stop the computation (while busy) or to run it again (after a
    /// cancel).
    void CancelRequested();
    void RetryRequested();

private:
    enum class TState { Content, Busy, Error, Cancelled };
    void ShowStatus(TState state, const QString& text);

    QWidget* content_ = nullptr;
    QWidget* status_ = nullptr;
    QLabel* text_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* button_ = nullptr;
    TState state_ = TState::Content;
};

} // namespace kelm
