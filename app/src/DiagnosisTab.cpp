// SPDX-License-Identifier: MIT
#include "DiagnosisTab.h"
#include "CopyableTableView.h"
#include "DiagnosisModels.h"
#include "TabParts.h"

#include "kelm/model/NumberFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kelm
{

// Shows the diagnosis of one matrix as a table with a written summary above it. Set keeps a
// pointer to the results and fills the selector; ShowMatrix, run by Set and by each change of the
// selector, reads the chosen entry through that pointer and updates the table and the summary
// together. Results of a single matrix take precedence over those of a hierarchy.
TDiagnosisTab::TDiagnosisTab(const TNumberStyle& style, QWidget* parent)
    : QWidget(parent), style_(style)
{
    setObjectName(QStringLiteral("DiagnosisTab"));
    auto* layout = new QVBoxLayout(this);
    matrices_ = AddSelector(*layout, QStringLiteral("Матрица:"), "DiagnosisMatrixSelector");
    summary_ = AddSummary(*layout, "DiagnosisSummary");
    model_ = new TJudgementModel(style, this);
    table_ = AddTable(*this, "JudgementTable", model_);
    layout->addWidget(table_, 1);
    connect(matrices_, &QComboBox::currentIndexChanged, this, &TDiagnosisTab::ShowMatrix);
}

void TDiagnosisTab::Set(const TAnalysisResults& results)
{
    // Only the address is kept, and later selector changes read through it, so the results must
    // stay alive and in place until the next Set. It is stored before the selector is filled
    // because a change of index runs ShowMatrix.
    results_ = &results;
    FillMatrixSelector(*matrices_, results, false);
    // Called directly because the selector emits nothing when its index stays the same, while the
    // results behind it are new.
    ShowMatrix(matrices_->currentIndex());
}

// Builds the text line by line and returns at the first condition that leaves nothing more to
// report: a matrix that needs no diagnosis, a decomposition that did not converge, or no revision
// that helps. The later lines can therefore use the figures without testing for these cases again.
QString TDiagnosisTab::Summary(const TDiagnosis& diagnosis, const TMatrixAnalysis& analysis,
                               const QStringList& names, ItemKind kind) const
{
    const auto number = [this](long double value) { return style_.Fixed(value, 0, 4); };
    QStringList lines;
    // A remark, not an end: the lines that follow are still written for such a matrix.
    if (!analysis.Reciprocal)
        lines << QStringLiteral("Матрица не обратно симметрична: берутся её верхние суждения.");
    if (!diagnosis.Applicable)
        return (lines << QStringLiteral("Матрица порядка %1 всегда согласована: "
                                        "диагностировать нечего.")
                             .arg(diagnosis.Order))
            .join(QLatin1Char('\n'));
    if (!diagnosis.Converged)
        return (lines << QStringLiteral("Разложение не сошлось: показателей нет."))
            .join(QLatin1Char('\n'));
    QString head = QStringLiteral("λmax = ") + number(analysis.LambdaMax);
    if (analysis.ConsistencyRatio)
        head += QStringLiteral(", CR = ") + number(*analysis.ConsistencyRatio);
    head +=
        QStringLiteral(", ранжирование ") + RankingText(analysis.Ranking, kind) + QLatin1Char('.');
    lines << head;
    // BestRevision is an optional index into Judgements, so it is tested before it is
    // dereferenced; index 0 is a valid revision.
    if (!diagnosis.BestRevision) {
        lines << QStringLiteral("Ни одна правка одного суждения не улучшает согласованность.");
        return lines.join(QLatin1Char('\n'));
    }
    const TJudgementDiagnosis& best = diagnosis.Judgements[*diagnosis.BestRevision];
    // Relies on the best revision carrying its Effect: the summary needs the figures after the
    // change.
    const TRevisionEffect& effect = *best.Effect;
    // Both names go into one arg call, so a "%4" inside the first name is not taken for the place
    // of the second. Row 0 and Column 2 are written as (1, 3).
    QString line = QStringLiteral("Лучшая правка: (%1, %2) %3 : %4, ")
                       .arg(best.Row + 1)
                       .arg(best.Column + 1)
                       .arg(names.value(best.Row), names.value(best.Column)) +
                   number(best.Value) + QStringLiteral(" → ") + number(best.Suggestion) +
                   QStringLiteral(" (ячейка ") +
                   SuggestionCell(best.SuggestionStep, best.SuggestionInverse, style_) +
                   QStringLiteral("), λmax после ") + number(effect.LambdaMax);
    if (effect.ConsistencyRatio)
        line += QStringLiteral(", CR после ") + number(*effect.ConsistencyRatio);
    line += effect.RankingChanges
                ? QStringLiteral("; ранжирование меняется: ") + RankingText(effect.Ranking, kind)
                : QStringLiteral("; ранжирование не меняется");
    lines << line + QLatin1Char('.');
    return lines.join(QLatin1Char('\n'));
}

void TDiagnosisTab::ShowMatrix(int index)
{
    // The selector is connected in the constructor, so its signal can come before there are
    // results.
    if (!results_)
        return;
    // A single matrix has one diagnosis, so the selector's index is not consulted and the items
    // are objects.
    if (results_->Matrix && results_->Diagnosis) {
        model_->Set(*results_->Diagnosis, results_->Matrix->Names);
        summary_->setText(Summary(*results_->Diagnosis, results_->Matrix->Analysis,
                                  results_->Matrix->Names, ItemKind::Object));
        return;
    }
    // The entry's data, not its index, gives the matrix number. Without a current entry toInt
    // yields 0, which would pass for the first matrix, so index is tested as well.
    const int matrix = matrices_->itemData(index).toInt();
    if (!results_->Hierarchy || index < 0 ||
        size_t(matrix) >= results_->HierarchyDiagnosis.size()) {
        // Clears the previous matrix's rows, which would otherwise stay under a summary that no
        // longer speaks of them.
        model_->Set({}, {});
        summary_->setText(results_->Hierarchy ? NotAnalysedText() : QString());
        return;
    }
    // The same number indexes HierarchyDiagnosis here and Hierarchy->Matrices below, so the two
    // lists must run in parallel.
    const THierarchyMatrixDiagnosis& entry = results_->HierarchyDiagnosis[size_t(matrix)];
    const QStringList names = ItemNames(*results_, matrix);
    const ItemKind kind = KindOf(*results_, matrix);
    model_->Set(entry.Diagnosis, names, kind);
    QString text = Summary(entry.Diagnosis, results_->Hierarchy->Matrices[size_t(matrix)].Analysis,
                           names, kind);
    // The revision is local to this matrix; this adds what it does to the hierarchy as a whole.
    // RankingText is left at its default kind because the overall ranking is of objects, even when
    // the matrix compares criteria.
    if (entry.OverallRankingAfter) {
        text += QStringLiteral("\nИтоговое ранжирование ") +
                RankingText(results_->Hierarchy->Ranking) +
                QStringLiteral(" после лучшей правки: ") + RankingText(*entry.OverallRankingAfter) +
                (entry.OverallRankingChanges ? QStringLiteral(" (меняется).")
                                             : QStringLiteral(" (не меняется)."));
        if (entry.OverallAfter) {
            QStringList priorities;
            for (const long double p : *entry.OverallAfter)
                priorities << style_.Fixed(p, 0, 4);
            text += QStringLiteral(" Итоговые приоритеты после правки: ") +
                    priorities.join(NumberListSeparator(style_)) + QLatin1Char('.');
        }
    }
    summary_->setText(text);
}

} // namespace kelm
