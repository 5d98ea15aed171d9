// SPDX-License-Identifier: MIT
#include "BlankWrapping.h"

#include <QTextBoundaryFinder>

namespace kelm
{

namespace
{

constexpr QChar Joiner(0x200D);

/// Joins a line at every place where Qt's line breaking would break it after a character
/// other than a blank (it breaks after blanks in any case).
QString JoinLine(QStringView line)
{
    QString text = line.toString();
    // A joiner can make a place breakable that was not before (the rules look at the
    // characters around it), so the pass repeats until nothing changes.
    for (int pass = 0; pass < 4; ++pass) {
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        QString joined;
        qsizetype done = 0;
        for (qsizetype p = breaks.toNextBoundary(); p > 0 && p < text.size();
             p = breaks.toNextBoundary()) {
            if (text[p - 1].isSpace() || text[p - 1] == Joiner)
                continue;
            if (joined.isEmpty())
                joined.reserve(text.size() + 16);
            joined += QStringView(text).mid(done, p - done);
            joined += Joiner;
            done = p;
        }
        if (done == 0)
            break;
        joined += QStringView(text).mid(done);
        text = std::move(joined);
    }
    return text;
}

} // namespace

QString WrapOnlyAtBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 32);
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        const QStringView line =
            QStringView(text).mid(start, end < 0 ? text.size() - start : end - start);
        // A line of digits and blanks alone has no other place to break.
        bool plain = true;
        for (const QChar c : line) {
            if (!(c.isDigit() || c == QLatin1Char(' '))) {
                plain = false;
                break;
            }
        }
        if (plain)
            out += line;
        else
            out += JoinLine(line);
        if (end < 0)
            break;
        out += QLatin1Char('\n');
        start = end + 1;
    }
    return out;
}

QString WithoutJoiners(QString text)
{
    if (text.contains(Joiner))
        text.remove(Joiner);
    return text;
}

} // namespace kelm
