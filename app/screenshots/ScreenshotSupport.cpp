// SPDX-License-Identifier: MIT
#include "ScreenshotSupport.h"

#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace kelm::screenshots
{

// Gives the screenshot programs their output folder and saves a window's picture as a file, with
// written paths on stdout and failures on stderr.
std::optional<QDir> OutputFolder(int argc, char** argv, const char* program)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", program);
        return std::nullopt;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.absolutePath());
    return out;
}

bool Shoot(QWidget& window, const QString& path, int settleMs)
{
    // qWait keeps processing events while it waits, so pending layout and paint work gets done
    // before the grab.
    QTest::qWait(settleMs);
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace kelm::screenshots
