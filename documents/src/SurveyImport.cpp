// SPDX-License-Identifier: MIT
#include "kelm/documents/SurveyImport.h"

#include "kelm/data/MatrixFile.h"
#include "kelm/data/MatrixWriter.h"
#include "kelm/data/NativePath.h"
#include "kelm/documents/FolderSaving.h"
#include "kelm/model/GroupLoading.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>

#include <cmath>
#include <stdexcept>

#include <cstdio>

namespace kelm
{

namespace
{

// Turns a survey table, one respondent per row and one judgement per column, into matrix files
// shaped like a template, and saves them. PrepareSurveyImport parses the CSV, ties each header to
// a cell of a template matrix, then fills and encodes a set of matrices for each respondent, all
// in memory. SaveSurveyImport writes the resulting paths and bytes, so an error in the table is
// reported before anything reaches the disk. Errors leave as exceptions thrown here, and the
// callers rely on this function not returning.
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

/// The records of an RFC 4180 text: fields split at commas, quoted fields with doubled
/// quotes, records ended by LF or CR LF; a last empty line ignored.
std::vector<QStringList> CsvRecords(const QString& text)
{
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    // Tells a record that has begun from the empty state after a line end. Without it a final
    // newline would add an empty record, while a last line holding only "" would be lost.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes commas and line ends are plain text, and only a quote needs a decision:
        // doubled, it stands for one quote, otherwise it closes the quoted part. So "a ""b"", c"
        // is the single field a "b", c.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            record.append(field);
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR LF is consumed as one line end, otherwise each such line would be followed by an
            // empty record. A lone CR ends a record as well.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            record.append(field);
            records.push_back(record);
            record.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // The last record may lack a line end. One that stops inside an open quote is also kept, with
    // the text gathered so far.
    if (any || !field.isEmpty()) {
        record.append(field);
        records.push_back(record);
    }
    return records;
}

/// A positive number: "k", "k.d" or "a/b".
std::optional<double> PositiveValue(const QString& text, bool signedCells)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    bool ok = false;
    double value = 0;
    if (slash >= 0 && !signedCells) {
        bool okA = false;
        bool okB = false;
        const double a = text.left(slash).trimmed().toDouble(&okA);
        const double b = text.mid(slash + 1).trimmed().toDouble(&okB);
        ok = okA && okB && b != 0;
        value = ok ? a / b : 0;
    } else {
        value = text.toDouble(&ok);
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // In a signed table the sign gives the direction: 3 stays 3 and -3 becomes 1/3. Numbers
    // strictly between -1 and 1, zero included, have no meaning on this scale and are refused.
    if (signedCells) {
        if (value >= 1)
            return value;
        if (value <= -1)
            return -1 / value;
        return std::nullopt;
    }
    if (!(value > 0))
        return std::nullopt;
    return value;
}

/// Where a judgement column goes: the node, and the upper cell with whether the column
/// gives its reciprocal.
struct Target {
    int Node = 0;
    int Row = 0;
    int Column = 0;
    bool Reciprocal = false;
};

// The respondent becomes a file or folder name, so names that would point at the folder itself or
// its parent, split into several path parts or end the path early are refused.
bool UsableName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

TSurveyImport PrepareSurveyImport(const QString& templatePath, const QByteArray& csv,
                                  bool signedCells, const TNumberStyle& style)
{
    const TGroupMember shape = LoadGroupMember(templatePath, style);
    QString text = QString::fromUtf8(csv);
    // A byte order mark left at the start would become part of the first header, which trimming
    // does not remove, and the comparison with respondent would fail.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const std::vector<QStringList> records = CsvRecords(text);
    if (records.empty() || records[0].value(0).trimmed() != QLatin1String("respondent"))
        Fail(QStringLiteral("Таблица опроса должна начинаться столбцом respondent"));

    // The judgement each column names.
    QHash<QString, Target> columns;
    for (int n = 0; n < int(shape.Nodes.size()); ++n) {
        const TMemberMatrix& node = shape.Nodes[std::size_t(n)];
        const QString label =
            node.NodePath.isEmpty() ? node.Goal : node.NodePath.join(QLatin1Char('/'));
        // Both directions of a pair are entered and lead to the same upper cell. For names A and
        // B, "A vs B" gives cell (0, 1) as it is, and "B vs A" gives cell (0, 1) with Reciprocal
        // set.
        for (int i = 0; i < node.Order; ++i)
            for (int j = 0; j < node.Order; ++j)
                if (i != j)
                    columns.insert(QStringLiteral("%1: %2 vs %3")
                                       .arg(label, node.Names.value(i), node.Names.value(j)),
                                   {n, std::min(i, j), std::max(i, j), i > j});
    }
    const QStringList& header = records[0];
    int weightColumn = -1;
    std::vector<std::optional<Target>> targets(std::size_t(header.size()));
    QMap<std::tuple<int, int, int>, int> seen;
    for (int c = 1; c < header.size(); ++c) {
        const QString name = header[c].trimmed();
        // The weight column is optional and recognised only directly after respondent. Anywhere
        // else the word is looked up as a judgement.
        if (c == 1 && name == QLatin1String("weight")) {
            weightColumn = 1;
            continue;
        }
        const auto found = columns.constFind(name);
        if (found == columns.cend())
            Fail(QStringLiteral("Столбец %1 «%2» не называет суждения шаблона")
                     .arg(c + 1)
                     .arg(name));
        // The key is the cell, not the header text, so "A vs B" and "B vs A" in one table are
        // reported as the same judgement.
        const auto key = std::make_tuple(found->Node, found->Row, found->Column);
        if (seen.contains(key))
            Fail(QStringLiteral("Столбцы %1 и %2 называют одно суждение")
                     .arg(seen.value(key) + 1)
                     .arg(c + 1));
        seen.insert(key, c);
        targets[std::size_t(c)] = *found;
    }

    TSurveyImport import;
    QSet<QString> respondents;
    QString weights = QStringLiteral("member,weight\n");
    for (std::size_t r = 1; r < records.size(); ++r) {
        const QStringList& record = records[r];
        // Counts records from 1 with the header as the first, so blank lines are counted too,
        // while a line break inside quotes does not start a new row.
        const int row = int(r) + 1;
        const auto cellError = [&](int column, const QString& value) {
            Fail(QStringLiteral("Строка %1, столбец %2 «%3»: «%4» не является суждением")
                     .arg(row)
                     .arg(column + 1)
                     .arg(header.value(column).trimmed(), value));
        };
        const QString respondent = record.value(0).trimmed();
        // A blank line comes out of the parser as one empty field and is skipped, not taken for a
        // nameless respondent.
        if (record.size() == 1 && respondent.isEmpty())
            continue;
        if (!UsableName(respondent))
            Fail(QStringLiteral("Строка %1: «%2» не годится в имя файла участника")
                     .arg(row)
                     .arg(respondent));
        if (respondents.contains(respondent))
            Fail(QStringLiteral("Строка %1: участник «%2» уже был").arg(row).arg(respondent));
        // Extra fields are an error, but a short record is accepted: its absent cells read as
        // empty and leave those judgements missing.
        if (record.size() > header.size())
            Fail(QStringLiteral("Строка %1: полей больше, чем столбцов").arg(row));
        import.Respondents.append(respondent);
        respondents.insert(respondent);

        // Every judgement missing until a cell gives it.
        std::vector<TReal2DArray> matrices;
        // Remembers for each upper cell the column that filled it, or -1, so that a refusal by the
        // writer can be traced back to the table.
        std::vector<std::vector<std::vector<int>>> sources;
        for (const TMemberMatrix& node : shape.Nodes) {
            const std::size_t n = std::size_t(node.Order);
            TReal2DArray m(n, TReal1DArray(n, MissingJudgement));
            for (std::size_t i = 0; i < n; ++i)
                m[i][i] = 1;
            matrices.push_back(std::move(m));
            sources.emplace_back(n, std::vector<int>(n, -1));
        }
        for (int c = 1; c < header.size(); ++c) {
            const QString value = record.value(c).trimmed();
            if (c == weightColumn) {
                bool ok = false;
                const double w = value.toDouble(&ok);
                // Zero is a valid weight. An empty cell is not, so once the column exists every
                // respondent needs a number in it.
                if (!ok || !(w >= 0) || !std::isfinite(w))
                    cellError(c, value);
                weights += QStringLiteral("%1,%2\n").arg(respondent, value);
                continue;
            }
            if (value.isEmpty())
                continue;
            const std::optional<double> a = PositiveValue(value, signedCells);
            // cellError always throws through Fail, so the value is present in the lines after
            // this check.
            if (!a)
                cellError(c, value);
            // Each column that gets here has a target: the header loop either filled it or failed,
            // and the weight column was dealt with above.
            const Target& t = *targets[std::size_t(c)];
            // A 3 under "B vs A" is stored as 1/3 in the upper cell and 3 in its mirror, so the
            // pair stays reciprocal.
            const double upper = t.Reciprocal ? 1 / *a : *a;
            TReal2DArray& m = matrices[std::size_t(t.Node)];
            m[std::size_t(t.Row)][std::size_t(t.Column)] = upper;
            m[std::size_t(t.Column)][std::size_t(t.Row)] = 1 / upper;
            sources[std::size_t(t.Node)][std::size_t(t.Row)][std::size_t(t.Column)] = c;
        }
        for (std::size_t n = 0; n < shape.Nodes.size(); ++n) {
            const TMemberMatrix& node = shape.Nodes[n];
            const auto encoded =
                EncodeMatrix(matrices[n], node.Goal, node.Names, style.Separator, true);
            if (const auto* refusal = std::get_if<TMatrixRefusal>(&encoded)) {
                // The refusal counts rows and columns from 1 and may name either half of the
                // matrix, so it is folded onto the upper cell. A position of 0, or a cell no
                // column filled, leads to the message about the whole matrix.
                const int row0 = std::min(refusal->Row, refusal->Column) - 1;
                const int column0 = std::max(refusal->Row, refusal->Column) - 1;
                const int source = row0 >= 0 && column0 >= 0
                                       ? sources[n][std::size_t(row0)][std::size_t(column0)]
                                       : -1;
                if (source < 0)
                    Fail(QStringLiteral("Строка %1: матрицу %2 нельзя записать")
                             .arg(row)
                             .arg(node.File));
                cellError(source, record.value(source).trimmed());
            }
            const QString path = shape.Folder ? respondent + QLatin1Char('/') + node.File
                                              : respondent + QStringLiteral(".cry");
            import.Files.push_back({path, std::get<QByteArray>(encoded)});
        }
    }
    if (weightColumn >= 0)
        import.Files.push_back({QStringLiteral("weights.csv"), weights.toUtf8()});
    return import;
}

void SaveSurveyImport(const QString& folder, const TSurveyImport& import)
{
    QString base = folder;
    // Without trailing slashes the scratch name below lands beside the target instead of inside
    // it. A lone "/" is kept.
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (KindOf(base) == PathKind::Missing) {
        // A new folder: every file written into a scratch folder beside it, which then takes
        // its name at once, so a reader finds no folder or the whole import.
        const QString scratch = base + QStringLiteral(".import-") +
                                QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
        // Removes the scratch folder before throwing and names the path the user asked for, not
        // the temporary one.
        const auto fail = [&](const QString& path) {
            QDir(scratch).removeRecursively();
            Fail(QStringLiteral("Cannot create file %1").arg(DisplayPath(path)));
        };
        if (!QDir().mkpath(scratch))
            fail(base);
        for (const TSurveyFile& file : import.Files) {
            const QString path = scratch + QLatin1Char('/') + file.Path;
            const qsizetype slash = file.Path.lastIndexOf(QLatin1Char('/'));
            if (slash >= 0 && !QDir().mkpath(scratch + QLatin1Char('/') + file.Path.left(slash)))
                fail(base + QLatin1Char('/') + file.Path);
            QFile out(path);
            // The byte count and the flush are both checked, so a short write, on a full disk for
            // instance, is noticed before the folder gets its final name.
            if (!out.open(QIODevice::WriteOnly) || out.write(file.Bytes) != file.Bytes.size() ||
                !out.flush())
                fail(base + QLatin1Char('/') + file.Path);
        }
        // Being in the same parent folder lets the rename work without copying. If a folder with
        // content has appeared under this name meanwhile, the rename fails and the scratch copy is
        // removed.
        if (::rename(EncodePath(scratch).constData(), EncodePath(base).constData()) != 0)
            fail(base);
        return;
    }
    // An existing folder is updated one subfolder at a time. "ann/goal.cry" is grouped under
    // "ann/" as "goal.cry", while "ann.cry" has no slash and goes under the empty key, the folder
    // itself.
    QMap<QString, std::vector<TFolderFile>> byFolder;
    for (const TSurveyFile& file : import.Files) {
        const qsizetype slash = file.Path.lastIndexOf(QLatin1Char('/'));
        byFolder[slash < 0 ? QString() : file.Path.left(slash + 1)].push_back(
            {file.Path.mid(slash + 1), file.Bytes});
    }
    base += QLatin1Char('/');
    // All folders are created before the first SaveFolder call, so one that cannot be made stops
    // the import before files are saved.
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it)
        if (!QDir().mkpath(base + it.key()))
            Fail(QStringLiteral("Cannot create file %1").arg(DisplayPath(base + it.key())));
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it)
        SaveFolder(base + it.key(), it.value(), {});
}

} // namespace kelm
