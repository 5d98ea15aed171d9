// SPDX-License-Identifier: MIT
#include "kelm/insight/InsightText.h"
#include "kelm/insight/MethodsWriters.h"
#include "kelm/insight/Verdicts.h"

#include "kelm/model/NumberFormat.h"

namespace kelm
{

// Lays out the comparison of methods as lines of Russian text, for one matrix or for a hierarchy.
// The Append helpers add their section to a shared list of lines, so the order of the calls is the
// order of the report. For each matrix come a warning if it is not reciprocal, the table of
// methods and the consistency figures. The hierarchy report ends with the overall priorities and
// rankings. Fixed column widths keep heads and numbers aligned, and numbers are formatted through
// the caller's style.
QString MethodTitle(PriorityMethod method)
{
    switch (method) {
    case PriorityMethod::Eigenvector:
        return QStringLiteral("Собственный вектор");
    case PriorityMethod::GeometricMean:
        return QStringLiteral("Геометрическое среднее");
    case PriorityMethod::ColumnSums:
        return QStringLiteral("Суммы столбцов");
    }
    return {};
}

// Empty without a triad, in which case AppendMeasure adds no note. Otherwise the three numbers in
// their stored order, as in "тройка (1, 2, 3)".
QString KoczkodajTriadText(const TConsistency& consistency)
{
    if (!consistency.KoczkodajTriad)
        return {};
    const std::array<int, 3>& triad = *consistency.KoczkodajTriad;
    return QStringLiteral("тройка (%1, %2, %3)").arg(triad[0]).arg(triad[1]).arg(triad[2]);
}

namespace
{

// Shared by the column heads, the item rows and the lambda and CI rows; a different width in one
// of them would shift its numbers out of line.
constexpr int LabelWidth = 8;
// One column per method. With the label this makes 8 + 3 * 17 = 59 characters before an item's
// name.
constexpr int ColumnWidth = 17;
// Includes the two spaces of indent, which leaves 42 characters for a measure's title.
constexpr int MeasureWidth = 44;

// The order of the heads is written out here, while the cells below them follow PriorityMethods.
// The two must agree: eigenvector, geometric mean, column sums.
QString ColumnHeads(ItemKind kind)
{
    return PadRight(kind == ItemKind::Criterion ? QStringLiteral("Критерий")
                                                : QStringLiteral("Объект"),
                    LabelWidth) +
           PadLeft(QStringLiteral("Собств. вектор"), ColumnWidth) +
           PadLeft(QStringLiteral("Геом. среднее"), ColumnWidth) +
           PadLeft(QStringLiteral("Суммы столбцов"), ColumnWidth);
}

/// A limit's verdict in the words of the verdicts below it ("приемлемо", "неприемлемо").
QString Acceptability(std::optional<bool> value)
{
    // The dash stands for no verdict, as distinct from an unfavourable one.
    return value ? VerdictWord(*value) : QStringLiteral("-");
}

/// The priorities table of the three methods, their lambda and CI, and the rankings.
void AppendMethods(QStringList& lines, const TMethodsComparison& methods, ItemKind kind,
                   const QStringList& names, const TNumberStyle& style)
{
    // Without convergence the comparison holds no figures, so this one line replaces the whole
    // section.
    if (!methods.Converged) {
        lines << QStringLiteral("Алгоритм не сошелся!!!");
        return;
    }
    lines << ColumnHeads(kind);
    // The eigenvector's priorities set the number of rows. The other methods are read at the same
    // index without a check, so they must have as many.
    const size_t n = methods[PriorityMethod::Eigenvector].Priorities.size();
    for (size_t i = 0; i < n; ++i) {
        QString line = PadRight(InsightLabel(kind, int(i) + 1), LabelWidth);
        for (const PriorityMethod method : PriorityMethods)
            line += style.Fixed(methods[method].Priorities[i], ColumnWidth, 4);
        // There may be fewer names than items; such a row ends after its numbers.
        if (int(i) < names.size())
            line += QStringLiteral("   ") + names[int(i)];
        lines << line;
    }
    QString lambda = PadRight(QStringLiteral("Лямбда"), LabelWidth);
    QString ci = PadRight(QStringLiteral("ИС"), LabelWidth);
    for (const PriorityMethod method : PriorityMethods) {
        lambda += style.Fixed(methods[method].Lambda, ColumnWidth, 6);
        ci += style.Fixed(methods[method].ConsistencyIndex, ColumnWidth, 4);
    }
    lines << lambda << ci;
    lines << QStringLiteral("Ранжирование:");
    for (const PriorityMethod method : PriorityMethods) {
        QString line = QStringLiteral("  ") + PadRight(MethodTitle(method), 24) +
                       RankList(kind, methods[method].Ranking);
        // The eigenvector is what the others are compared with, so its own line carries no remark.
        if (method != PriorityMethod::Eigenvector)
            line += methods[method].RankingDiffers
                        ? QStringLiteral("  (отличается от собственного вектора)")
                        : QStringLiteral("  (совпадает с собственным вектором)");
        lines << line;
    }
}

// The value follows the padded title, and a note comes two spaces after it. An empty note adds
// nothing, not even the spaces.
void AppendMeasure(QStringList& lines, const QString& title, const QString& value,
                   const QString& note = {})
{
    lines << PadRight(QStringLiteral("  ") + title, MeasureWidth) + value +
                 (note.isEmpty() ? QString() : QStringLiteral("  ") + note);
}

void AppendConsistency(QStringList& lines, const TConsistency& c, int order,
                       const TNumberStyle& style)
{
    // A missing lambda max is taken to mean that there are no figures at all, so the heading is
    // left out too.
    if (!c.LambdaMax)
        return;
    // One width for every measure, so that the values line up and the notes after them start
    // together.
    const auto fixed = [&](std::optional<long double> value, int decimals) {
        return FixedOrDash(value, 10, decimals, style);
    };
    lines << QStringLiteral("Показатели согласованности:");
    AppendMeasure(lines, QStringLiteral("Лямбда max"), fixed(c.LambdaMax, 6));
    AppendMeasure(lines, QStringLiteral("ИС"), fixed(c.ConsistencyIndex, 4));
    AppendMeasure(lines, QStringLiteral("ОС (таблица программы)"), fixed(c.ConsistencyRatio, 4));
    AppendMeasure(lines, QStringLiteral("ОС (Саати, 2005)"), fixed(c.CrSaaty2005, 4));
    AppendMeasure(lines, QStringLiteral("ОС (Донеган и Додд, 1991)"), fixed(c.CrDoneganDodd, 4));
    AppendMeasure(lines, QStringLiteral("ОС (Алонсо и Ламата, 2006)"), fixed(c.CrAlonsoLamata, 4));
    AppendMeasure(lines, QStringLiteral("Рекомендуемый предел ОС (Саати)"),
                  fixed(c.SaatyCrThreshold, 2));
    AppendMeasure(lines, QStringLiteral("Предел лямбда max (Алонсо и Ламата)"),
                  fixed(c.AlonsoLamataThreshold, 4), Acceptability(c.AlonsoLamataAcceptable));
    AppendMeasure(lines, QStringLiteral("ОС Алонсо и Ламаты"), fixed(c.AlonsoLamataCr, 4));
    // The note joins the limit and its verdict, as in "предел 0.37: приемлемо", with the limit at
    // width 0 to avoid padding inside the sentence. Without a limit there is no note.
    AppendMeasure(lines, QStringLiteral("Геометрический индекс GCI"), fixed(c.Gci, 4),
                  c.GciThreshold ? QStringLiteral("предел ") + style.Fixed(*c.GciThreshold, 0, 2) +
                                       QStringLiteral(": ") + Acceptability(c.GciAcceptable)
                                 : QString());
    AppendMeasure(lines, QStringLiteral("Индекс Кочкодая"), fixed(c.Koczkodaj, 4),
                  KoczkodajTriadText(c));
    const std::vector<TVerdict> verdicts = ConsistencyVerdicts(order, c);
    // Returns before the heading, which would otherwise stand over an empty list.
    if (verdicts.empty())
        return;
    lines << QStringLiteral("Оценки согласованности:");
    for (const TVerdict& verdict : verdicts)
        lines << QStringLiteral("  ") + VerdictText(verdict, style);
    if (const std::optional<QString> note = VerdictsNote(verdicts, style))
        lines << QStringLiteral("  ") + *note;
}

void AppendWarning(QStringList& lines, bool reciprocal)
{
    if (!reciprocal)
        lines << QStringLiteral("Внимание: матрица не обратно симметрична; пара суждений "
                                "берётся по верхней ячейке: a_ij и 1/a_ij");
}

} // namespace

QStringList MethodsText(const TMatrixDocument& document, const TMethodsComparison& methods,
                        const TConsistency& consistency, const TNumberStyle& style)
{
    QStringList lines;
    lines << QStringLiteral("Методы расчёта приоритетов - ") + document.File;
    lines << QStringLiteral("Цель анализа (или критерий оценки) - ") + document.Goal;
    lines << QStringLiteral("Порядок матрицы ") + QString::number(document.Analysis.Order);
    AppendWarning(lines, document.Analysis.Reciprocal);
    lines << QString();
    // A single matrix has no role in a hierarchy, so its items are labelled as objects.
    AppendMethods(lines, methods, ItemKind::Object, document.Names, style);
    lines << QString();
    AppendConsistency(lines, consistency, document.Analysis.Order, style);
    return lines;
}

QStringList HierarchyMethodsText(const THierarchy& hierarchy, const THierarchyMethods& methods,
                                 const TNumberStyle& style)
{
    QStringList lines;
    // When the head reports false, the report ends with whatever lines it has added.
    if (!AppendHierarchyHead(lines, QStringLiteral("Методы расчёта приоритетов"), hierarchy))
        return lines;
    for (size_t p = 0; p < hierarchy.Matrices.size(); ++p) {
        const THierarchyMatrix& matrix = hierarchy.Matrices[p];
        lines << QString();
        // Criterion 0 marks the matrix that compares the criteria themselves. It decides both the
        // labels and the list the names come from.
        const bool criteria = matrix.Criterion == 0;
        lines << HierarchyMatrixHeading(hierarchy, matrix);
        AppendWarning(lines, matrix.Analysis.Reciprocal);
        AppendMethods(lines, methods.Matrices[p], criteria ? ItemKind::Criterion : ItemKind::Object,
                      criteria ? hierarchy.Criteria : hierarchy.Objects, style);
        lines << QString();
        AppendConsistency(lines, methods.Consistency[p], matrix.Analysis.Order, style);
    }
    lines << QString();
    lines << QStringLiteral("Общие приоритеты объектов:");
    // One method is tested for all three: CompareHierarchyMethods sets the overall results of
    // every method or of none. The dereferences below, of priorities and rankings alike, rest on
    // this.
    if (!methods.Overall[0]) {
        lines << QStringLiteral("  не вычислены: алгоритм не сошелся для одной из матриц");
        return lines;
    }
    lines << ColumnHeads(ItemKind::Object);
    for (size_t i = 0; i < methods.Overall[0]->size(); ++i) {
        QString line = PadRight(InsightLabel(ItemKind::Object, int(i) + 1), LabelWidth);
        for (const PriorityMethod method : PriorityMethods)
            line += style.Fixed((*methods.Overall[size_t(method)])[i], ColumnWidth, 4);
        // value() gives an empty string where the list of objects is too short, so a missing name
        // cannot stop the report.
        line += QStringLiteral("   ") + hierarchy.Objects.value(int(i));
        lines << line;
    }
    lines << QStringLiteral("Общее ранжирование:");
    // Index 0 is read as the eigenvector's, so PriorityMethod::Eigenvector has to keep the value
    // 0.
    const std::vector<int>& eigen = *methods.OverallRanking[0];
    for (const PriorityMethod method : PriorityMethods) {
        const std::vector<int>& ranking = *methods.OverallRanking[size_t(method)];
        QString line = QStringLiteral("  ") + PadRight(MethodTitle(method), 24) +
                       RankList(ItemKind::Object, ranking);
        if (method != PriorityMethod::Eigenvector)
            line += ranking != eigen ? QStringLiteral("  (отличается от собственного вектора)")
                                     : QStringLiteral("  (совпадает с собственным вектором)");
        lines << line;
    }
    return lines;
}

} // namespace kelm
