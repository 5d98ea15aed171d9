// SPDX-License-Identifier: MIT
// kelm-localise-sample PLAIN OUT: copies the plain source of a sample matrix, writing the
// decimal separator of the user's locale in place of "." in its matrix lines, so that the
// program reads the sample under the locale it was built in. The goal and name lines are
// copied unchanged.
#include "kelm/data/Cp1251.h"
#include "kelm/model/NumberFormat.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace
{

/// Whether the reader can take sep as the separator of a field: a character that
/// Windows-1251 holds and that is no part of the number grammar itself.
bool UsableSeparator(QChar sep)
{
    qsizetype unmapped = -1;
    kelm::ToCp1251(QString(sep), &unmapped);
    return unmapped < 0 && !sep.isDigit() && !sep.isSpace() &&
           !QStringLiteral("+-Ee$").contains(sep);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelm-localise-sample PLAIN OUT\n");
        return 2;
    }
    QFile in(QFile::decodeName(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kelm-localise-sample: cannot read %s\n", argv[1]);
        return 1;
    }
    QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    QChar sep = kelm::UserDecimalSeparator();
    if (!UsableSeparator(sep)) {
        std::fprintf(stderr,
                     "kelm-localise-sample: the locale's decimal separator cannot be stored in "
                     "a matrix file; %s keeps \".\"\n",
                     argv[1]);
        sep = QLatin1Char('.');
    }
    bool ok = false;
    const int order = lines.value(0).trimmed().toInt(&ok);
    for (int row = 1; ok && row <= order && row < lines.size(); ++row)
        lines[row].replace(QLatin1Char('.'), sep);

    QFile out(QFile::decodeName(argv[2]));
    const QByteArray bytes = lines.join(QLatin1Char('\n')).toUtf8();
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() ||
        !out.flush()) {
        std::fprintf(stderr, "kelm-localise-sample: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
