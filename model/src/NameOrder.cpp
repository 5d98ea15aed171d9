// SPDX-License-Identifier: MIT
// The name order of a folder's entries: without regard to case, as the user's locale compares
// names, and names equal that way by their code units. A folder of tens of thousands of files
// is put in order before the first of them can be written, so the order is found the quick
// way where it can be: most folders' names already come in it once sorted by their code units.
#include "kelm/model/Loading.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <span>

namespace kelm
{

namespace
{

/// A code unit with A-Z made lowercase.
constexpr char16_t AsciiLower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
}

/// Whether names are all ASCII. The C locale then compares them without regard to case as
/// their code units with A-Z made lowercase, which is all the other ASCII code units are.
bool AllAscii(std::span<const QStringView> names)
{
    return std::all_of(names.begin(), names.end(), [](QStringView name) {
        char16_t any = 0;
        for (const QChar c : name)
            any |= c.unicode();
        return any < 0x80;
    });
}

/// The code-unit order of names (distinct, as a folder's are): by a key of the eight code
/// units after the prefix that every name shares, and by the rest only where keys are equal
/// (numbered names such as "b00001.cry" differ within the key). A code unit past a name's
/// end counts as 0, which no name holds: a name before the longer ones it begins. With
/// lower, ASCII names in the order of their code units with A-Z made lowercase, and those
/// equal that way by their own code units: the C locale's order without regard to case.
std::vector<size_t> CodeUnitOrder(std::span<const QStringView> names, bool lower = false)
{
    qsizetype shared = names.empty() ? 0 : names.front().size();
    for (const QStringView name : names) {
        shared = std::min(shared, name.size());
        while (shared > 0 && name.first(shared) != names.front().first(shared))
            --shared;
    }
    struct Keyed {
        std::uint64_t High; ///< the first four code units of the key
        std::uint64_t Low;  ///< and the next four
        size_t Index;
    };
    constexpr qsizetype KeyUnits = 4;
    const auto unit = [lower](QChar c) { return lower ? AsciiLower(c.unicode()) : c.unicode(); };
    const auto key = [&](QStringView name, qsizetype from) {
        std::uint64_t key = 0;
        for (qsizetype u = from; u < from + KeyUnits; ++u)
            key = key << 16 | (u < name.size() ? unit(name[u]) : 0u);
        return key;
    };
    std::vector<Keyed> keyed(size_t(names.size()));
    for (size_t k = 0; k < keyed.size(); ++k)
        keyed[k] = {key(names[k], shared), key(names[k], shared + KeyUnits), k};
    const qsizetype from = shared + 2 * KeyUnits;
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.High != b.High)
            return a.High < b.High;
        if (a.Low != b.Low)
            return a.Low < b.Low;
        // The rest in the key's order; names equal in it (only with lower) by their own units.
        const QStringView x = names[a.Index];
        const QStringView y = names[b.Index];
        const QStringView xs = x.sliced(std::min(x.size(), from));
        const QStringView ys = y.sliced(std::min(y.size(), from));
        const auto [xe, ye] = std::mismatch(xs.begin(), xs.end(), ys.begin(), ys.end(),
                                            [&](QChar p, QChar q) { return unit(p) == unit(q); });
        if (xe != xs.end() || ye != ys.end())
            return ye != ys.end() && (xe == xs.end() || unit(*xe) < unit(*ye));
        return x < y;
    });
    std::vector<size_t> order(keyed.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = keyed[k].Index;
    return order;
}

} // namespace

std::vector<size_t> NameOrder(std::span<const QStringView> names, const QLocale& locale)
{
    // The C locale (as under LANG=C.UTF-8) compares ASCII names without regard to case as
    // their lowercase code units: one sort gives the order, with no pass of the collator.
    if (locale.language() == QLocale::C && AllAscii(names))
        return CodeUnitOrder(names, true);
    std::vector<size_t> order = CodeUnitOrder(names);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto before = [&](size_t a, size_t b) {
        return collator.compare(names[a], names[b]) < 0;
    };
    // Names that differ only in case compare equal; their order is kept from the code units
    // so that a folder always gives the same list. Where the code units' order already is
    // the locale's, a stable sort would leave it as it is.
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);
    return order;
}

std::vector<size_t> NameOrder(const QStringList& names, const QLocale& locale)
{
    const std::vector<QStringView> views(names.begin(), names.end());
    return NameOrder(views, locale);
}

QStringList InNameOrder(QStringList names)
{
    QStringList ordered;
    ordered.reserve(names.size());
    for (const size_t k : NameOrder(names))
        ordered.append(std::move(names[qsizetype(k)]));
    return ordered;
}

} // namespace kelm
