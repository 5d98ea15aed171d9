// SPDX-License-Identifier: MIT
#include "kelm/app/Startup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace kelm
{

// Two helpers for program start: one tells whether a window has any display to open on, the other
// installs Qt's own translations. The first reads only the environment and the arguments, so it
// needs no application object, while the second needs one to exist.
std::optional<QString> MissingDisplayMessage(int argc, const char* const* argv)
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        // A variable that is set but empty counts as not set.
        if (!qEnvironmentVariableIsEmpty(name))
            return std::nullopt;
    }
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "-platform") == 0 || std::strcmp(argv[k], "--platform") == 0)
            return std::nullopt;
    }
    return QStringLiteral(
        "kelm-ahp: окно негде показать: не задан дисплей. Задайте DISPLAY (X11) или "
        "WAYLAND_DISPLAY (Wayland), либо QT_QPA_PLATFORM (например, QT_QPA_PLATFORM=offscreen "
        "для работы без экрана).");
}

// Returns the installed translator, owned by the application, or null when loading or installing
// fails; the unused object is then deleted.
QTranslator* InstallQtTranslations(const QLocale& locale)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt" pulls in qtbase, which holds the texts of the widgets' dialogs and menus.
    if (translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

} // namespace kelm
