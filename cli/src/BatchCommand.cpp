// SPDX-License-Identifier: MIT
// kelm-cli batch: the JSON or CSV results of many matrix files, hierarchy or tree folders in one
// process. Inputs are analysed in parallel, but written in input order as soon as each one
// and all before it are done, so only a bounded window of results is ever held.
#include "BatchRunner.h"
#include "CliSupport.h"
#include "Subcommands.h"
#include "TreeOptions.h"

#include "kelm/data/FileError.h"
#include "kelm/data/FolderListing.h"
#include "kelm/data/NativePath.h"
#include "kelm/data/Processors.h"
#include "kelm/insight/Csv.h"
#include "kelm/insight/MatrixAnalysis.h"
#include "kelm/insight/Results.h"
#include "kelm/insight/TreeAnalysis.h"
#include "kelm/insight/TreeReport.h"
#include "kelm/model/Loading.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/model/TreeLoading.h"
#include "kelm/reports/Commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace kelm::cli
{

namespace
{

struct BatchOptions {
    bool Hierarchy = false;
    /// --tree: each argument a decision tree's folder, analysed in the modes given.
    bool Tree = false;
    std::vector<TSynthesisMode> Modes;
    bool Csv = false;
    QChar Separator;
};

CsvRow CsvHeader(const BatchOptions& options)
{
    if (options.Tree)
        return TreeObjectCsvHeader();
    return options.Hierarchy ? HierarchyCsvHeader() : MatrixCsvHeader();
}

/// The error record of an input: an error object, or a CSV row with empty figures.
void Failure(const QString& input, const QString& message, const BatchOptions& options,
             Outcome& outcome)
{
    outcome.Failed = true;
    if (!options.Csv) {
        SetText(outcome.Text, options.Tree ? TreeErrorJson(input, message)
                                           : ErrorJson(options.Hierarchy, input, message));
        outcome.WithoutBytes.clear();
        return;
    }
    const size_t width = CsvHeader(options).size() + 1;
    CsvRow row(width);
    row[0] = CsvText(PathText(input));
    row[1] = CsvText(message);
    row.back() = PathBytes(input);
    SetText(outcome.Text, CsvRecord(row));
    SetText(outcome.WithoutBytes, CsvRecord(WithoutPathBytes(row)));
}

/// A tree's folder analysed as JSON or as its objects' CSV rows.
void AnalyseTree(const QString& path, const BatchOptions& options, Outcome& outcome,
                 std::vector<CsvRow>& rows)
{
    const TNumberStyle style(options.Separator);
    const TDecisionTree tree = LoadTree(path, style).Get();
    TTreeOptions treeOptions;
    treeOptions.Modes = options.Modes;
    const TTreeAnalysis analysis = kelm::AnalyseTree(tree, treeOptions);
    if (options.Csv)
        rows = TreeObjectCsvRows(tree, analysis);
    else
        SetText(outcome.Text, TreeJson(tree, analysis));
}

/// A matrix file analysed, or a hierarchy folder, as JSON or as CSV rows with an empty
/// error field; a failure as an error object or an error row. Written into outcome, whose
/// texts are empty but may keep an allocation from an earlier input.
void Analyse(const Input& input, const BatchOptions& options, Outcome& outcome)
{
    if (input.Error)
        return Failure(input.Path, *input.Error, options, outcome);
    std::vector<CsvRow> rows;
    const std::optional<QString> error = RunExplainedCommand([&] {
        if (options.Tree) {
            AnalyseTree(input.Path, options, outcome, rows);
            return;
        }
        if (options.Hierarchy) {
            if (options.Csv)
                rows = HierarchyCsvRows(LoadHierarchy(input.Path, options.Separator));
            else
                SetText(outcome.Text, HierarchyResultJson(input.Path, options.Separator));
            return;
        }
        TMatrixDocument document = DocumentOf(
            LoadMatrix(input.Path, TNumberStyle(options.Separator), AlglibEigenSolver, input.Listed)
                .Get());
        if (options.Csv) {
            rows = MatrixCsvRows(document);
        } else {
            // The thread's line, kept from input to input: copied into the outcome's own.
            thread_local std::string line;
            SetText(outcome.Text, MatrixJson(document, line));
        }
    });
    if (error)
        return Failure(input.Path, *error, options, outcome);
    if (rows.empty())
        return;
    std::string text;
    std::string withoutBytes;
    for (CsvRow& row : rows) {
        row.insert(row.begin() + 1, std::string());
        text += CsvRecord(row);
        withoutBytes += CsvRecord(WithoutPathBytes(row));
    }
    SetText(outcome.Text, text);
    SetText(outcome.WithoutBytes, withoutBytes);
}

/// The inputs named on the command line, handed to the runner as they are found: a folder
/// stands for its regular entries ending in ".cry" (any case), in the hierarchy command's
/// name order; a hierarchy or tree argument is itself. A folder that cannot be listed is one
/// input: its error record. While a folder is listed and its names are put in order, the
/// runner's workers may already analyse the entries listed.
void FindInputs(const QStringList& arguments, bool folders, TBatchRunner& runner, bool& anyBytes)
{
    for (const QString& argument : arguments) {
        anyBytes = anyBytes || !PathBytes(argument).empty();
        if (!folders || KindOf(argument) != PathKind::Folder) {
            runner.Append({argument, std::nullopt});
            continue;
        }
        const QString prefix =
            argument.endsWith(QLatin1Char('/')) ? argument : argument + QLatin1Char('/');
        // Names only, by their bytes: a name that is not UTF-8 must neither drop out nor
        // change. The listing tells most entries' kinds; only the others are looked at.
        std::vector<QStringView> names;
        // Handed over a few at a time: one lock and one wake-up for many entries.
        std::vector<QStringView> listed;
        constexpr size_t Handful = 32;
        listed.reserve(Handful);
        runner.BeginPool(prefix);
        try {
            ListFolderEntries(argument, [&](TFolderEntry&& entry) {
                if (!entry.Name.endsWith(QLatin1String(".cry"), Qt::CaseInsensitive))
                    return;
                const PathKind kind =
                    entry.Kind == PathKind::Missing ? KindOf(prefix + entry.Name) : entry.Kind;
                if (kind != PathKind::File)
                    return;
                anyBytes = anyBytes || !PathBytes(entry.Name).empty();
                const QStringView name = runner.Keep(entry.Name);
                listed.push_back(name);
                names.push_back(name);
                if (listed.size() == Handful)
                    runner.AddToPool(listed);
            });
            runner.AddToPool(listed);
        } catch (const TFileError& error) {
            runner.AddToPool(listed);
            runner.EndPool({});
            runner.Append({argument, BoxMessage(QString::fromUtf8(error.what()) +
                                                QStringLiteral(": ") + error.Reason())});
            continue;
        }
        // The hierarchy command's name order; each name stands where the listing had it.
        std::vector<size_t> order = NameOrder(names);
        names = {};
        runner.EndPool(order);
    }
}

/// "done/total, rate, time left" on one line of a terminal, redrawn in place.
class Progress
{
public:
    explicit Progress(qsizetype total)
        : total_(total), shown_(total > 100 && isatty(fileno(stderr)))
    {
    }

    void Done(qsizetype done)
    {
        if (!shown_)
            return;
        const auto now = Clock::now();
        if (done < total_ && now - last_ < std::chrono::milliseconds(200))
            return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const double rate = seconds > 0 ? double(done) / seconds : 0;
        const double left = rate > 0 ? double(total_ - done) / rate : 0;
        std::fprintf(stderr, "\r%lld/%lld  %.0f/s  %.0f s left\x1b[K", static_cast<long long>(done),
                     static_cast<long long>(total_), rate, left);
        std::fflush(stderr);
    }

    ~Progress()
    {
        if (shown_) {
            std::fputs("\r\x1b[K", stderr);
            std::fflush(stderr);
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    qsizetype total_;
    bool shown_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_ = start_;
};

/// --jobs: a whole number of at least 1; nullopt for anything else.
std::optional<int> JobsOption(const QString& text)
{
    bool ok = false;
    const int jobs = text.toInt(&ok);
    if (!ok || jobs < 1 || !text.front().isDigit())
        return std::nullopt;
    return jobs;
}

} // namespace

int RunBatch(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto problem =
            ParseArguments(arguments, {QStringLiteral("--hierarchy"), QStringLiteral("--tree")},
                           {QStringLiteral("--format"), QStringLiteral("--jobs"),
                            QStringLiteral("--decimal-separator"), QStringLiteral("--mode")},
                           parsed))
        return UsageError(*problem);
    QString problem;
    const std::optional<QChar> separator = SeparatorOption(parsed, &problem);
    if (!problem.isEmpty())
        return UsageError(problem);
    const QString format =
        parsed.Value(QStringLiteral("--format")).value_or(QStringLiteral("json"));
    if (format != QLatin1String("json") && format != QLatin1String("csv"))
        return UsageError(QStringLiteral("batch --format takes json or csv"));
    int jobs = UsableProcessors();
    if (const std::optional<QString> value = parsed.Value(QStringLiteral("--jobs"))) {
        const std::optional<int> given = JobsOption(*value);
        if (!given)
            return UsageError(QStringLiteral("--jobs takes a whole number of at least 1"));
        jobs = *given;
    }
    if (parsed.Positional.isEmpty())
        return UsageError(QStringLiteral("batch takes at least one FILE or DIR"));

    BatchOptions options;
    options.Hierarchy = parsed.Has(QStringLiteral("--hierarchy"));
    options.Tree = parsed.Has(QStringLiteral("--tree"));
    if (options.Tree && options.Hierarchy)
        return UsageError(QStringLiteral("batch takes --hierarchy or --tree, not both"));
    if (!options.Tree && parsed.Values.contains(QStringLiteral("--mode")))
        return UsageError(QStringLiteral("--mode is for batch --tree"));
    if (const auto problem = ParseTreeModes(parsed, options.Modes))
        return UsageError(*problem);
    options.Csv = format == QLatin1String("csv");
    options.Separator = separator.value_or(UserDecimalSeparator());
    TBatchRunner runner(jobs, [&options](const Input& input, Outcome& outcome) {
        Analyse(input, options, outcome);
    });
    // A hierarchy or tree argument is never a folder of inputs.
    bool anyBytes = false;
    FindInputs(parsed.Positional, !options.Hierarchy && !options.Tree, runner, anyBytes);
    bool failed = false;
    Progress progress(qsizetype(runner.Finish()));
    // The bytes column only where some input's path is not UTF-8: known once every input is.
    const bool withBytes = anyBytes;
    if (options.Csv) {
        CsvRow header = CsvHeader(options);
        header.insert(header.begin() + 1, "error");
        if (!withBytes)
            header = WithoutPathBytes(std::move(header));
        Write(stdout, QByteArray::fromStdString(CsvRecord(header)));
    }
    // Written in pieces of some 64 KiB rather than one write per input, from one buffer.
    constexpr size_t Piece = 65536;
    std::string pending;
    pending.reserve(2 * Piece);
    const auto flush = [&] {
        Write(stdout, QByteArray::fromRawData(pending.data(), qsizetype(pending.size())));
        pending.clear();
    };
    runner.Write([&](size_t k, const Outcome& outcome) {
        failed = failed || outcome.Failed;
        pending += options.Csv && !withBytes ? outcome.WithoutBytes : outcome.Text;
        if (pending.size() >= Piece)
            flush();
        progress.Done(qsizetype(k) + 1);
    });
    flush();
    return failed ? ExitError : 0;
}

} // namespace kelm::cli
