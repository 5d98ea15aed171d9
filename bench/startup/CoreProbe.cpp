// SPDX-License-Identifier: MIT
// kelm-core-probe: the least a Qt command-line program does, a QCoreApplication made and
// left. The yardstick of kelm-cli's start-up: `kelm-cli matrix` of a small file is timed
// beside it.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return 0;
}
