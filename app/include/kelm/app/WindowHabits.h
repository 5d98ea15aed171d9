// SPDX-License-Identifier: MIT
#pragma once

// What every window beside the main one does alike: the keyboard reaches each of its
// fields, the mouse wheel changes no count by passing over it, and the window fits the
// screen at the size the user left it.

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QAbstractSpinBox;
class QSettings;
class QWidget;

namespace kelm
{

/// The program's own settings (window sizes, folders, recent files): an INI file in the
/// user's configuration folder, which a test redirects with QStandardPaths' test mode.
std::unique_ptr<QSettings> ProgramSettings();

/// Tab and Shift+Tab leave every table of window for the next or previous field, as they
/// leave any other field; the arrow keys still move within a table.
void LeaveTablesByTab(QWidget& window);

/// Ctrl+S runs save, Ctrl+Shift+S saveAs and Ctrl+W closes the window, wherever the focus
/// is in it.
void AddFileShortcuts(QWidget& window, const std::function<void()>& save,
                      const std::function<void()>& saveAs);

/// The wheel changes spin only while it has the focus: passing over it changes nothing.
void WheelOnlyWithFocus(QAbstractSpinBox& spin);

/// The size a window opens at: remembered, or else preferred; within available less the
/// allowance for a frame, and never below minimum.
QSize OpeningSize(QSize remembered, QSize preferred, QSize minimum, const QRect& available);

/// Opens window at OpeningSize on its screen, and remembers its size under key when it is
/// closed in the normal state.
void FitAndRemember(QWidget& window, const QString& key, QSize preferred);

} // namespace kelm
