// SPDX-License-Identifier: MIT
#include "AnalysisWindow.h"
#include "DiagnosisTab.h"
#include "MethodsTab.h"
#include "SensitivityTab.h"
#include "kelm/app/WindowHabits.h"

#include "kelm/app/Pictures.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelm
{

TAnalysisWindow::TAnalysisWindow(QChar separator, TToolsMenu::TDialogRunner runDialog,
                                 TToolsMenu::TGuard guard, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(QStringLiteral("KELM.AHP - Анализ решений"));
    setWindowIcon(ProgramIcon());

    source_ = new QLabel(this);
    source_->setObjectName(QStringLiteral("SourceLabel"));
    source_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("AnalysisTabs"));
    const TPictureSaver savePicture{std::move(runDialog), std::move(guard)};
    diagnosis_ = new TDiagnosisTab(separator, tabs_);
    methods_ = new TMethodsTab(separator, savePicture, tabs_);
    sensitivity_ = new TSensitivityTab(separator, savePicture, tabs_);
    tabs_->addTab(diagnosis_, QStringLiteral("&Диагностика"));
    tabs_->addTab(methods_, QStringLiteral("&Методы"));
    tabs_->addTab(sensitivity_, QStringLiteral("&Чувствительность"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(source_);
    layout->addWidget(tabs_, 1);
    FitAndRemember(*this, QStringLiteral("AnalysisWindow/size"), QSize(980, 720));
}

TAnalysisWindow::~TAnalysisWindow() = default;

void TAnalysisWindow::Show(TAnalysisResults results, TToolsMenu::TView view)
{
    results_ = std::move(results);
    const bool hierarchy = results_.Source.IsHierarchy();
    source_->setText((hierarchy ? QStringLiteral("Иерархия: ") : QStringLiteral("Матрица: ")) +
                     results_.Source.Path);
    diagnosis_->Set(results_);
    methods_->Set(results_);
    sensitivity_->Set(results_);
    const int sensitivityIndex = tabs_->indexOf(sensitivity_);
    tabs_->setTabEnabled(sensitivityIndex, hierarchy);
    switch (view) {
    case TToolsMenu::TView::Diagnosis:
        tabs_->setCurrentWidget(diagnosis_);
        break;
    case TToolsMenu::TView::Methods:
        tabs_->setCurrentWidget(methods_);
        break;
    case TToolsMenu::TView::Sensitivity:
        tabs_->setCurrentWidget(sensitivity_);
        break;
    }
    show();
    raise();
    activateWindow();
}

} // namespace kelm
