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

namespace kelm::cli
{

namespace
{

const QStringList Formats{QStringLiteral("text"), QStringLiteral("json"), QStringLiteral("csv")};
const QStringList Valued{QStringLiteral("--weight"), QStringLiteral("--format"),
                         QStringLiteral("--decimal-separator"), QStringLiteral("--missing")};

/// The problem of PATH: a tree's goal (a folder with sub-folders) or a flat hierarchy, loaded
/// by the tree or hierarchy command's rules, "?" judgements completed by missing. An error is
/// printed (its English form for JSON); nullopt then.
std::optional<TWeightProblem> LoadProblem(const QString& path, const TNumberStyle& style,
                                          TMissingMethod missing, bool json, int& status)
{
    TWeightProblem problem;
    if (const std::optional<CompletingError> error =
            RunCompletingCommand([&] { problem = LoadWeightProblem(path, style, missing); })) {
        status = error->Print(json);
        return std::nullopt;
    }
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
    const qsizetype equals = value->lastIndexOf(QLatin1Char('='));
    const QString format =
        QStringLiteral("--weight takes K=X: a criterion and a weight from 0 to 1");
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
    move = TWeightMove{*k, x, problem.Weights[size_t(*k - 1)] == 1};
    return std::nullopt;
}

QByteArray LinesText(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + '\n';
    return out;
}

} // namespace

int RunWhatIf(const QStringList& arguments)
{
    Arguments parsed;
    OutputOptions output;
    if (const auto problem = ParseArguments(arguments, {}, Valued, parsed))
        return UsageError(*problem);
    if (const auto problem = ParseOutputOptions(parsed, Formats, output))
        return UsageError(*problem);
    if (parsed.Positional.size() != 1)
        return UsageError(QStringLiteral("what-if takes one folder or file"));
    if (!parsed.Values.contains(QStringLiteral("--weight")))
        return UsageError(QStringLiteral("what-if needs --weight=K=X"));
    TMissingMethod missing = TMissingMethod::Llsm;
    if (const auto problem = ParseMissing(parsed, missing))
        return UsageError(*problem);
    const TNumberStyle style(output.Separator.value_or(UserDecimalSeparator()));
    int status = 0;
    const std::optional<TWeightProblem> problem = LoadProblem(
        parsed.Positional.front(), style, missing, output.Format == QLatin1String("json"), status);
    if (!problem)
        return status;
    std::optional<TWeightMove> move;
    if (const auto usage = ParseMove(parsed, *problem, move))
        return UsageError(*usage);

    QByteArray out;
    if (const std::optional<QString> error = RunCommand([&] {
            const TWhatIf whatIf = WhatIf(*problem, move->Criterion, move->X);
            if (output.Format == QLatin1String("json"))
                out = QByteArray::fromStdString(WhatIfJson(*problem, whatIf));
            else if (output.Format == QLatin1String("csv"))
                out = QByteArray::fromStdString(WhatIfCsv(*problem, whatIf));
            else
                out = LinesText(WhatIfText(*problem, whatIf, style));
        }))
        return CommandError(*error);
    Write(stdout, out);
    return 0;
}

int RunHeadToHead(const QStringList& arguments)
{
    Arguments parsed;
    OutputOptions output;
    if (const auto problem = ParseArguments(arguments, {}, Valued, parsed))
        return UsageError(*problem);
    if (const auto problem = ParseOutputOptions(parsed, Formats, output))
        return UsageError(*problem);
    if (parsed.Positional.size() != 3)
        return UsageError(QStringLiteral("head-to-head takes a folder or file and two objects"));
    TMissingMethod missing = TMissingMethod::Llsm;
    if (const auto problem = ParseMissing(parsed, missing))
        return UsageError(*problem);
    const TNumberStyle style(output.Separator.value_or(UserDecimalSeparator()));
    int status = 0;
    const std::optional<TWeightProblem> problem = LoadProblem(
        parsed.Positional.front(), style, missing, output.Format == QLatin1String("json"), status);
    if (!problem)
        return status;
    std::optional<TWeightMove> move;
    if (const auto usage = ParseMove(parsed, *problem, move))
        return UsageError(*usage);
    int objects[2] = {};
    for (int n = 0; n < 2; ++n) {
        const QString& text = parsed.Positional[n + 1];
        const std::optional<int> number = Numbered(text, problem->Objects);
        if (!number)
            return UsageError(QStringLiteral("%1: the hierarchy has no object %1 (it has %2)")
                                  .arg(text)
                                  .arg(problem->Objects.size()));
        objects[n] = *number;
    }

    QByteArray out;
    if (const std::optional<QString> error = RunCommand([&] {
            const std::vector<long double> weights =
                move ? MovedWeights(problem->Weights, move->Criterion, move->X) : problem->Weights;
            const THeadToHead comparison =
                HeadToHead(weights, problem->Local, objects[0], objects[1]);
            if (output.Format == QLatin1String("json"))
                out = QByteArray::fromStdString(HeadToHeadJson(*problem, comparison, move));
            else if (output.Format == QLatin1String("csv"))
                out = QByteArray::fromStdString(HeadToHeadCsv(*problem, comparison));
            else
                out = LinesText(HeadToHeadText(*problem, comparison, move, style));
        }))
        return CommandError(*error);
    Write(stdout, out);
    return 0;
}

namespace
{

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
