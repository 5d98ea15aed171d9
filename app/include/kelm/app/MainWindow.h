// SPDX-License-Identifier: MIT
#pragma once

#include "kelm/model/NumberStyle.h"
#include "kelm/reports/CommandState.h"
#include "kelm/reports/Host.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QCloseEvent;
class QFileDialog;
class QMenu;

namespace kelm
{

class TAboutBox;
class TResultsPane;
class TEditorItems;
class TToolsMenu;
class TSeparatorChoice;

/// The application's title: it names the application and captions its error boxes.
QString ApplicationTitle();

/// The main window: the menu bar, the results pane, the window menu with the About entry,
/// Save, and the error boundary around every command. It is the host through which the
/// commands reach the window, and it owns the command state.
class TForm1 : public QMainWindow, public IHost
{
    Q_OBJECT
public:
    /// Command identifier of the "О программе" entry of the window menu.
    static constexpr int AboutCommandId = 1025;
    /// Identifiers of the standard window-menu entries: those of the Windows system menu.
    static constexpr int ScMinimize = 0xF020;
    static constexpr int ScMaximize = 0xF030;
    static constexpr int ScClose = 0xF060;
    static constexpr int ScRestore = 0xF120;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    /// The About box behind "О программе"; its "OK" enables the analysis menus.
    void SetAboutBox(TAboutBox* box);
    TCommandState& State() { return state_; }

    /// Answers the file dialogs in place of the user when set: called with the dialog set
    /// up for showing, it returns the chosen path, or nullopt for a cancel. When unset the
    /// dialog is shown modally.
    std::function<std::optional<QString>(QFileDialog& dialog)> DialogAnswer;

    void mmSummaryClick();
    void mmDetailedClick();
    void mmOpenAnalysisShotClick();
    void OpenAnalysis1Click();
    void mmSaveClick();

    /// A choice in the window menu: the About entry shows the About box; every identifier
    /// then gets the standard handling (restore, minimize, maximize, close; nothing for
    /// the others).
    void WMSysCommand(int commandId);

    /// The error boundary: runs a command and shows its error, if any, in the error box.
    /// Whether the command reached its end.
    bool RunGuarded(const std::function<void()>& command);

    /// The Tools menu, for the items that build on it.
    QMenu* ToolsMenu() const;

    /// Runs Matrix > Summary (or Detailed) on path, as if the user had picked it in the
    /// open dialog.
    void AnalyseMatrixFile(const QString& path, bool detailed);
    /// Runs Hierarchy > Summary (or Detailed) on the folder, as if the user had picked a
    /// file of it in the open dialog.
    void AnalyseHierarchyFolder(const QString& folder, bool detailed);

    /// The pane's text as lines, as Save writes them: an empty pane has no lines.
    QStringList PaneLines() const;

    /// Shows the open dialog for matrix files; nullopt when the user cancels.
    std::optional<QString> ChooseMatrixFile(const QString& title, const QString& initialFolder);
    /// The folder of the program's executable, with a trailing separator.
    virtual QString ProgramFolder() const;
    /// The decimal separator of Tools > "Разделитель дробной части" (the user's locale's
    /// unless chosen), and the number style made of it.
    virtual QChar DecimalSeparator() const;
    TNumberStyle Style() const;
    void SetBusy(bool busy) override;
    void SetCaption(const QString& caption) override;
    void EnableSave() override;
    void ClearPane() override;
    void AppendLine(const QString& line) override;
    void BeginUpdate() override;
    void EndUpdate() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void CreateMenus();
    void CreateWindowMenu();
    void EnableAnalysisMenus();
    void ShowErrorBox(const QString& message, const QString& reason);
    /// Runs a Matrix or Hierarchy command on the path given, or else on the open dialog's
    /// answer; once it reaches its end, the Tools items act on what it analysed.
    void RunAnalysis(bool hierarchy, const std::optional<QString>& given);
    std::optional<QString> ExecDialog(QFileDialog& dialog);

    TCommandState state_;
    QPointer<TAboutBox> aboutBox_;

    QMenu* mmOpen = nullptr;
    QMenu* mmGroup = nullptr;
    QAction* mmSave = nullptr;
    TResultsPane* meResults = nullptr;
    QFileDialog* OpenDialog = nullptr;
    QFileDialog* SaveDialog = nullptr;
    TToolsMenu* tools_ = nullptr;
    TEditorItems* editors_ = nullptr;
    TSeparatorChoice* separator_ = nullptr;

    int busyDepth_ = 0;
};

} // namespace kelm
