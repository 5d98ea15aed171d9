// SPDX-License-Identifier: MIT
// kelm-cli import-survey: a survey table turned into one matrix file or folder per
// respondent.
#include "CliSupport.h"
#include "Subcommands.h"

#include "kelm/data/MatrixFile.h"
#include "kelm/documents/SurveyImport.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/Commands.h"

namespace kelm::cli
{

// Checks the line, then prepares the whole import before saving it, so a table that cannot be
// prepared never reaches SaveSurveyImport. RunCommand turns a failure inside the lambda into a
// message, and that message decides the exit value.
int RunImportSurvey(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto problem = ParseArguments(arguments, {QStringLiteral("--signed")},
                                            {QStringLiteral("--decimal-separator")}, parsed))
        return UsageError(*problem);
    QString problem;
    // An empty separator is no error by itself, since it also stands for an absent option; a
    // filled problem is the sign of failure.
    const std::optional<QChar> separator = SeparatorOption(parsed, &problem);
    if (!problem.isEmpty())
        return UsageError(problem);
    if (parsed.Positional.size() != 3)
        return UsageError(QStringLiteral("import-survey takes TEMPLATE CSV OUTDIR"));
    QByteArray out;
    QString reason;
    const std::optional<QString> error = RunCommand(
        [&] {
            const TSurveyImport import = PrepareSurveyImport(
                parsed.Positional[0], ReadFileBytes(parsed.Positional[1]),
                parsed.Has(QStringLiteral("--signed")), separator.value_or(UserDecimalSeparator()));
            SaveSurveyImport(parsed.Positional[2], import);
            // Set after the save, so a failed import prints no totals.
            out = QStringLiteral("Участников %1, файлов %2\n")
                      .arg(import.Respondents.size())
                      .arg(import.Files.size())
                      .toUtf8();
        },
        &reason);
    Write(stdout, out);
    return error ? CommandError(*error, reason) : 0;
}

} // namespace kelm::cli
