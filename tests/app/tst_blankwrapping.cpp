// SPDX-License-Identifier: MIT
// The joiners that keep the results pane from wrapping inside a label or a number: placed by
// a table for the first 256 code points and written in one pass over the pane's lines, they
// must stand exactly where the rule of neighbours puts them, for any characters.
#include "BlankWrapping.h"

#include <QTest>

#include <random>

namespace
{

constexpr QChar Joiner(0x200D);

/// The rule, character by character: a joiner between two neighbours that are not blanks
/// nor both letters or digits, kept off surrogate halves, marks and joiners.
QString Reference(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (i + 1 == text.size())
            break;
        const QChar c = text[i];
        const QChar next = text[i + 1];
        if (c.isSpace() || next.isSpace() || c == Joiner || next == Joiner)
            continue;
        if (c.isLetterOrNumber() && next.isLetterOrNumber())
            continue;
        if (!c.isHighSurrogate() && !next.isLowSurrogate() && !next.isMark())
            out += Joiner;
    }
    return out;
}

/// Characters of every kind the rule tells apart: all of ASCII and Latin-1 (the blanks
/// U+0085 and U+00A0 among them), Cyrillic, a combining mark, a joiner, blanks beyond
/// Latin-1 and both halves of a character beyond the first plane.
QString Alphabet()
{
    QString alphabet;
    for (char16_t c = 1; c < 256; ++c)
        alphabet += QChar(c);
    for (const char16_t c :
         {u'Ж', u'я', u'ё', char16_t(0x0301), char16_t(0x200D), char16_t(0x2003), char16_t(0x3000),
          char16_t(0x4E2D), char16_t(0xD83D), char16_t(0xDE00), char16_t(0xFFFD)})
        alphabet += QChar(c);
    return alphabet;
}

} // namespace

class TestBlankWrapping : public QObject
{
    Q_OBJECT

private slots:
    /// Every pair of the alphabet's characters, in a line of its own and between others.
    void everyPairAsTheRuleHasIt()
    {
        const QString alphabet = Alphabet();
        QStringList lines;
        for (const QChar c : alphabet) {
            QString line;
            for (const QChar next : alphabet)
                line.append(c).append(next);
            lines += line;
        }
        for (const QString& line : lines)
            QCOMPARE(kelm::WrapOnlyAtBlanks(line), Reference(line));
        QCOMPARE(kelm::WrapOnlyAtBlanks(lines), Reference(lines.join(u'\n')));
    }

    /// Random lines, empty ones among them: the lines' text is the text joined, and taking
    /// the joiners out gives it back where it had none.
    void linesAsTheirJoinedText()
    {
        const QString alphabet = Alphabet();
        std::mt19937 random(820);
        for (int round = 0; round < 50; ++round) {
            QStringList lines;
            for (int k = std::uniform_int_distribution(0, 6)(random); k > 0; --k) {
                QString line;
                for (int n = std::uniform_int_distribution(0, 40)(random); n > 0; --n)
                    line += alphabet[std::uniform_int_distribution<qsizetype>(0, alphabet.size() -
                                                                                     1)(random)];
                lines += line;
            }
            const QString text = lines.join(u'\n');
            QCOMPARE(kelm::WrapOnlyAtBlanks(lines), Reference(text));
            if (!text.contains(Joiner))
                QCOMPARE(kelm::WithoutJoiners(kelm::WrapOnlyAtBlanks(lines)), text);
        }
        QCOMPARE(kelm::WrapOnlyAtBlanks(QStringList()), QString());
    }
};

QTEST_GUILESS_MAIN(TestBlankWrapping)
#include "tst_blankwrapping.moc"
