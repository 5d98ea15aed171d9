// SPDX-License-Identifier: MIT
#include "kelm/model/NumberStyle.h"

#include "kelm/data/MatrixFile.h"

namespace kelm
{

// Builds a number style from the user's decimal separator and gives that separator as a byte.
TNumberStyle TNumberStyle::System()
{
    return TNumberStyle(UserDecimalSeparator());
}

char TNumberStyle::SeparatorByte() const
{
    // The qualifier is needed: the bare name would find this method.
    return kelm::SeparatorByte(Separator);
}

} // namespace kelm
