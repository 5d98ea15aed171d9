// SPDX-License-Identifier: MIT
#include "MissingOption.h"

namespace kelm::cli
{

// Reads --missing and carries a command's failure from the throw to the printed message.
// RunCompletingCommand wraps the command and returns an error or nullopt; the caller then uses
// Print, which picks the wording for JSON or text.
std::optional<QString> ParseMissing(const Arguments& parsed, TMissingMethod& method)
{
    const std::optional<QString> value = parsed.Value(QStringLiteral("--missing"));
    if (!value)
        return std::nullopt;
    const std::optional<TMissingMethod> named = MissingMethodOf(value->toStdString());
    if (!named)
        return QStringLiteral("--missing takes llsm, harker or optimal");
    method = *named;
    return std::nullopt;
}

int CompletingError::Print(bool json) const
{
    // The JSON reader gets the graph's error in English, as every JSON key is.
    return CommandError(json && English ? *English + QLatin1Char('.') : Message, Reason);
}

std::optional<CompletingError> RunCompletingCommand(const std::function<void()>& command)
{
    CompletingError error;
    const std::optional<QString> message = RunExplainedCommand(
        [&] {
            try {
                command();
            } catch (const TDisconnectedJudgements& e) {
                // Caught only to keep the English text, which the returned message does not carry;
                // the rethrow lets RunExplainedCommand handle it like other failures.
                error.English = QString::fromStdString(e.English());
                throw;
            }
        },
        &error.Reason);
    if (!message)
        return std::nullopt;
    error.Message = *message;
    return error;
}

} // namespace kelm::cli
