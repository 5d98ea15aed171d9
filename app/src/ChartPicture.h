// SPDX-License-Identifier: MIT
#pragma once

#include "ToolsMenu.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace kelm
{

/// The widget as a PNG image of its size on screen in device pixels (a 2x screen gives twice
/// the pixels each way), its density the screen's pixel ratio times 96 dots per inch. A
/// widget with no pixels raises an error rather than giving an empty picture.
QByteArray PngPicture(QWidget& widget);
/// The widget as an SVG drawing of its size on screen; the same error for one of no size.
QByteArray SvgPicture(QWidget& widget, const QString& title);

/// Writes the widget's picture to path through the project's file writer: SVG when the
/// name ends in ".svg" (any case), PNG otherwise. A failure raises "Cannot create file …".
void SavePicture(QWidget& widget, const QString& path, const QString& title);

/// "Сохранить рисунок…": asks for a PNG or SVG file and writes a chart's picture into it,
/// an error going to the error box.
struct TPictureSaver {
    TToolsMenu::TDialogRunner RunDialog;
    TToolsMenu::TGuard Guard;
    /// The name of what the pictures show ("Car"), which starts the proposed file name.
    std::function<QString()> SourceStem;

    /// Proposes "STEM - VIEW.png" in the pictures' folder; once written, says so.
    void Save(QWidget& chart, const QString& title, const QString& view) const;
};

/// The button under a chart that saves its picture; title names the picture, view the
/// chart in the proposed file name ("чувствительность"). text is the button's, for a window
/// whose other controls already take its mnemonic.
QPushButton* SavePictureButton(QWidget& chart, const TPictureSaver& saver,
                               const std::function<QString()>& title, const QString& view,
                               const QString& text = QStringLiteral("Сохранить &рисунок…"));

} // namespace kelm
