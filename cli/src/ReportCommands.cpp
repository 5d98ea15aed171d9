// SPDX-License-Identifier: MIT
// kelm-cli matrix and hierarchy: the window's commands with the path from the command line as
// the open dialog's answer, printing the results pane.
#include "CliSupport.h"
#include "Subcommands.h"

#include "kelm/data/NativePath.h"
#include "kelm/insight/Results.h"
#include "kelm/model/Loading.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/CommandState.h"
#include "kelm/reports/Commands.h"
#include "kelm/reports/Host.h"

#include <QCoreApplication>

namespace kelm::cli
{

namespace
{

/// The folder that the hierarchy command lists for PATH, resolved; empty when it is missing.
QString HierarchyFolder(const QString& path)
{
    const QString resolved = CanonicalPath(path);
    switch (KindOf(resolved)) {
    case PathKind::Missing:
        return {}; // the command fails on its own
    case PathKind::Folder:
        return resolved;
    default:
        return ParentOf(resolved);
    }
}

/// Why --output may not be written where it points, if it may not: over the matrix file
/// it reads, or into the hierarchy folder, whose next run would take it for an entry.
std::optional<QString> OutputClash(const QString& output, const QString& path, bool hierarchy)
{
    const QString target = CanonicalPath(output);
    if (target.isEmpty())
        return std::nullopt; // its folder is missing: the save fails on its own
    if (!hierarchy) {
        if (target == CanonicalPath(path) || SameEntry(output, path))
            return QStringLiteral("--output %1 is the input file").arg(DisplayPath(output));
        return std::nullopt;
    }
    const QString folder = HierarchyFolder(path);
    const QString targetFolder = ParentOf(target);
    if (!folder.isEmpty() && (targetFolder == folder || SameEntry(targetFolder, folder)))
        return QStringLiteral("--output %1 is inside the hierarchy folder %2, whose next run "
                              "would read it as an entry")
            .arg(DisplayPath(output), DisplayPath(folder));
    return std::nullopt;
}

/// The results pane of kelm-cli: the report's lines, printed once the command has ended.
/// The busy cursor, the caption, the Save item and the pane's repainting have no
/// counterpart on a terminal.
class TextPane : public IHost
{
public:
    QStringList Lines;

    void SetBusy(bool) override {}
    void SetCaption(const QString&) override {}
    void EnableSave() override {}
    void ClearPane() override { Lines.clear(); }
    void AppendLine(const QString& line) override { Lines.append(line); }
    void BeginUpdate() override {}
    void EndUpdate() override {}
};

/// What kelm-cli adds where the window shows an empty pane: the folder held too few
/// entries to be a hierarchy.
QByteArray FewEntriesNote(const QString& folder, qsizetype entries)
{
    return QStringLiteral("kelm-cli: note: %1 holds %2 %3; a hierarchy folder needs at least "
                          "three: the criteria matrix first, then one objects matrix for each "
                          "criterion\n")
        .arg(DisplayPath(folder))
        .arg(entries)
        .arg(QLatin1String(entries == 1 ? "entry" : "entries"))
        .toUtf8();
}

int RunReport(bool hierarchy, const QStringList& arguments)
{
    Arguments parsed;
    if (const auto problem =
            ParseArguments(arguments, {QStringLiteral("--detailed")},
                           {QStringLiteral("--decimal-separator"), QStringLiteral("--output"),
                            QStringLiteral("--format")},
                           parsed))
        return UsageError(*problem);
    OutputOptions outputOptions;
    if (const auto problem = ParseOutputOptions(
            parsed, {QStringLiteral("text"), QStringLiteral("json"), QStringLiteral("csv")},
            outputOptions))
        return UsageError(*problem);
    const QString& format = outputOptions.Format;
    const QString output = parsed.Value(QStringLiteral("--output")).value_or(QString());
    if (parsed.Values.contains(QStringLiteral("--output")) && output.isEmpty())
        return UsageError(QStringLiteral("--output takes a file name"));
    if (parsed.Positional.size() != 1)
        return UsageError(QLatin1String(hierarchy ? "hierarchy" : "matrix") +
                          QStringLiteral(" takes one file"));

    if (format != QLatin1String("text") && parsed.Values.contains(QStringLiteral("--output")))
        return UsageError(QStringLiteral("--output writes the text report only"));

    const TNumberStyle style(outputOptions.Separator.value_or(UserDecimalSeparator()));
    const QString path =
        hierarchy ? parsed.Positional.front() : InputPath(parsed.Positional.front());
    if (!output.isEmpty()) {
        if (const std::optional<QString> clash = OutputClash(output, path, hierarchy))
            return UsageError(*clash);
    }
    if (format != QLatin1String("text")) {
        // Nothing reaches stdout unless the whole result was computed.
        std::string text;
        const bool json = format == QLatin1String("json");
        THierarchy folder;
        QString reason;
        const std::optional<QString> error = RunExplainedCommand(
            [&] {
                if (hierarchy) {
                    folder = LoadHierarchy(path, style.Separator);
                    text = json ? HierarchyJson(folder)
                                : PathCsvTable(HierarchyCsvHeader(), HierarchyCsvRows(folder),
                                               !PathBytes(folder.Folder).empty());
                } else {
                    text = json ? MatrixResultJson(path, style) : MatrixResultCsv(path, style);
                }
            },
            &reason);
        if (error)
            return CommandError(*error, reason);
        if (hierarchy && !folder.Analysed)
            Write(stderr, FewEntriesNote(folder.Folder, folder.EntryCount));
        Write(stdout, QByteArray::fromStdString(text));
        return 0;
    }

    TextPane pane;
    TCommandState state;
    state.DetailedReport = parsed.Has(QStringLiteral("--detailed"));
    QString reason;
    std::optional<QString> error = RunCommand(
        [&] {
            // The path is the open dialog's answer; for a hierarchy, the folder it stands for.
            const QString chosen = hierarchy ? HierarchyFolderOf(path) : AbsolutePath(path);
            BeginOpenCommand(state, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
            if (hierarchy)
                mmGroupClick(state, pane, chosen, style);
            else
                mmOpenClick(state, pane, chosen, style);
        },
        &reason);
    if (!error && hierarchy && state.HierarchyFiles.size() < 3)
        Write(stderr, FewEntriesNote(state.BaseFolder, state.HierarchyFiles.size()));
    // The file first: a reader of stdout that stops early (head) ends the program at the
    // write, and the file must exist by then.
    if (!error && !output.isEmpty())
        error = RunCommand([&] { SaveResults(output, pane.Lines); }, &reason);
    QByteArray out;
    for (const QString& line : pane.Lines)
        out += line.toUtf8() + '\n';
    try {
        Write(stdout, out);
    } catch (const StdoutFailure&) {
        // The command's own failure is told too, before that of stdout.
        if (error)
            CommandError(*error, reason);
        throw;
    }
    return error ? CommandError(*error, reason) : 0;
}

} // namespace

int RunMatrix(const QStringList& arguments)
{
    return RunReport(false, arguments);
}

int RunHierarchy(const QStringList& arguments)
{
    return RunReport(true, arguments);
}

} // namespace kelm::cli
