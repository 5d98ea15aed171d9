// SPDX-License-Identifier: MIT
#pragma once

class QFileDialog;

namespace kelm
{

/// Tidies a file dialog of the window: the popup of its name completer closes with the
/// dialog (it stayed floating over the window after Enter), and, with clearSelection, its
/// views start without a selection each time it is shown (the file chosen last stayed
/// selected in an open dialog whose name field was empty).
void TidyFileDialog(QFileDialog& dialog, bool clearSelection);

} // namespace kelm
