// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QCloseEvent;

namespace kelm
{

/// The About box: a modeless window with the product's name, version and contact lines.
/// Its "OK" confirms it (Confirmed), which the main window waits for before it enables the
/// analysis menus. The title-bar close button only hides it; Esc does nothing.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    /// Shows the box centred on the screen unless it is visible already (then nothing
    /// happens; it is not raised either).
    void ShowBox();
    /// "OK": hides the box, then reports the confirmation.
    void OKButtonClick();

    /// Esc and every other way of cancelling do nothing: the box has no cancel.
    void reject() override {}

signals:
    void Confirmed();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace kelm
