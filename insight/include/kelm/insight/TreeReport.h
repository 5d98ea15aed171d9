// SPDX-License-Identifier: MIT
#pragma once

// The text, JSON and CSV forms of a decision tree's analysis. kelm-cli tree and the window's
// exports write these exact texts.

#include "kelm/insight/TreeAnalysis.h"
#include "kelm/model/NumberStyle.h"
#include "kelm/model/Tree.h"

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace kelm
{

/// Visits every node depth first, a node before its children, children in order, with the
/// children's names from the goal down to it (empty for the goal).
void ForEachNode(const TDecisionTree& tree,
                 const std::function<void(const TTreeNode&, const QStringList&)>& visit);

/// Whether a node's consistency ratio exceeds the reports' limit of 0.1.
bool Inconsistent(const TTreeNode& node);

/// A mode's Russian name in reports and the window: "дистрибутивный", "идеальный",
/// "мультипликативный".
QString SynthesisModeText(TSynthesisMode mode);

/// The Russian fixed-pitch report, one string per line, numbers with the report formatter.
QStringList TreeText(const TDecisionTree& tree, const TTreeAnalysis& analysis,
                     const TNumberStyle& style);

/// The JSON object on one line, ended by "\n".
std::string TreeJson(const TDecisionTree& tree, const TTreeAnalysis& analysis);

/// The nodes (path,kind,local_weight,global_weight,lambda_max,ci,cr; the path's names joined
/// by "/") under their header, then the objects of every mode
/// (mode,item,label,name,priority,score,rank) under theirs.
std::string TreeCsv(const TDecisionTree& tree, const TTreeAnalysis& analysis);

/// The object of a tree folder that failed: kelm, command "tree", folder as given, and the
/// message as the error box shows it; ended by "\n".
std::string TreeErrorJson(const QString& folder, const QString& message);

/// batch --tree's CSV: folder,mode,item,label,name,priority,score,rank,folder_bytes, one row
/// per object and mode.
std::vector<std::vector<std::string>> TreeObjectCsvRows(const TDecisionTree& tree,
                                                        const TTreeAnalysis& analysis);
std::vector<std::string> TreeObjectCsvHeader();

} // namespace kelm
