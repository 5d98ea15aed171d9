// SPDX-License-Identifier: MIT
#include "VerbalEntry.h"

#include "kelm/insight/VerbalScale.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace kelm
{

namespace
{

/// The slider's position for value: its place on the scale, or the nearest step's.
int SliderPosition(double value)
{
    // A value exactly on the scale has its own position; only the others are rounded below.
    if (const std::optional<int> position = PairScalePosition(value))
        return *position;
    // Values below 1 are turned over, so both directions round alike; value must be positive. 3.4
    // gives step 3, two notches left of the middle, and 1/3.4 lands two notches right of it. 12 is
    // held at step 9, the left end.
    const double k = value >= 1 ? value : 1 / value;
    const int step = int(std::clamp(std::round(k), 1.0, 9.0));
    return value >= 1 ? PairScaleMiddle + 1 - step : PairScaleMiddle - 1 + step;
}

/// The slider, with its style option open to the scale under it.
class TBalanceSlider : public QSlider
{
public:
    using QSlider::initStyleOption;
    using QSlider::QSlider;
};

/// The numbers under the slider's notches: 9 … 2 1 2 … 9, each under its notch.
class TScaleNumbers : public QWidget
{
public:
    // The numbers' places and colour are taken from the slider at each paint, so its moves,
    // resizes and enabling must trigger a repaint here.
    TScaleNumbers(TBalanceSlider& slider, QWidget* parent) : QWidget(parent), slider_(slider)
    {
        setMinimumHeight(fontMetrics().height());
        slider.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
            event->type() == QEvent::EnabledChange)
            update();
        // The event is only watched: the slider still has to handle it itself.
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionSlider option;
        slider_.initStyleOption(&option);
        const QRect groove = slider_.style()->subControlRect(QStyle::CC_Slider, &option,
                                                             QStyle::SC_SliderGroove, &slider_);
        const QRect handle = slider_.style()->subControlRect(QStyle::CC_Slider, &option,
                                                             QStyle::SC_SliderHandle, &slider_);
        // The handle's left edge travels the groove's width less its own, so a notch lies half a
        // handle further in than that edge. Using the whole groove would push the numbers away
        // from their notches towards both ends.
        const int span = groove.width() - handle.width();
        // Converts the groove's left edge to this widget's coordinates through the common parent,
        // which must therefore be an ancestor of the slider.
        const int origin = slider_.mapTo(parentWidget(), QPoint(groove.x(), 0)).x() - x();
        QPainter painter(this);
        painter.setPen(palette().color(slider_.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        // Each number gets a box two digits wide. With 16 intervals and a digit of 8 pixels, a
        // span below 256 counts as crowded; dropping the even steps still keeps both 9s and the
        // middle 1.
        const int width = fontMetrics().horizontalAdvance(QStringLiteral("9")) * 2;
        // Where the notches are too close for every number, the odd steps only.
        const bool crowded = span < 2 * PairScaleMiddle * width;
        for (int position = 0; position <= 2 * PairScaleMiddle; ++position) {
            const int step = std::abs(position - PairScaleMiddle) + 1;
            if (crowded && step % 2 == 0)
                continue;
            // With a span of 160 over 16 intervals, position 4 lies 40 pixels along and is
            // labelled 5.
            const int centre =
                origin + handle.width() / 2 +
                QStyle::sliderPositionFromValue(0, 2 * PairScaleMiddle, position, span);
            painter.drawText(QRect(centre - width / 2, 0, width, height()), Qt::AlignCenter,
                             QString::number(step));
        }
    }

private:
    TBalanceSlider& slider_;
};

/// Room for a name beside the slider; the whole name is in its tooltip.
constexpr int NameWidth = 110;

void ShowName(QLabel& label, const QString& name)
{
    label.setText(label.fontMetrics().elidedText(name, Qt::ElideRight, NameWidth));
    label.setToolTip(name);
}

} // namespace

// Builds the fields and wires them to one path: a user's choice goes to Choose, which stores it in
// value_, redraws every field through ShowValue and emits Chosen. The fields never update each
// other directly.
TVerbalEntry::TVerbalEntry(const TNumberStyle& style, QWidget* parent)
    : QWidget(parent), style_(style)
{
    aheadPicker_ = new QComboBox(this);
    aheadPicker_->setObjectName(QStringLiteral("VerbalAhead"));
    // Sizing by a minimum length keeps long item names from widening the window.
    aheadPicker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    aheadPicker_->setMinimumContentsLength(6);
    aheadPicker_->setToolTip(QStringLiteral("Какой из двух элементов важнее"));
    degreePicker_ = new QComboBox(this);
    degreePicker_->setObjectName(QStringLiteral("VerbalDegree"));
    degreePicker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    degreePicker_->setMinimumContentsLength(10);
    const QStringList steps = VerbalSteps();
    // Item index is step minus 1; the degree handler and ShowValue both count on this.
    for (int step = 1; step <= steps.size(); ++step)
        degreePicker_->addItem(QStringLiteral("%1 — %2").arg(step).arg(steps.at(step - 1)));
    // The closed picker may cut a long step; its list shows each whole.
    degreePicker_->view()->setMinimumWidth(degreePicker_->view()->sizeHintForColumn(0) + 24);
    degreePicker_->setToolTip(QStringLiteral("Насколько он важнее: шкала Саати словами"));

    // The numbers need the derived type for its style option, while the member holds a plain
    // QSlider.
    auto* slider = new TBalanceSlider(Qt::Horizontal, this);
    slider_ = slider;
    slider_->setObjectName(QStringLiteral("BalanceSlider"));
    slider_->setRange(0, 2 * PairScaleMiddle);
    slider_->setPageStep(2);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(1);
    // A drag chooses where it ends, not every step it passes.
    slider_->setTracking(false);
    slider_->setToolTip(QStringLiteral("Ближе к элементу - он важнее: 9 … 1 … 9"));
    leftName_ = new QLabel(this);
    leftName_->setObjectName(QStringLiteral("BalanceLeft"));
    rightName_ = new QLabel(this);
    rightName_->setObjectName(QStringLiteral("BalanceRight"));
    reading_ = new QLabel(this);
    reading_->setObjectName(QStringLiteral("VerbalReading"));
    reading_->setWordWrap(true);

    const auto buddy = [this](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        return label;
    };
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buddy(QStringLiteral("&Важнее:"), aheadPicker_), 0, 0);
    layout->addWidget(aheadPicker_, 0, 1);
    layout->addWidget(buddy(QStringLiteral("&Насколько:"), degreePicker_), 1, 0);
    layout->addWidget(degreePicker_, 1, 1);
    layout->addWidget(buddy(QStringLiteral("По&лзунок:"), slider_), 2, 0);
    auto* balance = new QHBoxLayout;
    balance->addWidget(leftName_);
    balance->addWidget(slider_, 1);
    balance->addWidget(rightName_);
    layout->addLayout(balance, 2, 1);
    // Sits in the slider's column, one row below, and is a child of the same widget, as its
    // coordinate mapping requires.
    auto* numbers = new TScaleNumbers(*slider, this);
    numbers->setObjectName(QStringLiteral("BalanceNumbers"));
    layout->addWidget(numbers, 3, 1);
    layout->addWidget(reading_, 4, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    // activated comes only from the user, so refilling the pickers in ShowValue doesn't come back
    // here.
    connect(aheadPicker_, &QComboBox::activated, this, [this](int ahead) {
        // An equal judgement has no degree to turn over. The picked item just stays selected, and
        // the degree handler reads it: picking the column item and then step 3 gives 1/3.
        if (!value_ || *value_ == 1)
            return;
        // The other item ahead by as much.
        const bool rowAhead = *value_ > 1;
        // Turning 3 over gives 1/3. An off-scale 2.5 becomes 1/2.5, so its degree is kept rather
        // than rounded.
        if ((ahead == 0) != rowAhead)
            Choose(1 / *value_);
    });
    connect(degreePicker_, &QComboBox::activated, this, [this](int item) {
        const double step = item + 1;
        // With neither item selected, as for an equal pair, the row item is taken to be ahead.
        const bool rowAhead = aheadPicker_->currentIndex() != 1;
        Choose(rowAhead ? step : 1 / step);
    });
    // Unlike activated, valueChanged also fires when the program moves the slider. Without the
    // showing_ check, merely displaying 3.4 could replace it with the scale value at its rounded
    // position.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        if (!showing_)
            Choose(PairScale().at(size_t(position)));
    });
    // Starts with no pair, so all three fields are disabled.
    ShowPair(QString(), QString(), std::nullopt);
}

