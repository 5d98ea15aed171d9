// SPDX-License-Identifier: MIT
#include "kelm/Commands.h"

namespace kelm
{

// Placeholder until the hierarchy analysis lands: runs only the command's end steps.
void mmGroupClick(TCommandState&, IHost& host)
{
    host.EnableSave();
}

void AnalyseHierarchyMatrix(TCommandState&, IHost&, int) {}

void WriteHierarchySynthesis(TCommandState&, IHost&) {}

} // namespace kelm
