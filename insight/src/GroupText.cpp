// SPDX-License-Identifier: MIT
#include "kelm/insight/GroupWriters.h"

#include "kelm/data/NativePath.h"

namespace kelm
{

namespace
{

// Lays out a finished group result as lines of Russian plain text. The small helpers turn each
// figure into a padded cell, and GroupText strings the cells together in order: summary, one
// ranking for each aggregation scheme, consensus, node table, member table and the furthest
// member. Nothing is recalculated here except the count of excluded members and the choice of the
// node that represents each member. The default width of 9 suits table cells, while a width of 0
// is passed where a figure stands inside a sentence.
QString Number(const TNumberStyle& style, long double value, int width = 9, int decimals = 4)
{
    return style.Fixed(value, width, decimals);
}

QString OptionalNumber(const TNumberStyle& style, const std::optional<long double>& value,
                       int width = 9)
{
    // A missing value becomes a dash padded to the same width, so the columns after it stay in
    // place.
    return value ? Number(style, *value, width) : QStringLiteral("-").rightJustified(width);
}

QString Cr(const TNumberStyle& style, const TNodeAnalysis& node)
{
    const std::optional<long double>& cr = node.Analysis.ConsistencyRatio;
    if (!cr)
        return QStringLiteral("-").rightJustified(9);
    // The mark stands against its figure, not after the column before.
    return ((node.Approximate() ? QStringLiteral("≈") : QString()) + Number(style, *cr, 0))
        .rightJustified(9);
}

QString NodeTitle(const TGroupNode& node)
{
    // An empty path denotes the root, which is shown as the goal.
    return node.NodePath.isEmpty() ? QStringLiteral("цель") : node.NodePath.join(QLatin1Char('/'));
}

QString MemberName(const TMemberResult& member)
{
    return DisplayPath(member.Path);
}

void AppendRanking(QStringList& lines, const TSchemeResult& scheme, const QStringList& objects,
                   const TNumberStyle& style)
{
    // Ranking lists 1-based object numbers from the best down, so an item of 3 in the first
    // position reads Overall[2]. The name lookup through value() gives an empty string when the
    // list is too short, but Overall is indexed unchecked.
    for (std::size_t r = 0; r < scheme.Ranking.size(); ++r) {
        const int item = scheme.Ranking[r];
        lines << QStringLiteral("  %1. %2 %3")
                     .arg(QString::number(r + 1).rightJustified(3),
                          Number(style, scheme.Overall[std::size_t(item - 1)]),
                          objects.value(item - 1));
    }
}

} // namespace

QStringList GroupText(const TGroupResult& group, const TNumberStyle& style)
{
    QStringList lines;
    int excluded = 0;
    // Excluded is a flag, so adding it counts the excluded members.
    for (const TMemberResult& member : group.Members)
        excluded += member.Excluded;
    lines << QStringLiteral("Групповое решение - ") + group.Goal;
    // The suffix has its own %1 filled in before it is inserted, and it vanishes when nobody was
    // excluded.
    lines << QStringLiteral("Участников %1%2")
                 .arg(group.Members.size())
                 .arg(excluded ? QStringLiteral(", исключено %1").arg(excluded) : QString());
    if (group.MaxCr)
        lines << QStringLiteral("Исключаются участники с CR выше ") +
                     Number(style, *group.MaxCr, 0);
    lines << QStringLiteral("Пропущенные суждения восполняются методом ") +
                 QString::fromLatin1(MissingMethodName(group.Missing));

    for (const TSchemeResult& scheme : group.Schemes) {
        lines << QString();
        lines << QStringLiteral("Результат группы (%1)")
                     .arg(QString::fromLatin1(AggregationName(scheme.Scheme)));
        AppendRanking(lines, scheme, group.Objects, style);
    }

    lines << QString();
    lines << QStringLiteral("Согласие участников: S* = %1 (%2), S = %3")
                 .arg(Number(style, group.SStar, 0),
                      QString::fromUtf8(ConsensusWords(group.SStar, false)),
                      Number(style, group.S, 0));
    // The second consensus line appears only if the result carries a value for the objects.
    if (group.ObjectsSStar)
        lines << QStringLiteral("Согласие в оценке объектов: S* = %1 (%2)")
                     .arg(Number(style, *group.ObjectsSStar, 0),
                          QString::fromUtf8(ConsensusWords(*group.ObjectsSStar, false)));

    lines << QString();
    lines << QStringLiteral("Узлы группы");
    lines << QStringLiteral("  Узел                      λmax       CR       GCI       S*        S "
                            "      Hα       Hγ       Dβ");
    for (const TGroupNode& node : group.Nodes) {
        const TConsensus& c = node.Consensus;
        // All nine cells go in through a single arg call, which replaces the markers in one pass;
        // a percent sign followed by a digit in a node title is therefore not taken for a marker.
        // Padding does not cut, so a title longer than 22 characters pushes its row to the right.
        lines << QStringLiteral("  %1%2%3%4%5%6%7%8%9")
                     .arg(NodeTitle(node).leftJustified(22),
                          Number(style, node.Analysis.Analysis.LambdaMax), Cr(style, node.Analysis),
                          OptionalNumber(style, node.Analysis.Gci), Number(style, c.SStar),
                          Number(style, c.S), Number(style, c.HAlpha), Number(style, c.HGamma),
                          Number(style, c.DBeta));
    }

    lines << QString();
    lines << QStringLiteral("Участники");
    lines << QStringLiteral("   N      Вес     λmax       CR   GCOMPI  Совмест.  Участник");
    for (std::size_t k = 0; k < group.Members.size(); ++k) {
        const TMemberResult& member = group.Members[k];
        // The node whose CR is the worst stands for a tree member.
        std::size_t worst = 0;
        // Strict comparison keeps the first of equal ratios, and a node without a ratio never
        // displaces another. With none, 0.04, 0.12 and 0.12, worst moves from 0 to 1 to 2 and
        // stays there. If no node has a ratio, the first one is used, so Nodes must not be empty.
        for (std::size_t n = 0; n < member.Nodes.size(); ++n) {
            const auto& cr = member.Nodes[n].Own.Analysis.ConsistencyRatio;
            const auto& best = member.Nodes[worst].Own.Analysis.ConsistencyRatio;
            if (cr && (!best || *cr > *best))
                worst = n;
        }
        const TNodeAnalysis& node = member.Nodes[worst].Own;
        QString line =
            QStringLiteral("%1%2%3%4%5%6  %7")
                .arg(QString::number(k + 1).rightJustified(4), Number(style, member.Weight),
                     Number(style, node.Analysis.LambdaMax), Cr(style, node),
                     OptionalNumber(style, member.Gcompi), Number(style, member.Compatibility, 10),
                     MemberName(member));
        // The remarks follow the member's name at the end of the line, where their length cannot
        // disturb the columns. Both may appear on the same line.
        if (member.Compatibility > CompatibilityLimit)
            line += QStringLiteral(" (несовместим: индекс выше %1)")
                        .arg(Number(style, CompatibilityLimit, 0, 1));
        if (member.Excluded)
            line += QStringLiteral(" - исключён: ") + member.Reason;
        lines << line;
    }
    // A negative Furthest means there is no such member. Otherwise that member's Gcompi is
    // dereferenced without a test, so whoever sets Furthest must pick a member that has one.
    if (group.Furthest >= 0)
        lines << QStringLiteral("Дальше всех от группы: %1 (GCOMPI %2)")
                     .arg(MemberName(group.Members[std::size_t(group.Furthest)]),
                          Number(style, *group.Members[std::size_t(group.Furthest)].Gcompi, 0));
    return lines;
}

} // namespace kelm
