// SPDX-License-Identifier: MIT
// The hierarchy report's closing part: the principal vectors of both levels, the overall
// priorities of the objects and their ranking, and the names of the criteria and objects.
#include "ReportText.h"
#include "kelm/analysis/Arithmetic.h"
#include "kelm/analysis/MyResource.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/Commands.h"

#include <algorithm>

namespace kelm
{

// Wraps the host and number style in a report writer and hands over to the overload below, which
// does the work.
void WriteHierarchySynthesis(TCommandState& state, IHost& host, const TNumberStyle& style)
{
    WriteHierarchySynthesis(state, TReportWriter(host, style));
}

// Reads the weights that AnalyseHierarchyMatrix stored: ObjectWeights has a row per object and a
// column per criterion. The principal eigenvalue sits one place past the priorities, in
// CriteriaWeights[criteria] and in the row ObjectWeights[objects], so both need that extra place.
void WriteHierarchySynthesis(TCommandState& state, const TReportWriter& out)
{
    const int criteria = state.CriteriaCount;
    const int objects = state.ObjectCount;
    // The order of the last matrix the command went through, whereas ObjectCount was taken from
    // the first object matrix.
    const int ranked = state.MatrixOrder;
    const auto fixed = [&out](long double value) { return out.Fixed(value, 7, 3); };

    out.Line(QString());
    out.Line(QStringLiteral("[Главный вектор матрицы (Критерии-Критерии)]"));
    QString header = QStringLiteral("    К.1");
    for (int k = 2; k <= criteria; ++k)
        header += QStringLiteral("    К.") + FormatInt(k, 0);
    out.Line(header + QStringLiteral("    Max     OC"));
    QString values;
    // The loop goes one past the last criterion on purpose, so that the eigenvalue lands under the
    // Max heading.
    for (int k = 0; k <= criteria; ++k)
        values += fixed(state.CriteriaWeights[k]);
    if (criteria < 16) {
        const long double lambda = state.CriteriaWeights[criteria];
        values += fixed(
            Finite(ConsistencyRatioOf(Finite(ConsistencyIndexOf(lambda, criteria)), criteria)));
    }
    out.Line(values);

    out.Line(QString());
    out.Line(QStringLiteral("[Главные векторы матриц (Объекты-Критерий)]"));
    header = QStringLiteral("       К.1");
    for (int k = 2; k <= criteria; ++k)
        header += QStringLiteral("    К.") + FormatInt(k, 0);
    out.Line(header);
    for (int i = 1; i <= objects; ++i) {
        QString row = ItemLabel(i);
        row += out.FixedLine(state.ObjectWeights[i - 1]);
        out.Line(row);
    }
    QString lambdas = QStringLiteral("Max");
    lambdas += out.FixedLine(state.ObjectWeights[objects]);
    out.Line(lambdas);
    if (objects < 16) {
        QString ratios = QStringLiteral(" OC");
        for (int c = 0; c < criteria; ++c) {
            const long double lambda = state.ObjectWeights[objects][c];
            ratios += fixed(
                Finite(ConsistencyRatioOf(Finite(ConsistencyIndexOf(lambda, objects)), objects)));
        }
        out.Line(ratios);
        out.Line(QStringLiteral("(Если ОС<=0.1 - отношение согласованности приемлемо)"));
    }

    out.Line(QString());
    out.Line(QStringLiteral("[Общая оценка объектов - приоритеты альтернатив]"));
    out.Line(LabelLine(ranked));
    state.RankItems.resize(std::max(ranked, 0));
    QString overall;
    for (int i = 1; i <= objects; ++i) {
        long double priority = 0;
        // The weighted sum over the criteria: object weights 0.6 and 0.3 under criteria weights
        // 0.75 and 0.25 give 0.45 + 0.075 = 0.525.
        for (int c = 0; c < criteria; ++c) {
            priority += static_cast<long double>(state.ObjectWeights[i - 1][c]) *
                        static_cast<long double>(state.CriteriaWeights[c]);
        }
        overall += fixed(Finite(priority));
        // RankItems is sized by ranked, not by objects, so the index is checked before the write.
        // The item keeps the zero-based object number, which the ranking turns back into a label.
        if (i <= ranked)
            state.RankItems[i - 1] = TRankItem{static_cast<long double>(i - 1), priority};
    }
    out.Line(overall);
    out.Line(QString());

    // Both bounds are inclusive. WriteRanking reads from the back, so the largest priority has to
    // end up last.
    SortRankItems(0, ranked - 1, state.RankItems);
    WriteRanking(state.RankItems, out);

    out.Line(QString());
    out.Line(QStringLiteral("[Критерии оценки]"));
    // ItemNames holds the goal at 0, then the criteria, then the objects; with 3 criteria the
    // objects start at 4.
    WriteNameList(state.ItemNames, 1, state.CriteriaNameCount, out);
    out.Line(QString());
    out.Line(QStringLiteral("[Объекты оценки]"));
    WriteNameList(state.ItemNames, state.CriteriaNameCount + 1, objects, out);
}

} // namespace kelm
