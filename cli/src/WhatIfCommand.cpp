// SPDX-License-Identifier: MIT
// kelm-cli what-if and head-to-head: one criterion's weight set by hand, with the overall
// priorities, ranking and crossings that follow, and two objects compared criterion by
// criterion; the figures of the window's dynamic sensitivity tab.
#include "CliSupport.h"
#include "MissingOption.h"
#include "Subcommands.h"

#include "kelm/insight/DynamicSensitivityReport.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/Commands.h"

#include <functional>

namespace kelm::cli
{

namespace
{

// Sets one criterion's weight by hand and shows what follows, either for all objects (what-if) or
// for a pair of them (head-to-head). Both commands go through PrepareWeightCommand, which fills a
// WeightCommand with the parsed options, the loaded problem and the optional move, or gives the
// exit status at which to stop. The command then computes its figures and renders them inside
// WriteOutput, so a failure there prints no partial report. Criteria and objects are numbered from
// 1 throughout, and Numbered turns either a number or a name into such a number.
const QStringList Formats{QStringLiteral("text"), QStringLiteral("json"), QStringLiteral("csv")};
// These options take a value in both commands. Neither command has a bare flag, so ParseArguments
// gets an empty list for those.
const QStringList Valued{QStringLiteral("--weight"), QStringLiteral("--format"),
                         QStringLiteral("--decimal-separator"), QStringLiteral("--missing")};

/// The problem of PATH: a tree's goal (a folder with sub-folders) or a flat hierarchy, loaded
/// by the tree or hierarchy command's rules, "?" judgements completed by missing. An error is
/// printed (its English form for JSON); nullopt then.
std::optional<TWeightProblem> LoadProblem(const QString& path, const TNumberStyle& style,
                                          TMissingMethod missing, bool json, int& status)
{
    // The status is set on both paths that return nullopt and left alone on success, so the caller
    // may read it only when no problem comes back.
    TWeightProblem problem;
    if (const std::optional<CompletingError> error =
            RunCompletingCommand([&] { problem = LoadWeightProblem(path, style, missing); })) {
        status = error->Print(json);
        return std::nullopt;
    }
    // Loading can succeed and still give no weights. Stopping here means the code after
    // LoadProblem can count on at least one.
    if (problem.Weights.empty()) {
        status =
            CommandError(QStringLiteral("%1: fewer than three entries: nothing to vary").arg(path));
        return std::nullopt;
    }
    return problem;
}

/// A number from 1 to count, or the exact name of one of names.
std::optional<int> Numbered(const QString& text, const QStringList& names)
{
    // A valid position wins over a name. With the names "3", "A", "B", the text "3" selects the
    // third entry, B, not the first. With only "7" and "A", the number 7 is out of range, so the
    // text is looked up as a name and gives 1. A leading "+" also sends the text to the name
    // lookup.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok && !text.startsWith(QLatin1Char('+')) && value >= 1 && value <= names.size())
        return value;
    const qsizetype index = names.indexOf(text);
    if (index >= 0)
        return int(index + 1);
    return std::nullopt;
}

/// --weight=K=X: the criterion (number or name) and the weight in [0, 1] ("." or ",").
/// Returns the usage problem, nullopt when fine (move empty without the option).
std::optional<QString> ParseMove(const Arguments& parsed, const TWeightProblem& problem,
                                 std::optional<TWeightMove>& move)
{
    const std::optional<QString> value = parsed.Value(QStringLiteral("--weight"));
    if (!value)
        return std::nullopt;
    // Splitting at the last "=" lets a criterion's name contain one: "a=b=0.4" gives the criterion
    // "a=b" and the weight 0.4.
    const qsizetype equals = value->lastIndexOf(QLatin1Char('='));
    const QString format =
        QStringLiteral("--weight takes K=X: a criterion and a weight from 0 to 1");
    // This covers both a missing "=" (-1) and an empty criterion before it (0).
    if (equals <= 0)
        return format;
    const QString criterion = value->left(equals);
    QString weight = value->mid(equals + 1);
    weight.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double x = weight.toDouble(&ok);
    if (!ok || !(x >= 0 && x <= 1))
        return format;
    const std::optional<int> k = Numbered(criterion, problem.Criteria);
    if (!k)
        return QStringLiteral("--weight=%1: the hierarchy has no criterion %2 (it has %3)")
            .arg(*value, criterion)
            .arg(problem.Criteria.size());
    if (problem.Weights.size() < 2)
        return QStringLiteral("--weight=%1: the only criterion's weight cannot move from 1")
            .arg(*value);
    // The index relies on Weights running parallel to Criteria. For criteria Price and Quality
    // with weights 0.7 and 0.3, "Quality=0,4" gives number 2, weight 0.4 and Weights[1] = 0.3, so
    // the last value is false. It is true only when the criterion holds exactly 1 before the move,
    // the case in which the others have no proportions to keep.
    move = TWeightMove{*k, x, problem.Weights[size_t(*k - 1)] == 1};
    return std::nullopt;
}

// Joins report lines as UTF-8, ending every one with a newline, the last included; an empty list
// gives an empty array.
QByteArray LinesText(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + '\n';
    return out;
}

/// What what-if and head-to-head share: their options, the problem loaded, the move.
struct WeightCommand {
    Arguments Parsed;
    OutputOptions Output;
    // Holds a default until PrepareWeightCommand has read the separator option.
    TNumberStyle Style;
    // Has a value whenever PrepareWeightCommand returns nullopt, so both commands dereference it
    // after that check.
    std::optional<TWeightProblem> Problem;
    // Stays empty when --weight is absent, which only head-to-head allows.
    std::optional<TWeightMove> Move;
};

/// Parses the options and PATH (the first of positionals arguments), loads the problem and
/// reads --weight (required when weightUsage is given: the usage error without it). Returns
/// the exit status when the command is to end here.
std::optional<int> PrepareWeightCommand(const QStringList& arguments, qsizetype positionals,
                                        const QString& positionalUsage, const QString& weightUsage,
                                        WeightCommand& command)
{
    // Checks that need no data come first, so a mistyped option is reported without loading
    // anything. The value of --weight is read last because its criterion can only be matched
    // against the loaded names.
    if (const auto problem = ParseArguments(arguments, {}, Valued, command.Parsed))
        return UsageError(*problem);
    if (const auto problem = ParseOutputOptions(command.Parsed, Formats, command.Output))
        return UsageError(*problem);
    if (command.Parsed.Positional.size() != positionals)
        return UsageError(positionalUsage);
    // An empty weightUsage makes the option optional. For what-if the text is given, and this
    // check is why RunWhatIf can use the move without testing it.
    if (!weightUsage.isEmpty() && !command.Parsed.Values.contains(QStringLiteral("--weight")))
        return UsageError(weightUsage);
    TMissingMethod missing = TMissingMethod::Llsm;
    if (const auto problem = ParseMissing(command.Parsed, missing))
        return UsageError(*problem);
    command.Style = TNumberStyle(command.Output.Separator.value_or(UserDecimalSeparator()));
    int status = 0;
    command.Problem = LoadProblem(command.Parsed.Positional.front(), command.Style, missing,
                                  command.Output.Format == QLatin1String("json"), status);
    if (!command.Problem)
        return status;
    if (const auto usage = ParseMove(command.Parsed, *command.Problem, command.Move))
        return UsageError(*usage);
    return std::nullopt;
}

/// Runs write, which gives the output in the chosen format, behind the command boundary,
/// and prints it.
int WriteOutput(const std::function<QByteArray()>& write)
{
    QByteArray out;
    if (const std::optional<QString> error = RunCommand([&] { out = write(); }))
        return CommandError(*error);
    Write(stdout, out);
    return 0;
}

} // namespace

// Shows the priorities before and after the move. By the rule in the help text, weights 0.5, 0.3,
// 0.2 with the first set to 0.2 leave 0.8 to share 3:2, giving 0.48 and 0.32.
int RunWhatIf(const QStringList& arguments)
{
    WeightCommand command;
    if (const std::optional<int> status =
            PrepareWeightCommand(arguments, 1, QStringLiteral("what-if takes one folder or file"),
                                 QStringLiteral("what-if needs --weight=K=X"), command))
        return *status;
    const TWeightProblem& problem = *command.Problem;
    // Each branch must return a QByteArray, since the lambda's return type is deduced from all of
    // them.
    return WriteOutput([&] {
        const TWhatIf whatIf = WhatIf(problem, command.Move->Criterion, command.Move->X);
        if (command.Output.Format == QLatin1String("json"))
            return QByteArray::fromStdString(WhatIfJson(problem, whatIf));
        if (command.Output.Format == QLatin1String("csv"))
            return QByteArray::fromStdString(WhatIfCsv(problem, whatIf));
        return LinesText(WhatIfText(problem, whatIf, command.Style));
    });
}

// Compares two objects under the loaded weights or, with --weight, the moved ones. For example,
// weights 0.6 and 0.4 with local priorities 0.5, 0.2 for A and 0.3, 0.6 for B contribute 0.12 and
// -0.16: the sum of -0.04 puts B ahead.
int RunHeadToHead(const QStringList& arguments)
{
    WeightCommand command;
    if (const std::optional<int> status = PrepareWeightCommand(
            arguments, 3, QStringLiteral("head-to-head takes a folder or file and two objects"), {},
            command))
        return *status;
    const TWeightProblem& problem = *command.Problem;
    int objects[2] = {};
    for (int n = 0; n < 2; ++n) {
        // Position 0 is PATH, so the objects are at 1 and 2; the required count of three arguments
        // keeps both indexes in range.
        const QString& text = command.Parsed.Positional[n + 1];
        const std::optional<int> number = Numbered(text, problem.Objects);
        if (!number)
            return UsageError(QStringLiteral("%1: the hierarchy has no object %1 (it has %2)")
                                  .arg(text)
                                  .arg(problem.Objects.size()));
        objects[n] = *number;
    }
    const std::optional<TWeightMove>& move = command.Move;
    return WriteOutput([&] {
        // Only the criteria weights change with a move; the local priorities passed to HeadToHead
        // are the loaded ones either way.
        const std::vector<long double> weights =
            move ? MovedWeights(problem.Weights, move->Criterion, move->X) : problem.Weights;
        const THeadToHead comparison = HeadToHead(weights, problem.Local, objects[0], objects[1]);
        if (command.Output.Format == QLatin1String("json"))
            return QByteArray::fromStdString(HeadToHeadJson(problem, comparison, move));
        // Unlike the JSON and text writers, the CSV writer is not given the move, only the
        // comparison that results from it.
        if (command.Output.Format == QLatin1String("csv"))
            return QByteArray::fromStdString(HeadToHeadCsv(problem, comparison));
        return LinesText(HeadToHeadText(problem, comparison, move, command.Style));
    });
}

namespace
{

// This text only describes the options; Valued and ParseMove decide what is accepted, so a change
// there needs one here and in the head-to-head entry too.
const SubcommandRegistration whatIfRegistration{
    {"what-if", 32, "one criterion's weight set by hand: the overall priorities that follow",
     "  kelm-cli what-if --weight=K=X [--missing=llsm|harker|optimal] [--format=text|json|csv]\n"
     "                  [--decimal-separator=C] PATH\n",
     "  --weight=K=X           set criterion K (its number from 1, or its name) to the weight\n"
     "                         X from 0 to 1 (\".\" or \",\"); the other criteria share 1 - X\n"
     "                         in their proportions (equally where their weights were 0)\n"
     "  --missing=METHOD       complete missing judgements (\"?\") by llsm (default), harker,\n"
     "                         optimal\n"
     "  --format=json|csv      one JSON object, or CSV rows (one per object), instead of the\n"
     "                         text report\n"
     "  --decimal-separator=C  read and write numbers with C instead of the locale's separator\n"
     "It prints the weights and the objects' overall priorities and places before and after,\n"
     "and the weights of K at which two objects change places. PATH is a hierarchy folder, or\n"
     "a tree (a folder with sub-folders), whose goal's children are the criteria then.\n",
     RunWhatIf}};

const SubcommandRegistration headToHeadRegistration{
    {"head-to-head", 34, "two objects compared: which criteria favour which, by how much",
     "  kelm-cli head-to-head [--weight=K=X] [--missing=llsm|harker|optimal]\n"
     "                        [--format=text|json|csv] [--decimal-separator=C] PATH A B\n",
     "  --weight=K=X           compare under criterion K set to X, as what-if sets it\n"
     "  --missing=METHOD       complete missing judgements (\"?\") as what-if does\n"
     "  --format=json|csv      one JSON object, or CSV rows (one per criterion), instead of\n"
     "                         the text report\n"
     "  --decimal-separator=C  read and write numbers with C instead of the locale's separator\n"
     "A and B are objects: numbers from 1 or names. Each criterion c contributes\n"
     "W_c (a_Ac - a_Bc), favouring A when positive and B when negative; the contributions sum\n"
     "to P_A - P_B. PATH is a hierarchy folder, or a tree (the goal's children).\n",
     RunHeadToHead}};

} // namespace

} // namespace kelm::cli
