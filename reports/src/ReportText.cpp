// SPDX-License-Identifier: MIT
#include "ReportText.h"

#include "kelm/reports/NumberFormat.h"

namespace kelm
{

QString ItemLabel(int number)
{
    return QStringLiteral("O.") + FormatInt(number, 0);
}

namespace
{

template <typename Values> QString JoinFixed(const Values& values, QChar separator)
{
    QString line;
    line.reserve(static_cast<qsizetype>(values.size()) * 7);
    for (const auto value : values)
        line += FormatFixed(value, 7, 3, separator);
    return line;
}

} // namespace

QString FixedLine(const std::vector<double>& values, QChar separator)
{
    return JoinFixed(values, separator);
}

QString FixedLine(const std::vector<long double>& values, QChar separator)
{
    return JoinFixed(values, separator);
}

QString ColumnLine(const TReal2DArray& matrix, int column, QChar separator)
{
    QString line;
    line.reserve(static_cast<qsizetype>(matrix.size()) * 7);
    for (const auto& row : matrix)
        line += FormatFixed(row[static_cast<size_t>(column)], 7, 3, separator);
    return line;
}

QString LabelLine(int count)
{
    QString line;
    for (int k = 1; k <= count; ++k)
        line += PadLeft(ItemLabel(k), 7);
    return line;
}

void WriteRanking(const TRankItems& sorted, IHost& host, QChar separator)
{
    host.AppendLine(QStringLiteral("[Сортированный вектор приоритетов]"));
    const int count = static_cast<int>(sorted.size());
    QString ranks = QStringLiteral("Ранг  1");
    for (int k = 2; k <= count; ++k)
        ranks += FormatInt(k, 7);
    host.AppendLine(ranks);
    QString labels;
    QString values;
    for (int k = count - 1; k >= 0; --k) {
        labels += PadLeft(ItemLabel(RankIndex(sorted[static_cast<size_t>(k)]) + 1), 7);
        values += FormatFixed(sorted[static_cast<size_t>(k)].Value, 7, 3, separator);
    }
    host.AppendLine(labels);
    host.AppendLine(values);
}

void WriteAnalysisLines(const TAnalysisState& state, const TPriorityResult& result, bool detailed,
                        bool withLabels, IHost& host, QChar separator)
{
    const int n = state.MatrixOrder;
    if (detailed) {
        host.AppendLine(QString());
        host.AppendLine(QStringLiteral("[Собственные числа матрицы]"));
        host.AppendLine(FixedLine(state.EigenRe, separator));
        host.AppendLine(QString());
        host.AppendLine(QStringLiteral("[Собственные векторы матрицы]"));
        for (int j = 0; j < n; ++j)
            host.AppendLine(ColumnLine(state.EigenVectors, j, separator));
    }
    host.AppendLine(QString());
    host.AppendLine(QStringLiteral("[Главное (максимальное) собственное значение матрицы]"));
    host.AppendLine(FormatFixed(result.LambdaMax, 7, 3, separator));
    if (detailed) {
        host.AppendLine(QString());
        host.AppendLine(QStringLiteral("[Главный вектор матрицы]"));
        host.AppendLine(ColumnLine(state.EigenVectors, result.PrincipalColumn, separator));
        host.AppendLine(QString());
    }
    host.AppendLine(QStringLiteral("[Нормализованный главный вектор матрицы - приоритеты]"));
    if (withLabels)
        host.AppendLine(LabelLine(n));
    host.AppendLine(FixedLine(result.Priorities, separator));
    host.AppendLine(QString());
    if (detailed) {
        host.AppendLine(QStringLiteral("[Индекс согласованности]"));
        host.AppendLine(QStringLiteral("ИС = ") +
                        FormatFixed(result.ConsistencyIndex, 5, 3, separator));
    }
    if (n < 16) {
        host.AppendLine(QStringLiteral("[Отношение согласованности]"));
        host.AppendLine(QStringLiteral("ОС = ") +
                        FormatFixed(result.ConsistencyRatio, 5, 3, separator) +
                        QStringLiteral(" (Если ОС<=0.1 - отношение согласованности приемлемо)"));
    }
}

void WriteNameList(const QStringList& names, int first, int count, IHost& host)
{
    for (int k = 1; k <= count; ++k)
        host.AppendLine(FormatInt(k, 2) + QStringLiteral(". ") + names.value(first + k - 1));
}

} // namespace kelm
