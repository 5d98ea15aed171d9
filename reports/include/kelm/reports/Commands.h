// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/Loading.h"
#include "kelm/model/MatrixModel.h"
#include "kelm/model/NumberStyle.h"
#include "kelm/reports/CommandState.h"
#include "kelm/reports/Host.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kelm
{

/// The open dialog's title in the Matrix and Hierarchy commands.
QString OpenDialogTitle();

/// The steps of the Matrix and Hierarchy commands before their open dialog, which the front
/// end shows: a wrong scramble key is told first, then BaseFolder is set to the program's
/// folder (programFolder, with its trailing separator). Returns the dialog's initial folder.
QString BeginOpenCommand(TCommandState& state, const QString& programFolder);

/// The single-matrix command after its dialog: loads the chosen file (nullopt: the dialog
/// was cancelled) through the model and writes its report.
void mmOpenClick(TCommandState& state, IHost& host, const std::optional<QString>& chosen,
                 const TNumberStyle& style);
/// The body of the single-matrix report for the current completed matrix and its analysis.
void mmAnalysisClick(TCommandState& state, IHost& host, const TNumberStyle& style,
                     const TMatrixAnalysis& analysis);
/// ResultName for a chosen file: the bare name up to two characters before the first "cry".
QString ResultNameOf(const QString& path);

/// The two-level hierarchy command after its dialog over every entry of the chosen file's
/// folder (a path that ends in a separator names the folder itself); when the dialog was
/// cancelled (nullopt), over the state's HierarchyFiles of the last run.
void mmGroupClick(TCommandState& state, IHost& host, const std::optional<QString>& chosen,
                  const TNumberStyle& style);
/// The Detailed lines of the current matrix at position of the hierarchy from its analysis,
/// and the storing of its priorities and lambda max in the weights.
void AnalyseHierarchyMatrix(TCommandState& state, IHost& host, const TNumberStyle& style,
                            int position, const TMatrixAnalysis& analysis);
void WriteHierarchySynthesis(TCommandState& state, IHost& host, const TNumberStyle& style);

/// The message as the error box shows it: a "." is appended unless the message ends in a
/// character whose code is at most that of ".".
QString BoxMessage(const QString& message);

/// Runs a command; an exception ends it and its message comes back as the error box shows it.
/// Where the error is the file system's, reason (when given) receives the system's reason
/// for it, to be shown beside the message; otherwise it is left empty. Where a field of the
/// file is no number but would read with another decimal separator (a file written under
/// another locale), fieldSeparator (when given) receives that separator, for the front end
/// to suggest; otherwise it is left null.
std::optional<QString> RunCommand(const std::function<void()>& command, QString* reason = nullptr,
                                  QChar* fieldSeparator = nullptr);
/// RunCommand for the decision-support commands, their JSON and their windows: figures that
/// cannot be (ImplausibleFigures, "Invalid floating point operation") also say why and
/// which judgements caused it.
std::optional<QString> RunExplainedCommand(const std::function<void()>& command,
                                           QString* reason = nullptr,
                                           QChar* fieldSeparator = nullptr);

/// Writes a pane's text as Save does: Windows-1251, CR LF after every line, no BOM. The
/// file is replaced only once it is written completely; a failure raises
/// "Cannot create file <path>".
void SaveResults(const QString& path, const QStringList& lines);

/// Save's check of the pane's text before anything is written: the first character that
/// Windows-1251 cannot hold (typed into the pane, say) raises an error naming it with its
/// line and column, both counted from 1, instead of being saved as "?". SaveResults runs it.
void CheckSavableText(const QStringList& lines);

} // namespace kelm
