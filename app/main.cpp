// SPDX-License-Identifier: MIT
#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"
#include "kelm/app/Startup.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

// Starts the program and runs its event loop, or prints a message to stderr and returns 1 when no
// display is named.
int main(int argc, char* argv[])
{
    if (const std::optional<QString> message = kelm::MissingDisplayMessage(argc, argv)) {
        std::fprintf(stderr, "%s\n", message->toLocal8Bit().constData());
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(kelm::ApplicationTitle());
    // Done before the windows are built, so text they take from Qt is already translated.
    kelm::InstallQtTranslations(QLocale::system());
    kelm::TForm1 form;
    kelm::TAboutBox about;
    form.SetAboutBox(&about);
    form.showMaximized();
    return application.exec();
}
