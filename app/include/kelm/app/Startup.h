// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

class QTranslator;

namespace kelm
{

/// Why the window cannot open, when no display is named: none of DISPLAY, WAYLAND_DISPLAY
/// and QT_QPA_PLATFORM is set and no -platform argument is given. Qt would abort on it;
/// checked before the application object exists.
std::optional<QString> MissingDisplayMessage(int argc, const char* const* argv);

/// Installs Qt's own translations (its dialogs, buttons and context menus) for locale, from
/// Qt's translations folder. Returns the installed translator, or nullptr where Qt has none
/// for the locale. Needs the application object.
QTranslator* InstallQtTranslations(const QLocale& locale);

} // namespace kelm
