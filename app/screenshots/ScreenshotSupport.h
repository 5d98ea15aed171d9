// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QString>

#include <optional>

class QWidget;

namespace kelm::screenshots
{

/// The folder named by the one argument, created if need be; without exactly one argument,
/// prints "usage: PROGRAM FOLDER" and gives nothing.
std::optional<QDir> OutputFolder(int argc, char** argv, const char* program);

/// Lets the window settle for settleMs (layouts, charts' animations), then writes its picture
/// to path and prints the path. False, with a message, when the file cannot be written.
bool Shoot(QWidget& window, const QString& path, int settleMs);

} // namespace kelm::screenshots
