// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>

namespace kelm
{

/// The program's picture (a goal over a row of alternatives) at size x size pixels.
QPixmap ProgramPicture(int size);
/// The program's icon, from the program's picture at the usual icon sizes.
QIcon ProgramIcon();

/// The menu pictures, 18 x 18 pixels, and the 16 x 16 picture of "Save".
QIcon MatrixPicture();
QIcon HierarchyPicture();
QIcon SummaryPicture();
QIcon DetailedPicture();
QIcon SavePicture();

} // namespace kelm
