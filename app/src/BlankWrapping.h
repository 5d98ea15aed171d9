// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class QLabel;

namespace kelm
{

/// Text for the results pane that wraps only at blanks. Qt breaks lines wherever Unicode
/// allows, which splits an item label after its point ("O." at the end of a line, "12" on
/// the next); a zero width joiner after such a place forbids the break. The joiner shows
/// nothing and adds no cursor position; it is no part of the pane's lines.
QString WrapOnlyAtBlanks(const QString& text);
/// The same of lines joined by line feeds, without a copy of them joined first.
QString WrapOnlyAtBlanks(const QStringList& lines);

/// The pane's text without the joiners that WrapOnlyAtBlanks adds.
QString WithoutJoiners(QString text);

/// Shows text in a word-wrapped label, wrapping only at blanks ("O.2" stays whole). What is
/// copied from the label (Ctrl+C, its menu, the selection) is the text without the joiners.
void SetWrappedOnlyAtBlanks(QLabel& label, const QString& text);

} // namespace kelm
