// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/reports/CommandState.h"
#include "kelm/reports/Host.h"
// InNameOrder, for the callers that took it from here.
#include "kelm/model/Loading.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kelm
{

/// The single-matrix command: asks for a file, reads and completes it, writes the report.
void mmOpenClick(TCommandState& state, IHost& host);
/// The body of the single-matrix report for the current completed matrix.
void mmAnalysisClick(TCommandState& state, IHost& host);
/// ResultName for a chosen file: the bare name up to two characters before the first "cry".
QString ResultNameOf(const QString& path);

/// The two-level hierarchy command over every entry of the chosen file's folder.
void mmGroupClick(TCommandState& state, IHost& host);
void AnalyseHierarchyMatrix(TCommandState& state, IHost& host, int position);
void WriteHierarchySynthesis(TCommandState& state, IHost& host);

/// The message as the error box shows it: a "." is appended unless the message ends in a
/// character whose code is at most that of ".".
QString BoxMessage(const QString& message);

/// Runs a command; an exception ends it and its message comes back as the error box shows it.
std::optional<QString> RunCommand(const std::function<void()>& command);
/// RunCommand for the decision-support commands, their JSON and their windows: figures that
/// cannot be (ImplausibleFigures, "Invalid floating point operation") also say why and
/// which judgements caused it.
std::optional<QString> RunExplainedCommand(const std::function<void()>& command);

/// Writes a pane's text as Save does: Windows-1251, CR LF after every line, no BOM. The
/// file is replaced only once it is written completely; a failure raises
/// "Cannot create file <path>".
void SaveResults(const QString& path, const QStringList& lines);

/// Save's check of the pane's text before anything is written: the first character that
/// Windows-1251 cannot hold (typed into the pane, say) raises an error naming it with its
/// line and column, both counted from 1, instead of being saved as "?". SaveResults runs it.
void CheckSavableText(const QStringList& lines);

} // namespace kelm
