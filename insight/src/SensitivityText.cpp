// SPDX-License-Identifier: MIT
#include "kelm/insight/SensitivityReport.h"
#include "kelm/model/NumberFormat.h"

#include "ResultLabels.h"

#include <algorithm>

namespace kelm
{

namespace
{

/// The report's columns: weights and deltas with four decimals, percentages with two.
constexpr int WeightWidth = 10;
constexpr int PercentWidth = 10;

/// The report's lines as they are made: into a list, or out through a sink.
class LineOut
{
public:
    // Keeps the pointer without owning it, so the sink must outlive this object; a null pointer
    // selects the list.
    explicit LineOut(const TTextSink* sink) : sink_(sink) {}
    LineOut& operator<<(const QString& line)
    {
        if (!sink_) {
            lines_ << line;
            return *this;
        }
        // The bytes get a name because the view below only points into them: they live until this
        // operator returns, so the sink has to use or copy them during the call. The newline is
        // added here alone; lines kept in the list carry none.
        const QByteArray bytes = line.toUtf8() + '\n';
        (*sink_)(std::string_view(bytes.constData(), size_t(bytes.size())));
        return *this;
    }
    // Moves the list out, so it is meant to be called once, at the end. With a sink nothing was
    // stored and the result is empty.
    QStringList Take() { return std::move(lines_); }

private:
    const TTextSink* sink_;
    QStringList lines_;
};

// Builds the report section by section into lines_, whichever way that delivers them. It refers to
// the hierarchy and the sensitivity rather than copying them, so both must outlive it; both
// callers below use it as a temporary within one statement.
class Writer
{
public:
    Writer(const THierarchy& hierarchy, const TSensitivity& sensitivity, const TNumberStyle& style,
           const TSensitivityView& view, const TTextSink* sink = nullptr)
        : h_(hierarchy), s_(sensitivity), style_(style), view_(view), lines_(sink)
    {
    }

    // The call order here is the order of the report, and with a sink each line has already left
    // when the next is made, so a section cannot be moved or amended afterwards.
    QStringList Lines()
    {
        // PerCriterionOnly drops the heading and the four summary sections but keeps the criterion
        // blocks and the curves, which are still filtered by Shows.
        if (!view_.PerCriterionOnly)
            Head();
        for (const TCriterionSensitivity& criterion : s_.Criteria)
            if (view_.Shows(criterion.Criterion))
                Criterion(criterion);
        if (!view_.PerCriterionOnly) {
            Reversals();
            Critical();
            Degrees();
            Performance();
        }
        // A second pass over the criteria, so that all curves follow the tables instead of being
        // mixed into the criterion blocks.
        if (s_.Curves)
            for (const TCriterionSensitivity& criterion : s_.Criteria)
                if (view_.Shows(criterion.Criterion))
                    Curve(criterion);
        return lines_.Take();
    }

private:
    // Tables use the default column width; callers that place the figure inside a sentence pass 0.
    QString Weight(long double value, int width = WeightWidth) const
    {
        return style_.Fixed(value, width, 4);
    }
    QString Percent(long double value, int width = PercentWidth) const
    {
        return style_.Fixed(value, width, 2);
    }
    // A missing value becomes a dash padded to the full width, so the columns to its right stay
    // aligned. A present one goes to the overload above.
    QString Weight(const std::optional<long double>& value, int width = WeightWidth) const
    {
        return value ? Weight(*value, width) : PadLeft(QStringLiteral("—"), width);
    }
    QString Percent(const std::optional<long double>& value, int width = PercentWidth) const
    {
        return value ? Percent(*value, width) : PadLeft(QStringLiteral("—"), width);
    }
    // Criterion numbers start at 1 and the list at 0. For a number outside the list value() gives
    // an empty name, leaving just the label and a blank.
    QString Name(int criterion) const
    {
        return CriterionLabel(criterion) + QLatin1Char(' ') + h_.Criteria.value(criterion - 1);
    }
    static QString Pair(int i, int j) { return ObjectLabel(i) + QLatin1Char('-') + ObjectLabel(j); }
    // leftJustified does not cut longer text: a label wider than its column pushes the rest of the
    // line to the right.
    static QString PadRight(const QString& text, int width) { return text.leftJustified(width); }

