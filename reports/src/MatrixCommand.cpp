// SPDX-License-Identifier: MIT
#include "kelm/Commands.h"

namespace kelm {

// Placeholder until the single-matrix analysis lands: runs only the command's end steps.
void mmOpenClick(TCommandState&, IHost& host)
{
    host.EnableSave();
}

void mmAnalysisClick(TCommandState&, IHost&) {}

} // namespace kelm
