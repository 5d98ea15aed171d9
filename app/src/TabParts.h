// SPDX-License-Identifier: MIT
#pragma once

#include "AnalysisResults.h"

#include "kelm/insight/InsightText.h"

#include <QString>

class QAbstractItemModel;
class QBoxLayout;
class QComboBox;
class QLabel;
class QWidget;

namespace kelm
{

/// A labelled selector in a row of its own at the end of layout.
QComboBox* AddSelector(QBoxLayout& layout, const QString& label, const char* name);
/// A label of word-wrapped summary lines at the end of layout.
QLabel* AddSummary(QBoxLayout& layout, const char* name);

class TCopyableTableView;

/// A table view named name over model, in parent (added to it when it is a splitter).
TCopyableTableView* AddTable(QWidget& parent, const char* name, QAbstractItemModel* model);

/// What a tab says of a hierarchy folder that is left unanalysed.
QString NotAnalysedText();

/// The matrices of a hierarchy in the selector (the criteria matrix, then one per
/// criterion), led by its overall result when withOverall; hidden for a single matrix.
void FillMatrixSelector(QComboBox& selector, const TAnalysisResults& results, bool withOverall);

/// How the selector names a hierarchy's matrix: its role and its file.
QString MatrixTitle(const THierarchy& hierarchy, int matrix);

/// The names of a matrix's items: of the matrix file, or of a hierarchy's matrix (its
/// criteria, or its objects).
QStringList ItemNames(const TAnalysisResults& results, int matrix);

/// Item labels as the reports write them: "O.1", … for objects, "К.1", … for criteria.
QString LabelOf(int item, ItemKind kind = ItemKind::Object);
/// An item's label with its name, as legends and tooltips name it: "O.1 Лада Веста" (the
/// label alone for an item without a name).
QString LabelAndName(int item, const QStringList& names, ItemKind kind = ItemKind::Object);

/// Whose items a matrix of the results ranks: a hierarchy's criteria matrix ranks criteria.
ItemKind KindOf(const TAnalysisResults& results, int matrix);

} // namespace kelm
