// SPDX-License-Identifier: MIT
#include "BlankWrapping.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include <array>

namespace kelm
{

namespace
{

constexpr char16_t Joiner = 0x200D;

/// Whether a joiner goes between two neighbours. Qt breaks lines wherever its rules allow,
/// never between two letters or digits; between any other two characters that are not
/// blanks a joiner forbids the break. A joiner is kept off the halves of a surrogate pair,
/// a combining mark and a joiner already there.
bool JoinerBetween(QChar c, QChar next)
{
    if (c.isSpace() || next.isSpace() || c == QChar(Joiner) || next == QChar(Joiner))
        return false;
    if (c.isLetterOrNumber() && next.isLetterOrNumber())
        return false;
    return !c.isHighSurrogate() && !next.isLowSurrogate() && !next.isMark();
}

/// The rule's answer for the first 256 code points, which a report is almost all made of:
/// blank, letter or digit, or another character (none of them a mark, a surrogate or a
/// joiner).
enum class Kind : unsigned char { Blank, LetterOrDigit, Other };

const std::array<Kind, 256>& Latin1Kinds()
{
    static const std::array<Kind, 256> kinds = [] {
        std::array<Kind, 256> made{};
        for (char16_t c = 0; c < 256; ++c)
            made[c] = QChar(c).isSpace()            ? Kind::Blank
                      : QChar(c).isLetterOrNumber() ? Kind::LetterOrDigit
                                                    : Kind::Other;
        return made;
    }();
    return kinds;
}

/// JoinerBetween, looked up where both are among the first 256 code points.
bool JoinerAfter(const std::array<Kind, 256>& kinds, char16_t c, char16_t next)
{
    if (c < 256 && next < 256) {
        const Kind a = kinds[c];
        const Kind b = kinds[next];
        return a != Kind::Blank && b != Kind::Blank &&
               (a != Kind::LetterOrDigit || b != Kind::LetterOrDigit);
    }
    return JoinerBetween(QChar(c), QChar(next));
}

/// Writes a line with its joiners at out, where there is room for twice the line; returns
/// where it ends. Each joiner is written, and kept only where it goes: no branch to
/// mispredict in a table of numbers.
char16_t* WriteJoined(const std::array<Kind, 256>& kinds, QStringView line, char16_t* out)
{
    const char16_t* s = line.utf16();
    const qsizetype size = line.size();
    for (qsizetype i = 0; i + 1 < size; ++i) {
        out[0] = s[i];
        out[1] = Joiner;
        out += 1 + JoinerAfter(kinds, s[i], s[i + 1]);
    }
    if (size > 0)
        *out++ = s[size - 1];
    return out;
}

} // namespace

QString WrapOnlyAtBlanks(const QString& text)
{
    return WrapOnlyAtBlanks(QStringList{text});
}

QString WrapOnlyAtBlanks(const QStringList& lines)
{
    // A line break is a blank: no joiner goes next to it, so each line takes its own. The
    // string has room for a joiner after every character; the pages that stay unused are
    // never touched, and the string lives only until the pane has taken the text.
    const std::array<Kind, 256>& kinds = Latin1Kinds();
    qsizetype room = lines.size();
    for (const QString& line : lines)
        room += 2 * line.size();
    QString out(room, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* at = begin;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (k > 0)
            *at++ = u'\n';
        at = WriteJoined(kinds, lines[k], at);
    }
    out.truncate(at - begin);
    return out;
}

QString WithoutJoiners(QString text)
{
    if (text.contains(QChar(Joiner)))
        text.remove(QChar(Joiner));
    return text;
}

void SetWrappedOnlyAtBlanks(QLabel& label, const QString& text)
{
    label.setText(WrapOnlyAtBlanks(text));
    // The label copies its selection itself, joiners and all; the copy is mended as soon as
    // it is on the clipboard, before anything can paste it.
    static const char* const mended = "kelmCopiesWithoutJoiners";
    if (label.property(mended).toBool())
        return;
    label.setProperty(mended, true);
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::changed, &label,
                     [&label, clipboard](QClipboard::Mode mode) {
                         if (!label.hasSelectedText())
                             return;
                         const QString copied = clipboard->text(mode);
                         if (copied.contains(QChar(Joiner)))
                             clipboard->setText(WithoutJoiners(copied), mode);
                     });
}

} // namespace kelm