    void Head()
    {
        lines_ << QStringLiteral("       Цель анализа - ") + h_.Goal << QString()
               << QStringLiteral("[Чувствительность ранжировки к весам критериев]");
        QString ranking = QStringLiteral("Ранжировка:");
        for (const int item : s_.Ranking)
            ranking += QLatin1Char(' ') + ObjectLabel(item);
        lines_ << ranking
               << QStringLiteral("Вес одного критерия x меняется от 0 до 1, остальные делят 1 - x "
                                 "в прежних пропорциях.");
    }

    // One criterion's block: its weight, then what holds for every x, then the intervals that keep
    // the top and the ranking, then the crossings. It ends early when the weight cannot vary or
    // when nothing crosses.
    void Criterion(const TCriterionSensitivity& c)
    {
        lines_ << QString() << QLatin1Char('[') + Name(c.Criterion) + QLatin1Char(']')
               << PadRight(QStringLiteral("Вес критерия"), 28) + Weight(c.Weight);
        // With the other weights at 0 there are no proportions by which to share out 1 - x, so no
        // interval or crossing can be given and the block stops here.
        if (!c.Variable) {
            lines_ << QStringLiteral("Вес критерия равен 1, веса остальных равны 0: менять его, "
                                     "сохраняя их пропорции, нельзя.");
            return;
        }
        // Objects tied for every x: the top one shares the first place instead of keeping it.
        const std::vector<int>* topGroup = nullptr;
        QStringList otherGroups;
        for (const std::vector<int>& group : c.TiedThroughout) {
            // With groups {1, 3} and {2, 4} and object 3 on top, the first group becomes topGroup
            // and the second is added to otherGroups as text. The pointer stays valid because it
            // refers into c, which does not change here.
            if (std::find(group.begin(), group.end(), s_.Top) != group.end())
                topGroup = &group;
            else
                otherGroups << Together(group);
        }
        // A group tied with the top takes precedence over TopStays: even if that interval is set
        // it is not printed, since no single object keeps the first place.
        if (topGroup)
            lines_ << Together(*topGroup) + QStringLiteral(" равны при любом x: первое место "
                                                           "у них общее");
        else if (c.TopStays)
            lines_ << PadRight(ObjectLabel(s_.Top) + QStringLiteral(" остаётся первым при x"), 28) +
                          Weight(c.TopStays->Lo) + QStringLiteral(" ...") + Weight(c.TopStays->Hi);
        if (!otherGroups.isEmpty())
            lines_ << QStringLiteral("Равны при любом x: ") +
                          otherGroups.join(QStringLiteral("; "));
        // Independent of the branch above: the interval for the whole ranking is printed whether
        // or not the top is tied.
        if (c.RankingStays)
            lines_ << PadRight(QStringLiteral("Ранжировка сохраняется при x"), 28) +
                          Weight(c.RankingStays->Lo) + QStringLiteral(" ...") +
                          Weight(c.RankingStays->Hi);
        if (c.Crossings.empty()) {
            lines_ << QStringLiteral("Пересечений нет");
            return;
        }
        // The blanks after the word for the pair make up the same 11 places that PadRight gives
        // the pair in each row below; change both together.
        lines_ << QStringLiteral("Пересечения:")
               << PadLeft(QStringLiteral("x"), WeightWidth) +
                      QStringLiteral("  Пара       Выше x первым");
        // The last column names the object of the pair that leads once x exceeds the crossing.
        for (const TCrossing& crossing : c.Crossings)
            lines_ << Weight(crossing.X) + QStringLiteral("  ") +
                          PadRight(Pair(crossing.I, crossing.J), 11) +
                          ObjectLabel(crossing.AheadAbove);
    }

