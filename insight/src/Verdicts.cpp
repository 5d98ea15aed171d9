// SPDX-License-Identifier: MIT
#include "kelm/insight/Verdicts.h"

#include <QStringList>

namespace kelm
{

// Gives at most four verdicts, always in this order. The same ratio is judged twice, against the
// program's limit and against Saaty's, and the two may disagree.
std::vector<TVerdict> ConsistencyVerdicts(int order, const TConsistency& c)
{
    std::vector<TVerdict> verdicts;
    const auto add = [&](TVerdict::TRule rule, const std::optional<long double>& value,
                         const std::optional<long double>& limit) {
        // A rule without its measure or its limit is left out, not counted as failed. A value
        // equal to the limit is acceptable.
        if (value && limit)
            verdicts.push_back({rule, order, *value, *limit, *value <= *limit});
    };
    add(TVerdict::TRule::Program, c.ConsistencyRatio, ProgramCrLimit);
    add(TVerdict::TRule::Saaty, c.ConsistencyRatio, c.SaatyCrThreshold);
    add(TVerdict::TRule::Gci, c.Gci, c.GciThreshold);
    add(TVerdict::TRule::AlonsoLamata, c.LambdaMax, c.AlonsoLamataThreshold);
    return verdicts;
}

// Rounds to four decimals and drops the trailing zeros: 0.1 is first "0.1000" and ends as "0.1".
QString LimitText(long double limit, const TNumberStyle& style)
{
    QString text = QString::number(double(limit), 'f', 4);
    // The fixed format always has a point, so this stops there and never eats zeros of the whole
    // part: 10 goes from "10.0000" to "10." and then to "10".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // Must come last, because the trimming above looks for a point.
    return text.replace(QLatin1Char('.'), style.Separator);
}

QString VerdictRule(const TVerdict& verdict, const TNumberStyle& style)
{
    const QString limit = LimitText(verdict.Limit, style);
    switch (verdict.Rule) {
    case TVerdict::TRule::Program:
        return QStringLiteral("ОС ≤ %1 (правило программы)").arg(limit);
    case TVerdict::TRule::Saaty:
        return QStringLiteral("ОС ≤ %1 (рекомендация Саати для n = %2)")
            .arg(limit)
            .arg(verdict.Order);
    case TVerdict::TRule::Gci:
        return QStringLiteral("GCI ≤ %1 (Агуарон и Морено-Хименес)").arg(limit);
    case TVerdict::TRule::AlonsoLamata:
        return QStringLiteral("λmax ≤ %1 (Алонсо и Ламата)").arg(limit);
    }
    // Reached only by a value outside the enumeration, which gives an empty text.
    return {};
}

QString VerdictWord(bool acceptable)
{
    return acceptable ? QStringLiteral("приемлемо") : QStringLiteral("неприемлемо");
}

QString VerdictText(const TVerdict& verdict, const TNumberStyle& style)
{
    return VerdictRule(verdict, style) + QStringLiteral(": ") + VerdictWord(verdict.Acceptable);
}

// Speaks up only when the rules disagree. If all accept, all refuse or there are no verdicts, one
// of the lists is empty and there is no note. A ratio of 0.09 with a program limit of 0.1 and a
// Saaty limit of 0.05 gives one rule on each side.
std::optional<QString> VerdictsNote(const std::vector<TVerdict>& verdicts,
                                    const TNumberStyle& style)
{
    QStringList yes;
    QStringList no;
    for (const TVerdict& verdict : verdicts)
        (verdict.Acceptable ? yes : no) << VerdictRule(verdict, style);
    if (yes.isEmpty() || no.isEmpty())
        return std::nullopt;
    return QStringLiteral("Правила расходятся, их пределы разные: приемлемо по %1; неприемлемо "
                          "по %2.")
        .arg(yes.join(QStringLiteral(", ")), no.join(QStringLiteral(", ")));
}

} // namespace kelm
