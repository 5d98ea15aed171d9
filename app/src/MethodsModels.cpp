// SPDX-License-Identifier: MIT
#include "MethodsModels.h"
#include "TabParts.h"

namespace kelm
{

void TMethodPrioritiesModel::Set(const TColumns& priorities, const QStringList& names)
{
    size_t items = size_t(names.size());
    for (const auto& column : priorities)
        if (column)
            items = std::max(items, column->size());
    std::vector<std::vector<TCell>> rows;
    for (size_t i = 0; i < items; ++i) {
        std::vector<TCell> row{Text(LabelOf(int(i) + 1)), Text(names.value(qsizetype(i)))};
        for (const auto& column : priorities)
            row.push_back(column && i < column->size() ? Fixed((*column)[i], 4)
                                                       : Fixed(std::optional<long double>(), 4));
        rows.push_back(std::move(row));
    }
    QStringList headers{QStringLiteral("Элемент"), QStringLiteral("Имя")};
    for (const PriorityMethod method : PriorityMethods)
        headers << MethodTitle(method);
    SetTable(headers, std::move(rows));
}

namespace
{

QString Verdict(const std::optional<bool>& acceptable)
{
    if (!acceptable)
        return NoValueText();
    return *acceptable ? QStringLiteral("✔ приемлемо") : QStringLiteral("✘ неприемлемо");
}

std::optional<bool> AtMost(const std::optional<long double>& value,
                           const std::optional<long double>& limit)
{
    if (!value || !limit)
        return std::nullopt;
    return *value <= *limit;
}

} // namespace

void TConsistencyModel::Set(const TConsistency& c)
{
    std::vector<std::vector<TCell>> rows;
    const auto add = [&](const QString& measure, const std::optional<long double>& value,
                         const std::optional<long double>& limit,
                         const std::optional<bool>& acceptable, const QString& note = {}) {
        rows.push_back(
            {Text(measure), Fixed(value, 4), Fixed(limit, 4),
             TCell{Verdict(acceptable), acceptable ? QVariant(*acceptable) : QVariant(), false},
             Text(note)});
    };
    add(QStringLiteral("λmax"), c.LambdaMax, std::nullopt, std::nullopt);
    add(QStringLiteral("CI"), c.ConsistencyIndex, std::nullopt, std::nullopt);
    add(QStringLiteral("CR (таблица программы)"), c.ConsistencyRatio, c.SaatyCrThreshold,
        AtMost(c.ConsistencyRatio, c.SaatyCrThreshold));
    add(QStringLiteral("CR (Saaty 2005)"), c.CrSaaty2005, c.SaatyCrThreshold,
        AtMost(c.CrSaaty2005, c.SaatyCrThreshold));
    add(QStringLiteral("CR (Donegan–Dodd 1991)"), c.CrDoneganDodd, c.SaatyCrThreshold,
        AtMost(c.CrDoneganDodd, c.SaatyCrThreshold));
    add(QStringLiteral("CR (Alonso–Lamata 2006)"), c.CrAlonsoLamata, c.SaatyCrThreshold,
        AtMost(c.CrAlonsoLamata, c.SaatyCrThreshold));
    add(QStringLiteral("λmax по Alonso–Lamata"), c.LambdaMax, c.AlonsoLamataThreshold,
        c.AlonsoLamataAcceptable,
        c.AlonsoLamataCr ? QStringLiteral("CR_AL = ") + Fixed(c.AlonsoLamataCr, 4).Text
                         : QString());
    add(QStringLiteral("GCI"), c.Gci, c.GciThreshold, c.GciAcceptable);
    add(QStringLiteral("Индекс Koczkodaj"), c.Koczkodaj, std::nullopt, std::nullopt,
        KoczkodajTriadText(c));
    SetTable({QStringLiteral("Мера"), QStringLiteral("Значение"), QStringLiteral("Предел"),
              QStringLiteral("Оценка"), QStringLiteral("Примечание")},
             std::move(rows));
}

void TConsistencyModel::Clear()
{
    SetTable({}, {});
}

} // namespace kelm
