// SPDX-License-Identifier: MIT
#include "kelm/insight/HtmlReport.h"

#include "SvgChart.h"

#include "kelm/insight/CompletedMatrices.h"
#include "kelm/insight/Consistency.h"
#include "kelm/insight/Diagnosis.h"
#include "kelm/insight/IncompleteDocument.h"
#include "kelm/insight/InsightText.h"
#include "kelm/insight/Json.h"
#include "kelm/insight/Methods.h"
#include "kelm/insight/MethodsWriters.h"
#include "kelm/insight/Results.h"
#include "kelm/insight/TreeReport.h"
#include "kelm/insight/VerbalScale.h"
#include "kelm/insight/Verdicts.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/model/TreeLoading.h"

#include <QFileInfo>

namespace kelm
{

namespace
{

// Renders matrices, hierarchies and trees as self-contained HTML pages in Russian, with this style
// sheet embedded in each head. HtmlReportOf picks the loader and the report from the path and the
// flag; each report opens a page with Begin, appends sections to a THtml buffer and closes with
// End. AppendMatrix is the common section that every report kind uses for a single matrix. Reports
// for completed matrices add what was missing and how it was filled. Item numbers are 1-based in
// labels and rankings, while matrix indices and missing cells are 0-based.
const char* const Style = R"(
body { font-family: "DejaVu Sans", "Segoe UI", Arial, sans-serif; margin: 2em auto;
       max-width: 60em; color: #202020; line-height: 1.4; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h2 { font-size: 1.25em; border-bottom: 1px solid #b0b0b0; margin-top: 2em; }
h3 { font-size: 1.05em; }
table { border-collapse: collapse; margin: 0.6em 0 1em; }
caption { text-align: left; font-weight: bold; padding-bottom: 0.3em; }
th, td { border: 1px solid #c8c8c8; padding: 0.2em 0.6em; }
th { background: #f0f0f0; text-align: left; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
.acceptable { color: #1a6b1a; }
.unacceptable { color: #a01010; }
.note { background: #fff5d6; padding: 0.3em 0.6em; }
.source { font-family: "DejaVu Sans Mono", monospace; }
svg.chart { max-width: 100%; height: auto; font-size: 13px; }
svg.chart .bar { fill: #4a78b0; }
svg.chart .chart-title { font-weight: bold; }
@media print {
  body { margin: 0; max-width: none; font-size: 10.5pt; }
  section, table, svg { break-inside: avoid; page-break-inside: avoid; }
  h2 { break-after: avoid; page-break-after: avoid; }
  a { color: inherit; text-decoration: none; }
}
)";

/// Builds the document as text; every piece of text through Escaped.
class THtml
{
public:
    explicit THtml(QChar separator) : separator_(separator) {}

    // Appends markup unchanged, so the caller must escape any text it contains. Returning the
    // object allows calls to be chained.
    THtml& Raw(const QString& html)
    {
        html_ += html;
        return *this;
    }
    // The text is escaped here and must be handed over plain, or it would be escaped twice. Tag,
    // class and text go in with one arg call, so a marker such as %1 inside the text stays as it
    // is.
    THtml& Element(const char* tag, const QString& text, const char* cls = nullptr)
    {
        html_ += QStringLiteral("<%1%2>%3</%1>\n")
                     .arg(QLatin1String(tag),
                          cls ? QStringLiteral(" class=\"%1\"").arg(QLatin1String(cls)) : QString(),
                          HtmlEscaped(text));
        return *this;
    }
    /// A cell of a figure: rounded to decimals with the separator, exact in data-value.
    QString Figure(long double value, int decimals = 4) const
    {
        return QStringLiteral("<td class=\"number\" data-value=\"%1\">%2</td>")
            .arg(QString::fromStdString(ShortestNumber(value)),
                 FormatFixed(value, 0, decimals, separator_));
    }
    // Cell, Whole, Head and Figure only return markup; nothing reaches the page until the joined
    // cells are given to Row.
    static QString Cell(const QString& text)
    {
        return QStringLiteral("<td>%1</td>").arg(HtmlEscaped(text));
    }
    static QString Whole(long long value)
    {
        return QStringLiteral("<td class=\"number\">%1</td>").arg(value);
    }
    static QString Head(const QString& text)
    {
        return QStringLiteral("<th>%1</th>").arg(HtmlEscaped(text));
    }
    // Leaves the table body open, so each call needs a matching TableEnd after its rows. An empty
    // heading makes the blank corner above a column of row headings.
    THtml& TableStart(const QString& caption, const QStringList& heads, const char* cls)
    {
        html_ += QStringLiteral("<table class=\"%1\"><caption>%2</caption>\n<thead><tr>")
                     .arg(QLatin1String(cls), HtmlEscaped(caption));
        for (const QString& head : heads)
            html_ += Head(head);
        html_ += QStringLiteral("</tr></thead>\n<tbody>\n");
        return *this;
    }
    // Takes finished cells and does not escape them again.
    THtml& Row(const QString& cells)
    {
        html_ += QStringLiteral("<tr>") + cells + QStringLiteral("</tr>\n");
        return *this;
    }
    THtml& TableEnd()
    {
        html_ += QStringLiteral("</tbody></table>\n");
        return *this;
    }
    QChar Separator() const { return separator_; }
    const QString& Text() const { return html_; }

private:
    QChar separator_;
    QString html_;
};

// The item number starts at 1. A missing or empty name leaves only the short label, without a
// trailing space, because value() returns an empty string outside the list.
QString Label(ItemKind kind, int item, const QStringList& names)
{
    const QString name = names.value(item - 1);
    return InsightLabel(kind, item) + (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
}

/// The judgements, their verbal reading, the priorities with their chart, the figures, the
/// verdicts, the methods side by side and the most inconsistent judgement of one matrix.
void AppendMatrix(THtml& html, const TMatrixAnalysis& a, ItemKind kind, const QStringList& names,
                  const QString& title)
{
    const int n = a.Order;
    html.Element("p", QStringLiteral("Порядок %1; матрица %2обратно симметрична.")
                          .arg(n)
                          .arg(a.Reciprocal ? QString() : QStringLiteral("не ")));
    // The first heading is blank because each row starts with its own label.
    QStringList heads{QString()};
    for (int j = 1; j <= n; ++j)
        heads << InsightLabel(kind, j);
    html.TableStart(QStringLiteral("Суждения (строка против столбца)"), heads, "judgements");
    for (int i = 0; i < n; ++i) {
        QString cells = THtml::Head(Label(kind, i + 1, names));
        for (int j = 0; j < n; ++j)
            cells += html.Figure(a.Matrix[size_t(i)][size_t(j)], 3);
        html.Row(cells);
    }
    html.TableEnd();
    // A matrix of order 1 has no pairs, so the verbal table would be empty.
    if (n >= 2) {
        html.TableStart(
            QStringLiteral("Суждения словами"),
            {QStringLiteral("Пара"), QStringLiteral("Суждение"), QStringLiteral("Словами")},
            "verbal");
        // Only the pairs above the diagonal are put into words, as each pair needs one sentence.
        // Order 4 gives 6 rows.
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                const double value = double(PairJudgement(a.Matrix, i, j));
                html.Row(THtml::Cell(QStringLiteral("(%1, %2)").arg(i + 1).arg(j + 1)) +
                         html.Figure(value, 3) +
                         THtml::Cell(VerbalJudgement(value, Label(kind, i + 1, names),
                                                     Label(kind, j + 1, names), html.Separator())));
            }
        html.TableEnd();
    }
    // The judgements above are shown even without convergence, since they are input. Everything
    // further down depends on the computed priorities, so the section stops here and the caller
    // goes on to close it.
    if (!a.Converged) {
        html.Element("p", QStringLiteral("Алгоритм не сошелся!!! Приоритетов и показателей нет."),
                     "unacceptable");
        return;
    }
    // Inverts the ranking, which lists items by place, into a place for each item. A ranking of 3,
    // 1, 2 gives item 1 place 2, item 2 place 3 and item 3 place 1. An item absent from the
    // ranking would keep 0.
    std::vector<int> rank(size_t(n), 0);
    for (size_t r = 0; r < a.Ranking.size(); ++r)
        rank[size_t(a.Ranking[r] - 1)] = int(r) + 1;
    html.TableStart(QStringLiteral("Приоритеты"),
                    {QStringLiteral("Элемент"), QStringLiteral("Имя"), QStringLiteral("Приоритет"),
                     QStringLiteral("Место")},
                    "priorities");
    for (int i = 0; i < n; ++i)
        html.Row(THtml::Cell(InsightLabel(kind, i + 1)) + THtml::Cell(names.value(i)) +
                 html.Figure(a.Priorities[size_t(i)]) + THtml::Whole(rank[size_t(i)]));
    html.TableEnd();
    QStringList labels;
    for (int i = 1; i <= n; ++i)
        labels << Label(kind, i, names);
    // The chart is inserted as ready markup; the title and labels are passed to it as plain text.
    html.Raw(SvgBarChart(QStringLiteral("Приоритеты: ") + title, labels, a.Priorities,
                         html.Separator()) +
             QLatin1Char('\n'));

    html.TableStart(QStringLiteral("Показатели"),
                    {QStringLiteral("Показатель"), QStringLiteral("Значение")}, "figures");
    html.Row(THtml::Cell(QStringLiteral("λmax")) + html.Figure(a.LambdaMax, 6));
    html.Row(THtml::Cell(QStringLiteral("ИС (индекс согласованности)")) +
             html.Figure(a.ConsistencyIndex));
    // The row is left out when the ratio is not defined for this matrix, rather than shown as
    // zero.
    if (a.ConsistencyRatio)
        html.Row(THtml::Cell(QStringLiteral("ОС (отношение согласованности)")) +
                 html.Figure(*a.ConsistencyRatio));
    html.TableEnd();
    html.TableStart(QStringLiteral("Собственные значения"),
                    {QStringLiteral("№"), QStringLiteral("Действительная часть"),
                     QStringLiteral("Мнимая часть")},
                    "eigenvalues");
    // The imaginary parts may be a shorter list than the real ones; those not present are shown as
    // 0.
    for (size_t k = 0; k < a.EigenRe.size(); ++k)
        html.Row(THtml::Whole(qsizetype(k) + 1) + html.Figure(a.EigenRe[k], 6) +
                 html.Figure(k < a.EigenIm.size() ? a.EigenIm[k] : 0, 6));
    html.TableEnd();

    const TConsistency consistency = MeasureConsistency(a);
    const std::vector<TVerdict> verdicts = ConsistencyVerdicts(n, consistency);
    // Without verdicts neither the heading nor an empty list is written.
    if (!verdicts.empty()) {
        html.Raw(QStringLiteral("<h4>Оценки согласованности</h4>\n<ul class=\"verdicts\">\n"));
        for (const TVerdict& verdict : verdicts)
            html.Raw(QStringLiteral("<li class=\"%1\">%2</li>\n")
                         .arg(verdict.Acceptable ? QStringLiteral("acceptable")
                                                 : QStringLiteral("unacceptable"),
                              HtmlEscaped(VerdictText(verdict, html.Separator()))));
        html.Raw(QStringLiteral("</ul>\n"));
        // The note is independent of the single verdicts and appears only if VerdictsNote has
        // something to say about them together.
        if (const std::optional<QString> note = VerdictsNote(verdicts, html.Separator()))
            html.Element("p", *note, "note");
    }

    const TMethodsComparison methods = CompareMethods(a);
    // The comparison of methods has its own convergence flag, and the table is dropped when it is
    // not set, although the matrix itself has converged.
    if (methods.Converged) {
        QStringList methodHeads{QStringLiteral("Элемент")};
        for (const PriorityMethod method : PriorityMethods)
            methodHeads << MethodTitle(method);
        html.TableStart(QStringLiteral("Приоритеты по трём методам"), methodHeads, "methods");
        for (int i = 0; i < n; ++i) {
            QString cells = THtml::Cell(Label(kind, i + 1, names));
            for (const PriorityMethod method : PriorityMethods)
                cells += html.Figure(methods[method].Priorities[size_t(i)]);
            html.Row(cells);
        }
        html.TableEnd();
    }

    // The paragraph below uses only the judgement, its consistent value and the suggestion, so the
    // effects are switched off.
    TDiagnosisOptions options;
    options.Effects = false;
    const TDiagnosis diagnosis = DiagnoseMatrix(a, options);
    if (diagnosis.Applicable && diagnosis.Converged && !diagnosis.Judgements.empty()) {
        // Takes the first entry as the most inconsistent one and so relies on the order in which
        // DiagnoseMatrix returns them. The test above guarantees that the list is not empty.
        const TJudgementDiagnosis& worst = diagnosis.Judgements.front();
        const QString row = Label(kind, worst.Row + 1, names);
        const QString column = Label(kind, worst.Column + 1, names);
        // The two numbers are filled in first and the seven remaining markers in one call. Names
        // come in only with that last call, so a percent sign and digit in a name cannot be
        // mistaken for a marker.
        html.Element("p",
                     QStringLiteral("Наиболее несогласованное суждение: (%1, %2) %3 против %4 = "
                                    "%5 (%6); согласованное значение %7, предлагается %8 (%9).")
                         .arg(worst.Row + 1)
                         .arg(worst.Column + 1)
                         .arg(row, column, FormatFixed(worst.Value, 0, 4, html.Separator()),
                              VerbalJudgement(worst.Value, row, column, html.Separator()),
                              FormatFixed(worst.ConsistentValue, 0, 4, html.Separator()),
                              FormatFixed(worst.Suggestion, 0, 4, html.Separator()),
                              VerbalJudgement(worst.Suggestion, row, column, html.Separator())));
    }
}

// Opens the document up to and including the body tag, which End must close. The title is escaped,
// but the style sheet is inserted as it is, because its quotes and selectors must reach the
// browser unchanged.
QString Begin(const QString& title)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                          "<meta name=\"generator\" content=\"KELM.AHP\"/>\n<title>%1</title>\n"
                          "<style>%2</style>\n</head>\n<body>\n")
        .arg(HtmlEscaped(title), QString::fromUtf8(Style));
}

/// The head of a folder's report: "Отчёт KELM.AHP - <kind> <folder>" as its title, the
/// heading "Отчёт KELM.AHP: <heading>" and the folder's path.
void BeginFolderReport(THtml& html, const QString& folder, const QString& kind,
                       const QString& heading)
{
    // The folder is passed on in plain form here because Begin escapes the title, while the Raw
    // call below has to escape it itself.
    html.Raw(Begin(QStringLiteral("Отчёт KELM.AHP - ") + kind + u' ' + folder));
    html.Element("h1", QStringLiteral("Отчёт KELM.AHP: ") + heading);
    html.Raw(QStringLiteral("<p>Папка: <span class=\"source\">%1</span></p>\n")
                 .arg(HtmlEscaped(folder)));
}

// Converts the finished page to UTF-8. IncompleteMatrixHtmlReport counts on these exact closing
// bytes when it inserts its section, so the two strings must be changed together.
std::string End(THtml& html)
{
    html.Raw(QStringLiteral("</body>\n</html>\n"));
    return html.Text().toStdString();
}

/// The table of the cells a matrix missed, with the value its completion put there.
void AppendCompletedCells(THtml& html, const std::vector<std::pair<int, int>>& cells,
                          const TReal2DArray& completed, ItemKind kind, const QStringList& names)
{
    html.TableStart(
        QStringLiteral("Пропущенные суждения и их восполнение"),
        {QStringLiteral("Пара"), QStringLiteral("Восполнено"), QStringLiteral("Словами")},
        "missing");
    // The pairs hold 0-based positions, used directly as indices and raised by one for display:
    // (0, 2) reads completed[0][2] and appears as (1, 3).
    for (const auto& [i, j] : cells) {
        const double value = completed[size_t(i)][size_t(j)];
        html.Row(THtml::Cell(QStringLiteral("(%1, %2)").arg(i + 1).arg(j + 1)) +
                 html.Figure(value, 3) +
                 THtml::Cell(VerbalJudgement(value, Label(kind, i + 1, names),
                                             Label(kind, j + 1, names), html.Separator())));
    }
    html.TableEnd();
}

/// The figures of a matrix whose missing judgements were completed: the GCI (its CR is
/// approximate) and the cells completed by method.
void AppendCompletion(THtml& html, const TMatrixAnalysis& a, const QString& method,
                      const std::vector<std::pair<int, int>>& cells, const TReal2DArray& completed,
                      ItemKind kind, const QStringList& names)
{
    // Warns the reader before any figure that part of the matrix was calculated and that its
    // consistency ratio is approximate.
    html.Element("p",
                 QStringLiteral("Суждений не хватает: они восполнены методом %1; ОС приближённое.")
                     .arg(method),
                 "note");
    html.TableStart(QStringLiteral("Согласованность восполненной матрицы"),
                    {QStringLiteral("Показатель"), QStringLiteral("Значение")}, "completion");
    // The index is computed from the matrix in the analysis, not from the separate completed
    // argument. If it does not exist, the table remains with its headings only.
    if (const std::optional<long double> gci = GeometricConsistencyIndex(a.Matrix, a.Order))
        html.Row(THtml::Cell(QStringLiteral("GCI")) + html.Figure(*gci));
    html.TableEnd();
    AppendCompletedCells(html, cells, completed, kind, names);
}

} // namespace

// The simplest report: one page with one section. The items of a lone matrix are labelled as
// objects, and the goal serves as the title of its chart.
std::string MatrixHtmlReport(const TMatrixDocument& document, QChar separator)
{
    THtml html(separator);
    const QString file = PathText(document.File);
    html.Raw(Begin(QStringLiteral("Отчёт KELM.AHP - ") + QFileInfo(file).fileName()));
    html.Element("h1", QStringLiteral("Отчёт KELM.AHP: матрица"));
    html.Raw(
        QStringLiteral("<p>Файл: <span class=\"source\">%1</span></p>\n").arg(HtmlEscaped(file)));
    html.Element("p", QStringLiteral("Цель анализа (или критерий оценки): ") + document.Goal);
    html.Raw(QStringLiteral("<section>\n"));
    html.Element("h2", QStringLiteral("Матрица ") + QFileInfo(file).fileName());
    AppendMatrix(html, document.Analysis, ItemKind::Object, document.Names, document.Goal);
    html.Raw(QStringLiteral("</section>\n"));
    return End(html);
}

// Reports a hierarchy with one level of criteria: first the overall result and the table it was
// synthesised from, then each matrix in its own section.
std::string HierarchyHtmlReport(const THierarchy& h, QChar separator)
{
    THtml html(separator);
    BeginFolderReport(html, PathText(h.Folder), QStringLiteral("иерархия"),
                      QStringLiteral("иерархия"));
    // An unanalysed hierarchy still yields a complete page, with its heading, folder and the
    // reason, so End is called on this path too.
    if (!h.Analysed) {
        html.Element("p", QStringLiteral("В папке меньше трёх файлов: иерархия не анализируется."));
        return End(html);
    }
    html.Element("p", QStringLiteral("Цель анализа: ") + h.Goal);
    if (!h.Matrices.empty()) {
        html.Raw(QStringLiteral("<p>Файлы матриц: "));
        QStringList files;
        // Each path is escaped before it is wrapped, since the joined list goes through Raw.
        for (const THierarchyMatrix& m : h.Matrices)
            files << QStringLiteral("<span class=\"source\">%1</span>")
                         .arg(HtmlEscaped(PathText(m.File)));
        html.Raw(files.join(QStringLiteral(", ")) + QStringLiteral("</p>\n"));
    }
    // The whole section on the result depends on overall priorities being present; the matrices
    // further down are shown without it.
    if (!h.Overall.empty()) {
        html.Raw(QStringLiteral("<section>\n"));
        html.Element("h2", QStringLiteral("Итог"));
        // Turns the ranking into a place for each object, as AppendMatrix does for the items of a
        // matrix.
        std::vector<int> rank(h.Overall.size(), 0);
        for (size_t r = 0; r < h.Ranking.size(); ++r)
            rank[size_t(h.Ranking[r] - 1)] = int(r) + 1;
        html.TableStart(QStringLiteral("Общие приоритеты объектов"),
                        {QStringLiteral("Объект"), QStringLiteral("Имя"),
                         QStringLiteral("Приоритет"), QStringLiteral("Место")},
                        "overall");
        for (size_t i = 0; i < h.Overall.size(); ++i)
            html.Row(THtml::Cell(InsightLabel(ItemKind::Object, int(i) + 1)) +
                     THtml::Cell(h.Objects.value(qsizetype(i))) + html.Figure(h.Overall[i]) +
                     THtml::Whole(rank[i]));
        html.TableEnd();
        QStringList objects;
        for (int i = 1; i <= int(h.Overall.size()); ++i)
            objects << Label(ItemKind::Object, i, h.Objects);
        html.Raw(SvgBarChart(QStringLiteral("Общие приоритеты: ") + h.Goal, objects, h.Overall,
                             separator) +
                 QLatin1Char('\n'));
        QString ranking;
        // The separator goes before each item but the first, giving a chain from best to last such
        // as "first > second > third".
        for (const int item : h.Ranking)
            ranking += (ranking.isEmpty() ? QString() : QStringLiteral(" > ")) +
                       Label(ItemKind::Object, item, h.Objects);
        html.Element("p", QStringLiteral("Ранжирование: ") + ranking);

        // One column for each criterion follows the row heading. The first row holds the criterion
        // weights, and each later row the local priorities of one object, so that a weight stands
        // directly above the priorities it multiplies.
        QStringList heads{QStringLiteral("Объект")};
        for (int k = 1; k <= int(h.Criteria.size()); ++k)
            heads << Label(ItemKind::Criterion, k, h.Criteria);
        html.TableStart(QStringLiteral("Веса критериев и локальные приоритеты объектов"), heads,
                        "synthesis");
        QString weights = THtml::Head(QStringLiteral("Вес критерия"));
        for (const long double w : h.CriteriaWeights)
            weights += html.Figure(w);
        html.Row(weights);
        for (size_t i = 0; i < h.LocalPriorities.size(); ++i) {
            QString cells = THtml::Head(Label(ItemKind::Object, int(i) + 1, h.Objects));
            for (const long double p : h.LocalPriorities[i])
                cells += html.Figure(p);
            html.Row(cells);
        }
        html.TableEnd();
        html.Raw(QStringLiteral("</section>\n"));
    }
    for (const THierarchyMatrix& m : h.Matrices) {
        // HierarchyOf gives number 0 to the matrix that compares the criteria and numbers from 1
        // to those that compare objects.
        const bool criteria = m.Criterion == 0;
        html.Raw(QStringLiteral("<section>\n"));
        const QString role = criteria ? QStringLiteral("Матрица критериев")
                                      : QStringLiteral("Объекты по критерию ") +
                                            Label(ItemKind::Criterion, m.Criterion, h.Criteria);
        html.Element("h2", role);
        html.Raw(QStringLiteral("<p>Файл: <span class=\"source\">%1</span></p>\n")
                     .arg(HtmlEscaped(PathText(m.File))));
        // The kind, the names and the chart title must change together: the root matrix compares
        // criteria under the goal, the others compare objects under one criterion.
        AppendMatrix(html, m.Analysis, criteria ? ItemKind::Criterion : ItemKind::Object,
                     criteria ? h.Criteria : h.Objects,
                     criteria ? h.Goal : h.Criteria.value(m.Criterion - 1));
        html.Raw(QStringLiteral("</section>\n"));
    }
    return End(html);
}

std::string IncompleteMatrixHtmlReport(const TIncompleteDocument& incomplete, QChar separator)
{
    // Starts from the full report of the completed matrix and later places the extra section
    // inside it, so the ordinary part looks the same as for a complete matrix.
    std::string html = MatrixHtmlReport(incomplete.Document, separator);
    // A second buffer that never gets Begin or End, so it holds just a fragment of a page.
    THtml part(separator);
    const TMatrixDocument& document = incomplete.Document;
    part.Raw(QStringLiteral("<section>\n"));
    part.Element("h2", QStringLiteral("Пропущенные суждения"));
    // The matrix in the analysis already contains the filled values, so it also serves as the
    // source for the table of completed cells.
    AppendCompletion(part, document.Analysis, QLatin1String(MissingMethodName(incomplete.Method)),
                     incomplete.Missing, document.Analysis.Matrix, ItemKind::Object,
                     document.Names);
    // The three completions side by side: the cells, the priorities and lambda max.
    QStringList heads{QString()};
    // Each completion is a column, and the loops below walk Completions in the same order so that
    // the cells stay under their method.
    for (const TCompletion& c : incomplete.Completions)
        heads << QLatin1String(MissingMethodName(c.Method));
    part.TableStart(QStringLiteral("Три способа восполнения"), heads, "completions");
    for (const auto& [i, j] : incomplete.Missing) {
        QString cells = THtml::Head(QStringLiteral("a(%1, %2)").arg(i + 1).arg(j + 1));
        for (const TCompletion& c : incomplete.Completions)
            cells += part.Figure(c.Completed[size_t(i)][size_t(j)], 3);
        part.Row(cells);
    }
    // The rows follow the order of the matrix, so each completion needs a weight for every item;
    // at() throws if one is too short.
    for (int k = 0; k < document.Analysis.Order; ++k) {
        QString cells = THtml::Head(QStringLiteral("Приоритет ") +
                                    Label(ItemKind::Object, k + 1, document.Names));
        for (const TCompletion& c : incomplete.Completions)
            cells += part.Figure(c.Weights.at(size_t(k)));
        part.Row(cells);
    }
    QString lambda = THtml::Head(QStringLiteral("λmax"));
    // A completion without a λmax gets a dash in its cell, which keeps the later methods in their
    // columns.
    for (const TCompletion& c : incomplete.Completions)
        lambda += c.LambdaMax ? part.Figure(*c.LambdaMax, 6) : THtml::Cell(QStringLiteral("-"));
    part.Row(lambda).TableEnd();
    part.Raw(QStringLiteral("</section>\n"));
    // Before the end of the body.
    const std::string end = "</body>\n</html>\n";
    // The closing tags take 16 bytes, so the section goes in 16 bytes before the end. The fragment
    // is converted to UTF-8 first because the offset counts bytes of a std::string. The page must
    // therefore end exactly as End wrote it.
    html.insert(html.size() - end.size(), part.Text().toStdString());
    return html;
}

// Reports a tree of any depth: warnings, the result under each synthesis mode, then one section
// for each node. The tree supplies names and matrices, and the analysis supplies the priorities
// and rankings, so both must come from the same load.
std::string TreeHtmlReport(const TDecisionTree& tree, const TTreeAnalysis& analysis,
                           QChar separator)
{
    THtml html(separator);
    BeginFolderReport(html, PathText(tree.Folder), QStringLiteral("дерево"),
                      QStringLiteral("дерево иерархии"));
    // Warnings are printed before the test for an analysed tree, so they also reach the reader
    // when the report stops there.
    for (const QString& warning : tree.Warnings)
        html.Element("p", QStringLiteral("Предупреждение: ") + warning, "note");
    if (!tree.Analysed()) {
        html.Element("p", QStringLiteral("В папке слишком мало файлов: дерево не анализируется."));
        return End(html);
    }
    html.Element("p", QStringLiteral("Цель анализа: ") + tree.Goal);
    html.Raw(QStringLiteral("<p>Уровней матриц: %1.</p>\n").arg(tree.Depth()));

    html.Raw(QStringLiteral("<section>\n"));
    html.Element("h2", QStringLiteral("Итог"));
    // Each synthesis mode gets its own table, chart and ranking. The place list is built anew
    // inside the loop because the modes may order the objects differently.
    for (const TModeSynthesis& mode : analysis.Modes) {
        std::vector<int> rank(mode.Overall.size(), 0);
        for (size_t r = 0; r < mode.Ranking.size(); ++r)
            rank[size_t(mode.Ranking[r] - 1)] = int(r) + 1;
        const QString title = SynthesisModeText(mode.Mode);
        html.TableStart(QStringLiteral("Общие приоритеты объектов: ") + title,
                        {QStringLiteral("Объект"), QStringLiteral("Имя"), QStringLiteral("Оценка"),
                         QStringLiteral("Приоритет"), QStringLiteral("Место")},
                        "overall");
        // Scores may be shorter than Overall; objects without a score show 0. Overall sets the
        // number of rows.
        for (size_t i = 0; i < mode.Overall.size(); ++i)
            html.Row(THtml::Cell(InsightLabel(ItemKind::Object, int(i) + 1)) +
                     THtml::Cell(tree.Objects.value(qsizetype(i))) +
                     html.Figure(i < mode.Scores.size() ? mode.Scores[i] : 0) +
                     html.Figure(mode.Overall[i]) + THtml::Whole(rank[i]));
        html.TableEnd();
        QStringList objects;
        for (int i = 1; i <= int(mode.Overall.size()); ++i)
            objects << Label(ItemKind::Object, i, tree.Objects);
        // The mode title is filled in first and the goal is appended afterwards, so the text of
        // the goal is never searched for markers.
        html.Raw(SvgBarChart(QStringLiteral("Общие приоритеты (%1): ").arg(title) + tree.Goal,
                             objects, mode.Overall, separator) +
                 QLatin1Char('\n'));
        QString ranking;
        for (const int item : mode.Ranking)
            ranking += (ranking.isEmpty() ? QString() : QStringLiteral(" > ")) +
                       Label(ItemKind::Object, item, tree.Objects);
        html.Element("p", QStringLiteral("Ранжирование (%1): ").arg(title) + ranking);
    }
    // Said once after all modes, since it concerns the rankings as a set.
    if (analysis.ModeDependentRanking)
        html.Element("p", QStringLiteral("Ранжирование зависит от способа синтеза."), "note");
    html.Raw(QStringLiteral("</section>\n"));

    // The callback writes one section for each node visited and captures the page by reference. An
    // empty path denotes the root.
    ForEachNode(tree, [&](const TTreeNode& node, const QStringList& path) {
        const TMatrixDocument document = DocumentOf(node.Matrix);
        // A leaf node compares objects, while any other node compares the criteria below it. This
        // decides the labels throughout the section.
        const ItemKind kind = node.Leaf ? ItemKind::Object : ItemKind::Criterion;
        html.Raw(QStringLiteral("<section>\n"));
        html.Element("h2", path.isEmpty() ? QStringLiteral("Цель: ") + tree.Goal
                                          : (node.Leaf ? QStringLiteral("Объекты по критерию ")
                                                       : QStringLiteral("Подкритерии: ")) +
                                                path.join(QStringLiteral(" / ")));
        html.Raw(QStringLiteral("<p>Файл: <span class=\"source\">%1</span></p>\n")
                     .arg(HtmlEscaped(PathText(node.File))));
        html.TableStart(QStringLiteral("Вес узла"),
                        {QStringLiteral("Локальный вес"), QStringLiteral("Глобальный вес")},
                        "weights");
        html.Row(html.Figure(node.LocalWeight) + html.Figure(node.GlobalWeight));
        html.TableEnd();
        // The last step of the path names the node in the chart title; the root has no path and
        // uses the goal, because back() needs a non-empty list.
        AppendMatrix(html, document.Analysis, kind, document.Names,
                     path.isEmpty() ? tree.Goal : path.back());
        // Completion is dereferenced only behind this test, as a node whose judgements are all
        // present has nothing to report. The filled values come from the node's own Completed
        // matrix.
        if (node.Matrix.Incomplete())
            AppendCompletion(html, document.Analysis,
                             QLatin1String(MissingMethodName(node.Matrix.Completion->Method)),
                             MissingPairs(node.Matrix), node.Matrix.Completed, kind,
                             document.Names);
        html.Raw(QStringLiteral("</section>\n"));
    });
    return End(html);
}

// Chooses among four reports, and the order of the tests matters: a folder with subfolders is
// treated as a tree, any other hierarchy as a flat one, and a single matrix is tried as incomplete
// before it is read as complete.
std::string HtmlReportOf(const QString& path, bool hierarchy, QChar separator,
                         TMissingMethod missing)
{
    if (hierarchy && HoldsSubfolder(path)) {
        TTreeOptions options;
        // Requests every synthesis mode, so that the report can show them next to each other.
        options.Modes.assign(std::begin(AllSynthesisModes), std::end(AllSynthesisModes));
        const TDecisionTree tree =
            LoadTree(path, TNumberStyle(separator), AlglibEigenSolver, missing).Get();
        return TreeHtmlReport(tree, AnalyseTree(tree, options), separator);
    }
    if (hierarchy)
        return HierarchyHtmlReport(LoadHierarchy(path, separator), separator);
    // An empty result here means the matrix is not handled as incomplete, and control falls
    // through to the ordinary loader.
    if (const std::optional<TIncompleteDocument> incomplete =
            LoadIncompleteMatrix(path, separator, missing))
        return IncompleteMatrixHtmlReport(*incomplete, separator);
    return MatrixHtmlReport(LoadMatrix(path, separator), separator);
}

} // namespace kelm
