// SPDX-License-Identifier: MIT
#include "kelm/insight/InsightText.h"

#include "kelm/insight/Hierarchy.h"

#include "kelm/model/NumberFormat.h"

namespace kelm
{

// Makes the labels, padded cells and heading lines of text reports. RankList and
// HierarchyMatrixHeading both take their labels from InsightLabel, so a criterion reads the same
// in a ranking and in a heading. Number formatting follows the TNumberStyle passed in.
QString InsightLabel(ItemKind kind, int number)
{
    return (kind == ItemKind::Criterion ? QStringLiteral("К.") : QStringLiteral("O.")) +
           QString::number(number);
}

QString RankList(ItemKind kind, const std::vector<int>& ranking)
{
    QString text;
    for (const int item : ranking) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += InsightLabel(kind, item);
    }
    return text;
}

QString NumberListSeparator(const TNumberStyle& style)
{
    // With a decimal comma, a comma between items would blur them: 0,5 and 0,25 are joined as
    // "0,5; 0,25".
    return style.Separator == QLatin1Char(',') ? QStringLiteral("; ") : QStringLiteral(", ");
}

QString FixedOrDash(std::optional<long double> value, int width, int decimals,
                    const TNumberStyle& style)
{
    // Padded to the same width as a number, so the column stays aligned.
    if (!value)
        return PadLeft(QStringLiteral("-"), width);
    return style.Fixed(*value, width, decimals);
}

QString PadRight(const QString& text, int width)
{
    // Text longer than width is kept whole, not cut.
    return text.leftJustified(width, QLatin1Char(' '));
}

bool AppendHierarchyHead(QStringList& lines, const QString& title, const THierarchy& hierarchy)
{
    lines << title + QStringLiteral(" - иерархия ") + hierarchy.Folder;
    if (!hierarchy.Analysed) {
        // False tells the caller that only the title and this notice were added, without a goal
        // line.
        lines << QStringLiteral("В папке меньше трёх файлов: иерархия не анализируется");
        return false;
    }
    lines << QStringLiteral("Цель анализа - ") + hierarchy.Goal;
    return true;
}

QString HierarchyMatrixHeading(const THierarchy& hierarchy, const THierarchyMatrix& matrix)
{
    // Criterion 0 marks the criteria matrix; others count from 1, hence the - 1 in the name
    // lookup.
    return (matrix.Criterion == 0
                ? QStringLiteral("Матрица критериев - ")
                : QStringLiteral("Матрица объектов по критерию ") +
                      InsightLabel(ItemKind::Criterion, matrix.Criterion) + QStringLiteral(" (") +
                      hierarchy.Criteria.value(matrix.Criterion - 1) + QStringLiteral(") - ")) +
           matrix.File;
}

} // namespace kelm
