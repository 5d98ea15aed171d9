// SPDX-License-Identifier: MIT
// The hierarchy report's closing part: the principal vectors of both levels, the overall
// priorities of the objects and their ranking, and the names of the criteria and objects.
#include "ReportText.h"
#include "kelm/analysis/Arithmetic.h"
#include "kelm/analysis/MyResource.h"
#include "kelm/reports/Commands.h"
#include "kelm/reports/NumberFormat.h"

#include <algorithm>

namespace kelm
{

void WriteHierarchySynthesis(TCommandState& state, IHost& host)
{
    const int criteria = state.CriteriaCount;
    const int objects = state.ObjectCount;
    const int ranked = state.MatrixOrder;
    const QChar separator = host.DecimalSeparator();
    const auto fixed = [separator](long double value) {
        return FormatFixed(value, 7, 3, separator);
    };

    host.AppendLine(QString());
    host.AppendLine(QStringLiteral("[Главный вектор матрицы (Критерии-Критерии)]"));
    QString header = QStringLiteral("    К.1");
    for (int k = 2; k <= criteria; ++k)
        header += QStringLiteral("    К.") + FormatInt(k, 0);
    host.AppendLine(header + QStringLiteral("    Max     OC"));
    QString values;
    for (int k = 0; k <= criteria; ++k)
        values += fixed(state.CriteriaWeights[k]);
    if (criteria < 16) {
        const long double lambda = state.CriteriaWeights[criteria];
        values += fixed(
            Finite(ConsistencyRatioOf(Finite(ConsistencyIndexOf(lambda, criteria)), criteria)));
    }
    host.AppendLine(values);

    host.AppendLine(QString());
    host.AppendLine(QStringLiteral("[Главные векторы матриц (Объекты-Критерий)]"));
    header = QStringLiteral("       К.1");
    for (int k = 2; k <= criteria; ++k)
        header += QStringLiteral("    К.") + FormatInt(k, 0);
    host.AppendLine(header);
    for (int i = 1; i <= objects; ++i) {
        QString row = ItemLabel(i);
        row += FixedLine(state.ObjectWeights[i - 1], separator);
        host.AppendLine(row);
    }
    QString lambdas = QStringLiteral("Max");
    lambdas += FixedLine(state.ObjectWeights[objects], separator);
    host.AppendLine(lambdas);
    if (objects < 16) {
        QString ratios = QStringLiteral(" OC");
        for (int c = 0; c < criteria; ++c) {
            const long double lambda = state.ObjectWeights[objects][c];
            ratios += fixed(
                Finite(ConsistencyRatioOf(Finite(ConsistencyIndexOf(lambda, objects)), objects)));
        }
        host.AppendLine(ratios);
        host.AppendLine(QStringLiteral("(Если ОС<=0.1 - отношение согласованности приемлемо)"));
    }

    host.AppendLine(QString());
    host.AppendLine(QStringLiteral("[Общая оценка объектов - приоритеты альтернатив]"));
    host.AppendLine(LabelLine(ranked));
    state.RankItems.resize(std::max(ranked, 0));
    QString overall;
    for (int i = 1; i <= objects; ++i) {
        long double priority = 0;
        for (int c = 0; c < criteria; ++c) {
            priority += static_cast<long double>(state.ObjectWeights[i - 1][c]) *
                        static_cast<long double>(state.CriteriaWeights[c]);
        }
        overall += fixed(Finite(priority));
        if (i <= ranked)
            state.RankItems[i - 1] = TRankItem{static_cast<long double>(i - 1), priority};
    }
    host.AppendLine(overall);
    host.AppendLine(QString());

    SortRankItems(0, ranked - 1, state.RankItems);
    WriteRanking(state.RankItems, host, separator);

    host.AppendLine(QString());
    host.AppendLine(QStringLiteral("[Критерии оценки]"));
    WriteNameList(state.ItemNames, 1, state.CriteriaNameCount, host);
    host.AppendLine(QString());
    host.AppendLine(QStringLiteral("[Объекты оценки]"));
    WriteNameList(state.ItemNames, state.CriteriaNameCount + 1, objects, host);
}

} // namespace kelm
