// SPDX-License-Identifier: MIT
#include "ReportText.h"

#include "kelm/model/NumberFormat.h"

namespace kelm
{

QString ItemLabel(int number)
{
    return QStringLiteral("O.") + FormatInt(number, 0);
}

// Labels are padded to 7, the width of the priority figures printed beneath them; a count of 0
// gives an empty line.
QString LabelLine(int count)
{
    QString line;
    for (int k = 1; k <= count; ++k)
        line += PadLeft(ItemLabel(k), 7);
    return line;
}

// Expects the items in ascending order and walks them backwards, so rank 1 is the largest.
// Priorities 0.2, 0.5 and 0.3 arrive as 0.2, 0.3, 0.5 and come out as O.2, O.3, O.1.
void WriteRanking(const TRankItems& sorted, const TReportWriter& out)
{
    out.Line(QStringLiteral("[Сортированный вектор приоритетов]"));
    const int count = static_cast<int>(sorted.size());
    // This text is itself 7 characters long and so forms the first column.
    QString ranks = QStringLiteral("Ранг  1");
    for (int k = 2; k <= count; ++k)
        ranks += FormatInt(k, 7);
    out.Line(ranks);
    QString labels;
    QString values;
    for (int k = count - 1; k >= 0; --k) {
        labels += PadLeft(ItemLabel(RankIndex(sorted[static_cast<size_t>(k)]) + 1), 7);
        values += out.Fixed(sorted[static_cast<size_t>(k)].Value, 7, 3);
    }
    out.Line(labels);
    out.Line(values);
}

// Callers check Converged first. The eigenvalue and the priorities are written in either mode;
// detailed adds the full spectrum, the vectors and the consistency index.
void WriteAnalysisLines(const TMatrixAnalysis& analysis, bool detailed, bool withLabels,
                        const TReportWriter& out)
{
    const int n = analysis.Order;
    if (detailed) {
        out.Line(QString());
        out.Line(QStringLiteral("[Собственные числа матрицы]"));
        out.Line(out.FixedLine(analysis.EigenRe));
        out.Line(QString());
        out.Line(QStringLiteral("[Собственные векторы матрицы]"));
        // Each eigenvector is a column of the matrix and is printed as one row.
        for (int j = 0; j < n; ++j)
            out.Line(out.ColumnLine(analysis.EigenVectors, j));
    }
    out.Line(QString());
    out.Line(QStringLiteral("[Главное (максимальное) собственное значение матрицы]"));
    out.Line(out.Fixed(analysis.LambdaMax, 7, 3));
    if (detailed) {
        out.Line(QString());
        out.Line(QStringLiteral("[Главный вектор матрицы]"));
        out.Line(out.ColumnLine(analysis.EigenVectors, analysis.PrincipalColumn));
        out.Line(QString());
    }
    out.Line(QStringLiteral("[Нормализованный главный вектор матрицы - приоритеты]"));
    if (withLabels)
        out.Line(LabelLine(n));
    out.Line(out.FixedLine(analysis.Priorities));
    out.Line(QString());
    if (detailed) {
        out.Line(QStringLiteral("[Индекс согласованности]"));
        out.Line(QStringLiteral("ИС = ") + out.Fixed(analysis.ConsistencyIndex, 5, 3));
    }
    if (n < 16) {
        out.Line(QStringLiteral("[Отношение согласованности]"));
        // A ratio that is not set prints as 0.000.
        out.Line(QStringLiteral("ОС = ") + out.Fixed(analysis.ConsistencyRatio.value_or(0), 5, 3) +
                 QStringLiteral(" (Если ОС<=0.1 - отношение согласованности приемлемо)"));
    }
}

// Both commands call this before they test Converged, so the state also receives the arrays of an
// analysis that failed to converge.
void KeepEigenArrays(TAnalysisState& state, const TMatrixAnalysis& analysis)
{
    state.EigenRe = analysis.EigenRe;
    state.EigenIm = analysis.EigenIm;
    state.EigenVectors = analysis.EigenVectors;
}

// Numbering restarts at 1 whatever first is. QStringList::value yields an empty string past the
// end, so a short list gives bare numbers instead of an invalid access.
void WriteNameList(const QStringList& names, int first, int count, const TReportWriter& out)
{
    for (int k = 1; k <= count; ++k)
        out.Line(FormatInt(k, 2) + QStringLiteral(". ") + names.value(first + k - 1));
}

} // namespace kelm