QWidget* TVerbalEntry::FirstField() const
{
    return aheadPicker_;
}

QWidget* TVerbalEntry::LastField() const
{
    return slider_;
}

// Replaces the shown pair without emitting Chosen, so the owner may call it while handling that
// signal. Without a value the fields are disabled even if editable is true.
void TVerbalEntry::ShowPair(const QString& row, const QString& column, std::optional<double> value,
                            bool editable)
{
    row_ = row;
    column_ = column;
    value_ = value;
    const bool enabled = value.has_value() && editable;
    for (QWidget* field : {static_cast<QWidget*>(aheadPicker_),
                           static_cast<QWidget*>(degreePicker_), static_cast<QWidget*>(slider_)})
        field->setEnabled(enabled);
    ShowValue();
}

void TVerbalEntry::Choose(double value)
{
    // The same value again sends no signal, but the redraw is still needed. If the user picks an
    // item on an equal pair and then step 1, it clears that selection again.
    if (value_ && *value_ == value) {
        ShowValue();
        return;
    }
    value_ = value;
    ShowValue();
    // Emitted last, when value_ and the fields already agree, so a handler can read Value() or
    // show another pair.
    emit Chosen(value);
}

void TVerbalEntry::ShowValue()
{
    showing_ = true;
    // Refilled each time because the captions change with the pair; without a pair the list stays
    // empty.
    aheadPicker_->clear();
    if (value_) {
        aheadPicker_->addItems(
            {QStringLiteral("«%1»").arg(row_), QStringLiteral("«%1»").arg(column_)});
        const std::optional<int> step = ScaleStep(*value_);
        // Equal: neither is ahead. Off the scale: the item ahead, the degree blank.
        aheadPicker_->setCurrentIndex(step == 1 ? -1 : *value_ > 1 ? 0 : 1);
        degreePicker_->setCurrentIndex(step ? *step - 1 : -1);
        slider_->setValue(SliderPosition(*value_));
        reading_->setText(VerbalJudgement(*value_, row_, column_, style_.Separator));
    } else {
        degreePicker_->setCurrentIndex(-1);
        // Without a pair the disabled slider rests in the middle, leaning to neither side.
        slider_->setValue(PairScaleMiddle);
        reading_->clear();
    }
    ShowName(*leftName_, row_);
    ShowName(*rightName_, column_);
    // Lowered only after the slider has been set, since its valueChanged arrives during setValue.
    showing_ = false;
}

} // namespace kelm
