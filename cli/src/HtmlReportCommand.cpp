// SPDX-License-Identifier: MIT
// kelm-cli report: the shareable HTML report of a matrix file, a hierarchy folder or a
// decision tree, the one the window's «Отчёт…» writes.
#include "InsightCommands.h"
#include "MissingOption.h"
#include "Subcommands.h"

#include "kelm/data/FileWriter.h"
#include "kelm/data/NativePath.h"
#include "kelm/insight/HtmlReport.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/Commands.h"

namespace kelm::cli
{

// Turns one path into the bytes of an HTML report and sends them to a file or to standard output.
// The options are checked first, so a usage mistake ends the run before the report is built;
// HtmlReportOf then makes everything in memory, and the finished bytes go to one destination. The
// subcommand enters the program through the registration object at the end, which hands RunReport
// to the registry during static initialisation.
int RunReport(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto problem =
            ParseArguments(arguments, {QStringLiteral("--hierarchy")},
                           {QStringLiteral("--format"), QStringLiteral("--decimal-separator"),
                            QStringLiteral("--output"), QStringLiteral("--missing")},
                           parsed))
        return UsageError(*problem);
    InsightTarget target;
    OutputOptions options;
    if (const auto problem = ParseOutputOptions(parsed, {QStringLiteral("html")}, options))
        return UsageError(*problem);
    // Llsm stands when --missing is absent, because ParseMissing sets the variable only for a
    // recognised value.
    TMissingMethod missing = TMissingMethod::Llsm;
    if (const auto problem = ParseMissing(parsed, missing))
        return UsageError(*problem);
    if (parsed.Positional.size() != 1)
        return UsageError(QStringLiteral("report takes one file or folder"));
    const QString path = parsed.Positional.front();
    const bool hierarchy =
        parsed.Has(QStringLiteral("--hierarchy")) || KindOf(path) == PathKind::Folder;
    const QChar separator = options.Separator.value_or(UserDecimalSeparator());
    const QString output = parsed.Value(QStringLiteral("--output")).value_or(QString());
    // value_or has made an absent option and an empty one look the same, so Values tells them
    // apart. Without this test --output= would send the report to standard output.
    if (parsed.Values.contains(QStringLiteral("--output")) && output.isEmpty())
        return UsageError(QStringLiteral("--output takes a file name"));

    // The whole report is made before anything is written: an error leaves no output.
    QByteArray html;
    // Print gets false because this command has no JSON output, and the English wording is for
    // JSON readers.
    if (const std::optional<CompletingError> error = RunCompletingCommand([&] {
            html = QByteArray::fromStdString(HtmlReportOf(path, hierarchy, separator, missing));
        }))
        return error->Print(false);
    if (!output.isEmpty())
        if (const std::optional<QString> error = RunCommand([&] { SaveBytes(output, html); }))
            return CommandError(*error);
    if (output.isEmpty())
        Write(stdout, html);
    return 0;
}

namespace
{

// Order 55 lists report between diagnose (50) and batch (60) without an entry in the registry's
// own table. The help is kept by hand: an option added to ParseArguments has to be described here
// too.
const SubcommandRegistration reportRegistration{
    {"report", 55, "the shareable HTML report of a matrix file, a hierarchy or a tree",
     "  kelm-cli report [--format=html] [--decimal-separator=C] [--hierarchy] [--output=FILE]\n"
     "                  [--missing=llsm|harker|optimal] PATH\n",
     "  --format=html          the only format: one self-contained HTML file, UTF-8\n"
     "  --decimal-separator=C  read and write numbers with C instead of the locale's separator\n"
     "  --hierarchy            PATH is a file of a hierarchy folder (a folder always is one)\n"
     "  --output=FILE          write it to FILE (replaced whole) instead of standard output\n"
     "  --missing=M            complete missing judgements (?) by M: llsm (the default),\n"
     "                         harker or optimal\n"
     "The report is in Russian: the judgements in numbers and in Saaty's verbal scale, the\n"
     "priorities with their charts (inline SVG), the consistency verdicts with their rules,\n"
     "the three priority methods and the source file names; it prints well. A folder with\n"
     "sub-folders is a decision tree, reported in the three synthesis modes with every node's\n"
     "weights. The window's Tools menu writes the same file.\n",
     RunReport}};

} // namespace

} // namespace kelm::cli
