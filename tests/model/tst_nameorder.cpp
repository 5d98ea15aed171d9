// SPDX-License-Identifier: MIT
// The name order of a folder's entries is found the quick way where the names allow it; it
// must be exactly the order of sorting by code units and then, stably, by the locale without
// regard to case.
#include "kelm/model/Loading.h"

#include <QCollator>
#include <QTest>

#include <algorithm>
#include <random>

namespace
{

/// The order as it is defined: every name compared in full, twice.
std::vector<size_t> Reference(const QStringList& names, const QLocale& locale)
{
    std::vector<size_t> order(size_t(names.size()));
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return names[qsizetype(a)] < names[qsizetype(b)]; });
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return collator.compare(names[qsizetype(a)], names[qsizetype(b)]) < 0;
    });
    return order;
}

QStringList Ordered(const QStringList& names, const std::vector<size_t>& order)
{
    QStringList ordered;
    for (const size_t k : order)
        ordered.append(names[qsizetype(k)]);
    return ordered;
}

const char* const kLocales[] = {"C", "ru_RU", "en_US"};

} // namespace

class TestNameOrder : public QObject
{
    Q_OBJECT

private slots:
    void asDefined_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("locale");
        const QList<std::pair<const char*, QStringList>> sets = {
            {"none", {}},
            {"one", {"a.cry"}},
            {"case apart", {"b.cry", "A.CRY", "c.Cry", "a2.cry", "B.cry", "a.cry"}},
            {"names that begin others", {"abcde", "a", "abcd", "abc", "ab", "abcdf", "abcdef"}},
            {"a long shared prefix",
             {"matrix 0010.cry", "matrix 0002.cry", "matrix 001.cry", "Matrix 0001.cry",
              "matrix 00010.cry"}},
            {"numbered", {"b00010.cry", "b00002.cry", "b00001.cry", "b0001.cry", "b10000.cry"}},
            {"punctuation", {"a_b", "a-b", "a.b", "a b", "a~b", "ab", "a+b", "_a", "~a"}},
            {"Cyrillic", {"Я.cry", "ё.cry", "е.cry", "Ж.cry", "б.cry", "Б2.cry", "a.cry"}},
            {"beyond the first plane and its end",
             {QString::fromUtf8("\xf0\x9f\x98\x80.cry"), QString(QChar(0xe000)) + ".cry",
              QString(QChar(0xffef)), "z", QString::fromUtf8("\xf0\x9f\x98\x81")}},
        };
        for (const auto& [name, names] : sets)
            for (const char* locale : kLocales)
                QTest::addRow("%s, %s", name, locale) << names << QString::fromLatin1(locale);
    }
    void asDefined()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, locale);
        const QLocale l(locale);
        QCOMPARE(Ordered(names, kelm::NameOrder(names, l)), Ordered(names, Reference(names, l)));
    }

    /// Random folders of short names over a few letters, so that prefixes are shared, names
    /// begin others and differ only in case.
    void randomFolders()
    {
        std::mt19937 random(26);
        // Every other round ASCII only, the C locale's quick way.
        const QString letters[] = {QStringLiteral("aAbB0.1_яЯ") + QChar(0xe000),
                                   QStringLiteral("aAbBzZ0.1_ ~@[")};
        for (int round = 0; round < 300; ++round) {
            QStringList names;
            const int count = std::uniform_int_distribution(1, 60)(random);
            const QString prefix = QString(round % 3, QLatin1Char('p'));
            while (names.size() < count) {
                QString name = prefix;
                const QString& from = letters[round % 2];
                for (int k = std::uniform_int_distribution(0, 11)(random); k > 0; --k)
                    name += from[std::uniform_int_distribution(0, int(from.size()) - 1)(random)];
                if (!names.contains(name))
                    names.append(name);
            }
            for (const char* locale : kLocales) {
                const QLocale l(QString::fromLatin1(locale));
                QCOMPARE(Ordered(names, kelm::NameOrder(names, l)),
                         Ordered(names, Reference(names, l)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestNameOrder)
#include "tst_nameorder.moc"
