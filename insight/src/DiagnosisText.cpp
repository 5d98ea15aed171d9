// SPDX-License-Identifier: MIT
#include "kelm/insight/DiagnosisWriters.h"
#include "kelm/insight/InsightText.h"

#include "kelm/model/NumberFormat.h"

#include <algorithm>

namespace kelm
{

namespace
{

// Builds the Russian plain-text report of a consistency diagnosis as a list of lines, for one
// matrix or for a hierarchy. The public functions write the head, then AppendDiagnosis adds the
// matrix summary, the table of judgements and the best revision, stopping early when there is
// nothing further to report. Heads and Row lay out the same columns independently, so a change to
// one must be made in the other. In a hierarchy, a matrix block may be followed by the overall
// result of its best revision, and a closing line gathers the revisions that change the overall
// ranking.
QString Pair(const TJudgementDiagnosis& row)
{
    return QStringLiteral("(%1, %2)").arg(row.Row + 1).arg(row.Column + 1);
}

// The widths must equal those in Row: 9, 9, 9, 9, 11, 9, 9, then two optional columns of 9, then
// 9, 8, 11, 9. The ranking comes last because its length varies, so it needs no width. The
// allValues flag must be the one Row reads from print, or the columns after the optional pair
// shift by 18.
QString Heads(bool allValues)
{
    QString line = PadRight(QStringLiteral("Пара"), 9) + PadLeft(QStringLiteral("a_ij"), 9) +
                   PadLeft(QStringLiteral("Ошибка"), 9) + PadLeft(QStringLiteral("Отклон."), 9) +
                   PadLeft(QStringLiteral("Произв."), 11) + PadLeft(QStringLiteral("w_i/w_j"), 9) +
                   PadLeft(QStringLiteral("Подраз."), 9);
    if (allValues)
        line += PadLeft(QStringLiteral("Харкер"), 9) + PadLeft(QStringLiteral("Оптимум"), 9);
    return line + PadLeft(QStringLiteral("Совет"), 9) + PadLeft(QStringLiteral("Ячейка"), 8) +
           PadLeft(QStringLiteral("Лямбда'"), 11) + PadLeft(QStringLiteral("ОС'"), 9) +
           QStringLiteral("  Ранжирование после");
}

QString Row(const TJudgementDiagnosis& row, ItemKind kind, const TDiagnosisPrint& print)
{
    const TNumberStyle& sep = print.Style;
    QString line = PadRight(Pair(row), 9) + sep.Fixed(row.Value, 9, 4) +
                   sep.Fixed(row.Epsilon, 9, 4) + sep.Fixed(row.Deviation, 9, 4) +
                   sep.Fixed(row.HarkerDerivative, 11, 6) + sep.Fixed(row.ConsistentValue, 9, 4) +
                   sep.Fixed(row.ImpliedValue, 9, 4);
    if (print.AllValues)
        line += FixedOrDash(row.HarkerValue, 9, 4, sep) + FixedOrDash(row.OptimalValue, 9, 4, sep);
    line += sep.Fixed(row.Suggestion, 9, 4) +
            PadLeft(SuggestionCell(row.SuggestionStep, row.SuggestionInverse, sep), 8);
    // The last three columns give way to a phrase when they have no figures. Changes is tested
    // first, so a suggestion that leaves the judgement as it is reads "без изменений" whether or
    // not an effect was computed. A missing effect and one that did not converge share the second
    // message.
    if (!row.Changes) {
        line += QStringLiteral("  без изменений");
    } else if (!row.Effect || !row.Effect->Converged) {
        line += QStringLiteral("  Алгоритм не сошелся!!!");
    } else {
        line += sep.Fixed(row.Effect->LambdaMax, 11, 6) +
                FixedOrDash(row.Effect->ConsistencyRatio, 9, 4, sep) + QStringLiteral("  ") +
                RankList(kind, row.Effect->Ranking) +
                (row.Effect->RankingChanges ? QStringLiteral(" (меняется)") : QString());
    }
    return line;
}

/// The lines of one matrix's diagnosis after its head.
void AppendDiagnosis(QStringList& lines, const TMatrixAnalysis& analysis,
                     const TDiagnosis& diagnosis, ItemKind kind, const TDiagnosisPrint& print)
{
    const TNumberStyle& sep = print.Style;
    // This is only a warning and the report goes on. As the message says, an upper cell of 3 makes
    // the pair count as 3 and 1/3, whatever the lower cell holds.
    if (!analysis.Reciprocal)
        lines << QStringLiteral("Внимание: матрица не обратно симметрична; пара суждений "
                                "берётся по верхней ячейке: a_ij и 1/a_ij");
    // Ends the block before any figures, where the JSON writer would give nulls.
    if (!diagnosis.Converged) {
        lines << QStringLiteral("Алгоритм не сошелся!!!");
        return;
    }
    lines << QStringLiteral("Лямбда max = ") + sep.Fixed(analysis.LambdaMax, 0, 6) +
                 QStringLiteral("   ОС = ") + FixedOrDash(analysis.ConsistencyRatio, 0, 4, sep);
    QString priorities = QStringLiteral("Приоритеты:");
    for (size_t i = 0; i < analysis.Priorities.size(); ++i)
        priorities += QStringLiteral("  ") + InsightLabel(kind, int(i) + 1) + QLatin1Char(' ') +
                      sep.Fixed(analysis.Priorities[i], 0, 4);
    lines << priorities;
    lines << QStringLiteral("Ранжирование: ") + RankList(kind, analysis.Ranking);
    // Tested after the summary, so such a matrix still shows its lambda, priorities and ranking,
    // and only the table and the best revision are dropped.
    if (!diagnosis.Applicable) {
        lines << QStringLiteral("Матрица порядка %1 всегда согласована: диагностировать нечего")
                     .arg(analysis.Order);
        return;
    }
    lines << QString() << Heads(print.AllValues);
    const size_t count = diagnosis.Judgements.size();
    // An unset Top shows all rows; zero or a negative value leaves the heading with no rows under
    // it.
    const size_t shown = print.Top ? std::min(count, size_t(std::max(0, *print.Top))) : count;
    for (size_t k = 0; k < shown; ++k)
        lines << Row(diagnosis.Judgements[k], kind, print);
    // Tells the reader that the table was cut: with 6 judgements and Top 4 the line ends in "2 из
    // 6".
    if (shown < count)
        lines << QStringLiteral("... и ещё %1 из %2").arg(count - shown).arg(count);
    lines << QString();
    if (!diagnosis.BestRevision) {
        lines << QStringLiteral("Ни одна правка одного суждения не улучшает согласованность");
        return;
    }
    const TJudgementDiagnosis& best = diagnosis.Judgements[*diagnosis.BestRevision];
    // Read without a test, unlike in Row, so BestRevision must point to a judgement whose Effect
    // is set.
    const TRevisionEffect& effect = *best.Effect;
    // Numbers inside the sentence use width 0, as there are no columns to line up. The figures
    // before the arrows come from the analysis and the current value, those after from the
    // suggestion and its effect.
    lines << QStringLiteral("Лучшая правка: a") + Pair(best) + QLatin1Char(' ') +
                 sep.Fixed(best.Value, 0, 4) + QStringLiteral(" -> ") +
                 sep.Fixed(best.Suggestion, 0, 4) + QStringLiteral(" (ячейка ") +
                 SuggestionCell(best.SuggestionStep, best.SuggestionInverse, sep) +
                 QStringLiteral("); лямбда max ") + sep.Fixed(analysis.LambdaMax, 0, 6) +
                 QStringLiteral(" -> ") + sep.Fixed(effect.LambdaMax, 0, 6) +
                 QStringLiteral("; ОС ") + FixedOrDash(analysis.ConsistencyRatio, 0, 4, sep) +
                 QStringLiteral(" -> ") + FixedOrDash(effect.ConsistencyRatio, 0, 4, sep) +
                 (effect.RankingChanges ? QStringLiteral("; ранжирование меняется: ")
                                        : QStringLiteral("; ранжирование не меняется: ")) +
                 RankList(kind, effect.Ranking);
}

} // namespace

QStringList DiagnosisText(const TMatrixDocument& document, const TDiagnosis& diagnosis,
                          const TDiagnosisPrint& print)
{
    QStringList lines;
    lines << QStringLiteral("Диагностика согласованности - ") + document.File;
    lines << QStringLiteral("Цель анализа (или критерий оценки) - ") + document.Goal;
    lines << QStringLiteral("Порядок матрицы ") + QString::number(document.Analysis.Order);
    AppendDiagnosis(lines, document.Analysis, diagnosis, ItemKind::Object, print);
    return lines;
}

QStringList HierarchyDiagnosisText(const THierarchy& hierarchy,
                                   const std::vector<THierarchyMatrixDiagnosis>& diagnoses,
                                   const TDiagnosisPrint& print)
{
    QStringList lines;
    // On false the report ends with whatever lines the head has added, and no matrix is printed.
    if (!AppendHierarchyHead(lines, QStringLiteral("Диагностика согласованности"), hierarchy))
        return lines;
    lines << QStringLiteral("Общее ранжирование: ") + RankList(ItemKind::Object, hierarchy.Ranking);
    for (size_t p = 0; p < hierarchy.Matrices.size() && p < diagnoses.size(); ++p) {
        const THierarchyMatrix& matrix = hierarchy.Matrices[p];
        const THierarchyMatrixDiagnosis& entry = diagnoses[p];
        // Chooses the labels for priorities and rankings: criteria for the matrix that compares
        // them, objects for the rest.
        const bool criteria = matrix.Criterion == 0;
        lines << QString();
        lines << HierarchyMatrixHeading(hierarchy, matrix);
        AppendDiagnosis(lines, matrix.Analysis, entry.Diagnosis,
                        criteria ? ItemKind::Criterion : ItemKind::Object, print);
        // Only the ranking is tested, yet OverallAfter is dereferenced too, so the two must be set
        // together.
        if (entry.OverallRankingAfter) {
            QString overall = QStringLiteral("Общие приоритеты после правки:");
            for (size_t i = 0; i < entry.OverallAfter->size(); ++i)
                overall += QStringLiteral("  ") + InsightLabel(ItemKind::Object, int(i) + 1) +
                           QLatin1Char(' ') + print.Style.Fixed((*entry.OverallAfter)[i], 0, 4);
            lines << overall;
            lines << QStringLiteral("Общее ранжирование после правки: ") +
                         RankList(ItemKind::Object, *entry.OverallRankingAfter) +
                         (entry.OverallRankingChanges ? QStringLiteral(" (меняется)")
                                                      : QStringLiteral(" (не меняется)"));
        }
    }
    // The closing line: which best revisions would reorder the objects overall.
    QStringList changing;
    // A second pass over the same pairs, since the summary has to follow all the matrix blocks. An
    // entry with OverallRankingChanges set must also have a BestRevision, which is dereferenced
    // here to name the cell; row 1, column 2 is listed as the file name followed by "a(2, 3)".
    for (size_t p = 0; p < hierarchy.Matrices.size() && p < diagnoses.size(); ++p)
        if (diagnoses[p].OverallRankingChanges)
            changing << hierarchy.Matrices[p].File + QStringLiteral(" a") +
                            Pair(diagnoses[p]
                                     .Diagnosis.Judgements[*diagnoses[p].Diagnosis.BestRevision]);
    lines << QString();
    lines << (changing.isEmpty()
                  ? QStringLiteral("Ни одна лучшая правка не меняет общего ранжирования")
                  : QStringLiteral("Общее ранжирование меняют лучшие правки: ") +
                        changing.join(QStringLiteral(", ")));
    return lines;
}

} // namespace kelm
