// SPDX-License-Identifier: MIT
#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(kelm::ApplicationTitle());
    kelm::TForm1 form;
    kelm::TAboutBox about;
    form.SetAboutBox(&about);
    form.showMaximized();
    return application.exec();
}