    // One table for all shown criteria. The widths in the header are repeated by hand in the rows,
    // so a column has to be changed in both places.
    void Reversals()
    {
        lines_ << QString()
               << QStringLiteral("[Обращения рангов (Триантафиллу и Санчес): вес W - дельта "
                                 "уравнивает пару]");
        // A reversal needs a pair, so with fewer than two objects the sentence replaces the whole
        // table, header included.
        if (s_.ObjectCount < 2) {
            lines_ << QStringLiteral("Один объект: обращать нечего");
            return;
        }
        lines_ << PadLeft(QStringLiteral("Крит."), 5) + QStringLiteral("  ") +
                      PadRight(QStringLiteral("Пара"), 9) +
                      PadLeft(QStringLiteral("Дельта"), WeightWidth) +
                      PadLeft(QStringLiteral("Дельта,%"), PercentWidth) +
                      PadLeft(QStringLiteral("Допуст."), 9) +
                      PadLeft(QStringLiteral("Норм.вес"), WeightWidth) +
                      PadLeft(QStringLiteral("Изменение"), WeightWidth) +
                      PadLeft(QStringLiteral("Изм.,%"), PercentWidth);
        for (const TCriterionSensitivity& c : s_.Criteria) {
            if (!view_.Shows(c.Criterion))
                continue;
            // Reversals that are not feasible stay in the table, marked in their own column, so
            // the reader sees every computed pair and not just the attainable ones.
            for (const TReversal& row : c.Reversals)
                lines_ << PadLeft(CriterionLabel(row.Criterion), 5) + QStringLiteral("  ") +
                              PadRight(Pair(row.I, row.J), 9) + Weight(row.Delta) +
                              Percent(row.DeltaPercent) +
                              PadLeft(row.Feasible ? QStringLiteral("да") : QStringLiteral("нет"),
                                      9) +
                              Weight(row.NewWeight) + Weight(row.WeightChange) +
                              Percent(row.WeightChangePercent);
        }
    }

    // Writes one selected reversal as an indented sentence for Critical(). An empty optional means
    // that the selection found no feasible reversal, and a phrase says so in its place.
    QString Reversal(const std::optional<TCriticalReversal>& r) const
    {
        if (!r)
            return QStringLiteral("  допустимых обращений нет");
        return QStringLiteral("  ") + Name(r->Criterion) + QStringLiteral(": ") + Pair(r->I, r->J) +
               QStringLiteral(", дельта ") + Weight(r->Delta, 0) + QStringLiteral(" (") +
               Percent(r->DeltaPercent, 0) + QStringLiteral(" %), нормированный вес ") +
               Weight(r->NewWeight, 0) + QStringLiteral(" (изменение ") +
               Weight(r->WeightChange, 0) + QLatin1Char(')');
    }

    // Six selections, each a heading followed by its Reversal() line, so the pairs of insertions
    // must stay together. The view's filter is not applied here: a criterion left out of the
    // tables can still be named.
    void Critical()
    {
        const TCriticalCriteria& c = s_.Critical;
        // Shared by the three headings whose selection is limited to pairs that include the top
        // object.
        const QString top = QStringLiteral("пары с ") + ObjectLabel(s_.Top);
        lines_ << QString() << QStringLiteral("[Критические критерии]")
               << QStringLiteral("Наиболее критический критерий (наименьшая |дельта| в % веса, ") +
                      top + QStringLiteral("):")
               << Reversal(c.PercentTop)
               << QStringLiteral("По нормированному весу (наименьшее |изменение|, ") + top +
                      QStringLiteral("):")
               << Reversal(c.NormalisedTop)
               << QStringLiteral("Наименьшая |дельта| в % веса, все пары:")
               << Reversal(c.PercentAny)
               << QStringLiteral("Наименьшая |дельта|, ") + top + QLatin1Char(':')
               << Reversal(c.AbsoluteTop) << QStringLiteral("Наименьшая |дельта|, все пары:")
               << Reversal(c.AbsoluteAny) << QStringLiteral("По нормированному весу, все пары:")
               << Reversal(c.NormalisedAny);
    }

    // One row per shown criterion, with a remark after the figures where they need explaining.
    void Degrees()
    {
        lines_ << QString()
               << QStringLiteral("[Степени критичности D (наименьшая |дельта| в % веса) и "
                                 "коэффициенты чувствительности 1/D]")
               << PadLeft(QStringLiteral("Крит."), 5) +
                      PadLeft(QStringLiteral("D,%"), PercentWidth) +
                      PadLeft(QStringLiteral("1/D"), WeightWidth);
        for (const TCriterionSensitivity& c : s_.Criteria) {
            if (!view_.Shows(c.Criterion))
                continue;
            const TCriticality& d = c.Criticality;
            QString line =
                PadLeft(CriterionLabel(d.Criterion), 5) + Percent(d.Degree) + Weight(d.Coefficient);
            // The tie is tested first, so a criterion with a tie gets that remark whether or not
            // it has a degree. Only one without a tie and without a degree is said to have no
            // feasible reversal.
            if (d.Tie)
                line += QStringLiteral("  равенство приоритетов");
            else if (!d.Degree)
                line += QStringLiteral("  допустимых обращений нет");
            lines_ << line;
        }
    }

