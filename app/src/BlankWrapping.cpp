// SPDX-License-Identifier: MIT
#include "BlankWrapping.h"

namespace kelm
{

namespace
{

constexpr QChar Joiner(0x200D);

/// Whether a joiner goes between two neighbours. Qt breaks lines wherever its rules allow,
/// never between two letters or digits; between any other two characters that are not
/// blanks a joiner forbids the break. A joiner is kept off the halves of a surrogate pair,
/// a combining mark and a joiner already there.
bool JoinerBetween(QChar c, QChar next)
{
    if (c.isSpace() || next.isSpace() || c == Joiner || next == Joiner)
        return false;
    if (c.isLetterOrNumber() && next.isLetterOrNumber())
        return false;
    return !c.isHighSurrogate() && !next.isLowSurrogate() && !next.isMark();
}

} // namespace

QString WrapOnlyAtBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    qsizetype done = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (JoinerBetween(text[i], text[i + 1])) {
            out += QStringView(text).mid(done, i + 1 - done);
            out += Joiner;
            done = i + 1;
        }
    }
    out += QStringView(text).mid(done);
    return out;
}

QString WithoutJoiners(QString text)
{
    if (text.contains(Joiner))
        text.remove(Joiner);
    return text;
}

} // namespace kelm
