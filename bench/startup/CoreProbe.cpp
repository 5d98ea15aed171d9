// SPDX-License-Identifier: MIT
// kelm-core-probe: the least a Qt command-line program does, a QCoreApplication made and
// left. The yardstick of kelm-cli's start-up: `kelm-cli matrix` of a small file is timed
// beside it. Built with KELM_PROBE_ALGLIB (kelm-core-alglib-probe), the same program holds
// ALGLIB's decomposition as kelm-cli does, without calling it.
#include <QCoreApplication>

#ifdef KELM_PROBE_ALGLIB
#include <linalg.h>
#endif

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
#ifdef KELM_PROBE_ALGLIB
    // Taking its address keeps rmatrixevd, and all of ALGLIB it reaches, in the program.
    auto* volatile decomposition = &alglib::rmatrixevd;
    (void)decomposition;
#endif
    return 0;
}