    void Performance()
    {
        lines_ << QString() << QStringLiteral("[Наиболее критическое суждение об объектах]");
        const auto& p = s_.Performance;
        if (!p) {
            lines_ << QStringLiteral("Допустимых изменений нет");
            return;
        }
        lines_ << Name(p->Criterion) + QStringLiteral(": снижение приоритета ") +
                      ObjectLabel(p->I) + QStringLiteral(" на ") + Weight(p->Tau, 0) +
                      QStringLiteral(" (") + Percent(p->TauPercent, 0) +
                      QStringLiteral(" %) с нормировкой столбца уравнивает ") + ObjectLabel(p->I) +
                      QStringLiteral(" и ") + ObjectLabel(p->J);
    }

    /// "O.1 и O.2", "O.1, O.2 и O.3".
    static QString Together(const std::vector<int>& group)
    {
        QStringList labels;
        for (const int item : group)
            labels << ObjectLabel(item);
        // The last label is taken off so that it can follow the conjunction. The group must hold
        // at least two objects: with one the text would begin with the conjunction, and takeLast()
        // may not be called on an empty list.
        const QString last = labels.takeLast();
        return labels.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
    }

    // Prints a table with one row per visited x and one column per object, in the order of the
    // object numbers.
    void Curve(const TCriterionSensitivity& c)
    {
        lines_ << QString() << QStringLiteral("[Кривые: ") + Name(c.Criterion) + QLatin1Char(']');
        // The same condition that ends the block in Criterion(): without other weights to rescale
        // there is no curve to walk.
        if (!c.Variable) {
            lines_ << QStringLiteral("Вес критерия равен 1: кривых нет");
            return;
        }
        QString header = PadLeft(QStringLiteral("x"), WeightWidth);
        for (int i = 1; i <= s_.ObjectCount; ++i)
            header += PadLeft(ObjectLabel(i), WeightWidth);
        lines_ << header;
        // Each point is formatted as it is visited and no list of points is gathered here, so with
        // a sink the rows go out one by one.
        VisitCurve(c, s_.Steps, h_.Overall, [&](const TCurvePoint& point) {
            QString line = Weight(point.X);
            for (const long double value : point.Overall)
                line += Weight(value);
            // An exact comparison: the mark appears only if the visited x is the very same long
            // double as the weight. A value that merely prints alike is not marked.
            if (point.X == c.Weight)
                line += QStringLiteral("  *");
            lines_ << line;
        });
        lines_ << QStringLiteral("(* - текущий вес)");
    }

    const THierarchy& h_;
    const TSensitivity& s_;
    // The style and the view are held by value, unlike the two references above, so they need not
    // outlive the constructor call.
    TNumberStyle style_;
    TSensitivityView view_;
    LineOut lines_;
};

} // namespace

// Only an EntryCount of 2 is reported as one criterion; any other count gives the second wording.
// It judges no more than that count, so callers test Analysed first.
QString NothingToVary(const THierarchy& hierarchy)
{
    return hierarchy.EntryCount == 2 ? QStringLiteral("one criterion: nothing to vary")
                                     : QStringLiteral("no criteria: nothing to vary");
}

QStringList SensitivityText(const THierarchy& hierarchy, const TSensitivity& sensitivity,
                            const TNumberStyle& style, const TSensitivityView& view)
{
    // Returns before the sensitivity is read, so an unanalysed hierarchy yields this one line and
    // nothing of the sections.
    if (!hierarchy.Analysed)
        return {NothingToVary(hierarchy)};
    return Writer(hierarchy, sensitivity, style, view).Lines();
}

void WriteSensitivityText(const THierarchy& hierarchy, const TSensitivity& sensitivity,
                          const TNumberStyle& style, const TSensitivityView& view,
                          const TTextSink& sink)
{
    if (!hierarchy.Analysed) {
        // Kept in a variable so that the view passed to the sink points at live bytes. The line
        // ends in a newline just as those written by LineOut do.
        const QByteArray line = NothingToVary(hierarchy).toUtf8() + '\n';
        sink(std::string_view(line.constData(), size_t(line.size())));
        return;
    }
    // The returned list is empty and is dropped on purpose: the text has gone through the sink by
    // the time Lines() returns.
    Writer(hierarchy, sensitivity, style, view, &sink).Lines();
}

} // namespace kelm
