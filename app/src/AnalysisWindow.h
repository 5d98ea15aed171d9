// SPDX-License-Identifier: MIT
#pragma once

#include "AnalysisResults.h"
#include "ToolsMenu.h"

#include <QWidget>

class QLabel;
class QTabWidget;

namespace kelm
{

class TDiagnosisTab;
class TMethodsTab;
class TSensitivityTab;

/// The one analysis window of the Tools items, non-modal: the judgement diagnosis, the
/// priority methods with the consistency measures, and the sensitivity of a hierarchy, each
/// on a tab of its own, for the source of the last item.
class TAnalysisWindow : public QWidget
{
    Q_OBJECT
public:
    TAnalysisWindow(QChar separator, TToolsMenu::TDialogRunner runDialog, TToolsMenu::TGuard guard,
                    QWidget* parent = nullptr);
    ~TAnalysisWindow() override;

    /// Shows results on every tab and brings the window up on the tab of view.
    void Show(TAnalysisResults results, TToolsMenu::TView view);
    const TAnalysisResults& Results() const { return results_; }

private:
    TAnalysisResults results_;
    QLabel* source_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    TDiagnosisTab* diagnosis_ = nullptr;
    TMethodsTab* methods_ = nullptr;
    TSensitivityTab* sensitivity_ = nullptr;
};

} // namespace kelm
