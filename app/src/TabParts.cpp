// SPDX-License-Identifier: MIT
#include "TabParts.h"
#include "CopyableTableView.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSplitter>

namespace kelm
{

// Shared pieces of the result tabs: builders for selectors, summaries and tables, and functions
// that name matrices and their items. Matrices are indexed from 0, and a matrix whose Criterion is
// 0 compares the criteria themselves, while the others compare objects. FillMatrixSelector stores
// the matrix index as item data, and that index suits MatrixTitle, ItemNames and KindOf.
QComboBox* AddSelector(QBoxLayout& layout, const QString& label, const char* name)
{
    auto* row = new QWidget;
    row->setObjectName(QLatin1String(name) + QStringLiteral("Row"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* selector = new QComboBox(row);
    selector->setObjectName(QLatin1String(name));
    selector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    rowLayout->addWidget(new QLabel(label, row));
    rowLayout->addWidget(selector);
    rowLayout->addStretch(1);
    layout.addWidget(row);
    return selector;
}

QLabel* AddSummary(QBoxLayout& layout, const char* name)
{
    auto* summary = new QLabel;
    summary->setObjectName(QLatin1String(name));
    summary->setWordWrap(true);
    // Plain text shows names holding characters such as "<" as they are, instead of reading them
    // as markup.
    summary->setTextFormat(Qt::PlainText);
    layout.addWidget(summary);
    return summary;
}

TCopyableTableView* AddTable(QWidget& parent, const char* name, QAbstractItemModel* model)
{
    auto* view = new TCopyableTableView(&parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    // Any other parent only owns the view; placing it is left to the caller.
    if (auto* splitter = qobject_cast<QSplitter*>(&parent))
        splitter->addWidget(view);
    return view;
}

QString NotAnalysedText()
{
    return QStringLiteral("В папке меньше трёх файлов: иерархия не анализируется.");
}

// The index must be valid, as it is not checked. A matrix with Criterion 2 and File "b.csv", under
// the criteria {"Цена", "Вид"}, gives "Критерий 2: Вид (b.csv)".
QString MatrixTitle(const THierarchy& hierarchy, int matrix)
{
    const THierarchyMatrix& m = hierarchy.Matrices[size_t(matrix)];
    if (m.Criterion == 0)
        return QStringLiteral("Критерии (") + m.File + QLatin1Char(')');
    return QStringLiteral("Критерий ") + QString::number(m.Criterion) + QStringLiteral(": ") +
           hierarchy.Criteria.value(m.Criterion - 1) + QStringLiteral(" (") + m.File +
           QLatin1Char(')');
}

void FillMatrixSelector(QComboBox& selector, const TAnalysisResults& results, bool withOverall)
{
    // Refilling would otherwise announce index changes to whoever listens to the selector.
    const QSignalBlocker block(selector);
    selector.clear();
    const bool hierarchy = results.Hierarchy.has_value();
    // The parent is the row made by AddSelector, so the label is hidden along with the selector.
    if (QWidget* row = selector.parentWidget())
        row->setVisible(hierarchy);
    if (!hierarchy)
        return;
    // The overall result carries -1 as its data. With it present, matrix 0 is at position 1, so
    // the item's data and not its position tells the matrix.
    if (withOverall)
        selector.addItem(QStringLiteral("Итог иерархии"), -1);
    for (int m = 0; m < int(results.Hierarchy->Matrices.size()); ++m)
        selector.addItem(MatrixTitle(*results.Hierarchy, m), m);
    selector.setCurrentIndex(0);
}

QStringList ItemNames(const TAnalysisResults& results, int matrix)
{
    // For a single matrix the index is ignored. For a hierarchy, -1 or an index past the end gives
    // an empty list.
    if (results.Matrix)
        return results.Matrix->Names;
    if (!results.Hierarchy || matrix < 0 || matrix >= int(results.Hierarchy->Matrices.size()))
        return {};
    return results.Hierarchy->Matrices[size_t(matrix)].Criterion == 0 ? results.Hierarchy->Criteria
                                                                      : results.Hierarchy->Objects;
}

QString LabelOf(int item, ItemKind kind)
{
    return InsightLabel(kind, item);
}

QString LabelAndName(int item, const QStringList& names, ItemKind kind)
{
    // An item outside the list and a name of spaces alone both end up empty, leaving just the
    // label.
    const QString name = names.value(item - 1).trimmed();
    return name.isEmpty() ? LabelOf(item, kind) : LabelOf(item, kind) + QLatin1Char(' ') + name;
}

ItemKind KindOf(const TAnalysisResults& results, int matrix)
{
    // The range is tested before the matrix is indexed; -1, an index past the end and results
    // without a hierarchy all count as objects.
    const bool criteria = results.Hierarchy && matrix >= 0 &&
                          matrix < int(results.Hierarchy->Matrices.size()) &&
                          results.Hierarchy->Matrices[size_t(matrix)].Criterion == 0;
    return criteria ? ItemKind::Criterion : ItemKind::Object;
}

} // namespace kelm
