// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace kelm
{

/// What to do with cells that break the reciprocal rules before a save.
enum class TRuleAnswer { Normalise, KeepAsInFile, Cancel };

/// Asks it in a box titled title: the cells are named by where (e.g. "они в списке
/// отличий"); canKeep offers "Записать как в файле", where the file's fields are at hand.
TRuleAnswer AskAboutRuleBreaks(QWidget* parent, const QString& title, const QString& where,
                               bool canKeep);

} // namespace kelm
