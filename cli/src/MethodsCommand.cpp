// SPDX-License-Identifier: MIT
// kelm-cli methods: the priority methods and consistency measures side by side.
#include "InsightCommands.h"
#include "MissingOption.h"
#include "Subcommands.h"

#include "kelm/insight/Applicability.h"
#include "kelm/insight/IncompleteDocument.h"
#include "kelm/insight/MethodsWriters.h"
#include "kelm/reports/Commands.h"

namespace kelm::cli
{

// Loads a hierarchy or a matrix, runs the priority methods over it and prints the comparison as
// text or JSON. ParseInsightTarget settles the path, format and separator; the lambda then takes
// one of three routes: a hierarchy, a matrix with missing judgements, or a complete one. Each
// route fills the shared out buffer as its last step, and the code after the lambda prints it and
// sets the exit value.
int RunMethods(const QStringList& arguments)
{
    Arguments parsed;
    if (const auto problem = ParseArguments(arguments, InsightFlags(), InsightValued(), parsed))
        return UsageError(*problem);
    InsightTarget target;
    if (const auto problem = ParseInsightTarget("methods", parsed, target))
        return UsageError(*problem);

    // Everything is computed before anything is printed: an error leaves stdout empty.
    QByteArray out;
    const std::optional<CompletingError> error = RunCompletingCommand([&] {
        // Hierarchies are settled first and take no notice of target.Missing, which goes to the
        // single-matrix loader alone.
        if (target.Hierarchy) {
            const THierarchy hierarchy = LoadPositiveHierarchy(target.Path, target.Style);
            const THierarchyMethods methods = CompareHierarchyMethods(hierarchy);
            if (target.Json)
                out = JsonOutput(HierarchyMethodsJson(hierarchy, methods));
            else
                out = LinesOutput(HierarchyMethodsText(hierarchy, methods, target.Style));
            // Leaves the lambda only; the write after it still runs.
            return;
        }
        // An empty result passes control to the plain load further down.
        if (const auto incomplete =
                LoadIncompleteMatrix(target.Path, target.Style.Separator, target.Missing)) {
            // Missing judgements: the methods over the completion asked for (LLSM by
            // default), and the three completions side by side.
            const TMatrixDocument& document = incomplete->Document;
            const TMethodsComparison methods = CompareMethods(document.Analysis);
            const TConsistency consistency = MeasureConsistency(document.Analysis);
            if (target.Json)
                out = JsonOutput(
                    WithMissingJson(MethodsJson(document, methods, consistency), *incomplete));
            else
                out = LinesOutput(MethodsText(document, methods, consistency, target.Style) +
                                  MissingText(*incomplete, target.Style.Separator));
            return;
        }
        const TMatrixDocument document = LoadPositiveMatrix(target.Path, target.Style);
        const TMethodsComparison methods = CompareMethods(document.Analysis);
        const TConsistency consistency = MeasureConsistency(document.Analysis);
        if (target.Json)
            out = JsonOutput(MethodsJson(document, methods, consistency));
        else
            out = LinesOutput(MethodsText(document, methods, consistency, target.Style));
    });
    // After a failure out is still empty, since no further work follows its assignment on any
    // route.
    Write(stdout, out);
    // The flag makes a JSON run report a disconnected comparison graph in English.
    return error ? error->Print(target.Json) : 0;
}

} // namespace kelm::cli
