// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QSize>

#include <functional>

class QWidget;

namespace kelm
{

/// The window frame's margins as the window system reports them.
using FrameMargins = std::function<QMargins()>;

/// Gives a top-level window the outer size outer (its frame included) when it is first in
/// the normal state (neither maximized, minimized nor full screen), centred on its screen.
/// The frame is known only once the window system has framed the window, so the size is set
/// again when the frame arrives later, as long as the user has not resized the window. frame
/// replaces the window system's margins (for tests).
void KeepOuterSize(QWidget& window, QSize outer, FrameMargins frame = {});

} // namespace kelm
