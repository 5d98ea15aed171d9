// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace kelm
{

/// Why the window cannot open, when no display is named: none of DISPLAY, WAYLAND_DISPLAY
/// and QT_QPA_PLATFORM is set and no -platform argument is given. Qt would abort on it;
/// checked before the application object exists.
std::optional<QString> MissingDisplayMessage(int argc, const char* const* argv);


} // namespace kelm
