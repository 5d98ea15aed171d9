// SPDX-License-Identifier: MIT
#pragma once

// What the subcommands that accept missing judgements share: --missing and the error of a
// comparison graph that falls apart, told in English to JSON readers.

#include "CliSupport.h"

#include "kelm/analysis/IncompleteMatrix.h"

#include <functional>
#include <optional>

namespace kelm::cli
{

/// --missing=llsm|harker|optimal into method (left as it is when absent). Returns the usage
/// problem, nullopt when the value is fine.
std::optional<QString> ParseMissing(const Arguments& parsed, TMissingMethod& method);

/// An error of a command that completes matrices, as it comes out of RunCompletingCommand.
struct CompletingError {
    QString Message;
    /// The file system's reason, or the separator hint (see RunExplainedCommand).
    QString Reason;
    /// The English form of a comparison graph's error (TDisconnectedJudgements).
    std::optional<QString> English;

    /// Prints it (the reason line first): the English form where json is set and there is
    /// one. Returns ExitError.
    int Print(bool json) const;
};

/// RunExplainedCommand keeping what CompletingError prints.
std::optional<CompletingError> RunCompletingCommand(const std::function<void()>& command);

} // namespace kelm::cli
