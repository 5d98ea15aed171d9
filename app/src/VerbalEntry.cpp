// SPDX-License-Identifier: MIT
#include "VerbalEntry.h"

#include "kelm/insight/VerbalScale.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace kelm
{

namespace
{

/// The slider's position for value: its place on the scale, or the nearest step's.
int SliderPosition(double value)
{
    if (const std::optional<int> position = PairScalePosition(value))
        return *position;
    const double k = value >= 1 ? value : 1 / value;
    const int step = int(std::clamp(std::round(k), 1.0, 9.0));
    return value >= 1 ? PairScaleMiddle + 1 - step : PairScaleMiddle - 1 + step;
}

/// Room for a name beside the slider; the whole name is in its tooltip.
constexpr int NameWidth = 130;

void ShowName(QLabel& label, const QString& name)
{
    label.setText(label.fontMetrics().elidedText(name, Qt::ElideRight, NameWidth));
    label.setToolTip(name);
}

} // namespace

TVerbalEntry::TVerbalEntry(const TNumberStyle& style, QWidget* parent)
    : QWidget(parent), style_(style)
{
    aheadPicker_ = new QComboBox(this);
    aheadPicker_->setObjectName(QStringLiteral("VerbalAhead"));
    aheadPicker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    aheadPicker_->setMinimumContentsLength(10);
    aheadPicker_->setToolTip(QStringLiteral("Какой из двух элементов важнее"));
    degreePicker_ = new QComboBox(this);
    degreePicker_->setObjectName(QStringLiteral("VerbalDegree"));
    degreePicker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    degreePicker_->setMinimumContentsLength(16);
    const QStringList steps = VerbalSteps();
    for (int step = 1; step <= steps.size(); ++step)
        degreePicker_->addItem(QStringLiteral("%1 — %2").arg(step).arg(steps.at(step - 1)));
    // The closed picker may cut a long step; its list shows each whole.
    degreePicker_->view()->setMinimumWidth(degreePicker_->view()->sizeHintForColumn(0) + 24);
    degreePicker_->setToolTip(QStringLiteral("Насколько он важнее: шкала Саати словами"));

    slider_ = new QSlider(Qt::Horizontal, this);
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
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(aheadPicker_, 2);
    pickers->addWidget(buddy(QStringLiteral("&Насколько:"), degreePicker_));
    pickers->addWidget(degreePicker_, 3);
    layout->addLayout(pickers, 0, 1);
    layout->addWidget(buddy(QStringLiteral("По&лзунок:"), slider_), 1, 0);
    auto* balance = new QHBoxLayout;
    balance->addWidget(leftName_);
    balance->addWidget(slider_, 1);
    balance->addWidget(rightName_);
    layout->addLayout(balance, 1, 1);
    layout->addWidget(reading_, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(aheadPicker_, &QComboBox::activated, this, [this](int ahead) {
        if (!value_ || *value_ == 1)
            return;
        // The other item ahead by as much.
        const bool rowAhead = *value_ > 1;
        if ((ahead == 0) != rowAhead)
            Choose(1 / *value_);
    });
    connect(degreePicker_, &QComboBox::activated, this, [this](int item) {
        const double step = item + 1;
        const bool rowAhead = aheadPicker_->currentIndex() != 1;
        Choose(rowAhead ? step : 1 / step);
    });
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        if (!showing_)
            Choose(PairScale().at(size_t(position)));
    });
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
    if (value_ && *value_ == value) {
        ShowValue();
        return;
    }
    value_ = value;
    ShowValue();
    emit Chosen(value);
}

void TVerbalEntry::ShowValue()
{
    showing_ = true;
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
        slider_->setValue(PairScaleMiddle);
        reading_->clear();
    }
    ShowName(*leftName_, row_);
    ShowName(*rightName_, column_);
    showing_ = false;
}

} // namespace kelm
