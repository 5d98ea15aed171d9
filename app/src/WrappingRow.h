// SPDX-License-Identifier: MIT
#pragma once

#include <QLayout>
#include <QList>

namespace kelm
{

/// A row of buttons that wraps onto more lines where the width is short, instead of
/// squeezing them (Qt elides a button's text once it is narrower than its text asks: «Опрос
/// по пар…»). The items keep their order and their size hints; the last one stands at the
/// right end of the last line, as a Close button after a stretch would.
class TWrappingRow : public QLayout
{
public:
    explicit TWrappingRow(QWidget* parent = nullptr);
    ~TWrappingRow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    /// Lays the visible items out in rect (only measuring, unless place); the height used.
    int Arrange(const QRect& rect, bool place) const;
    /// The spacing set, else the style's between two buttons.
    int Gap(Qt::Orientation orientation) const;

    QList<QLayoutItem*> items_;
};

} // namespace kelm
