// SPDX-License-Identifier: MIT
#pragma once

#include "AnalysisSource.h"
#include "kelm/app/SaveFolders.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QFileDialog;
class QMenu;
class QMenuBar;
class QWidget;

namespace kelm
{

class TForm1;
class TAnalysisWindow;
class TTreeWindow;
class TGroupWindow;

/// The Tools menu: the decision-support views and the machine-readable exports of the file
/// or folder that the last Matrix or Hierarchy command analysed. Its items read that source
/// again from disk and never touch the results pane, the caption, ResultName or Save; they
/// reach the window only through the open dialog, the busy cursor and the error box.
class TToolsMenu : public QObject
{
    Q_OBJECT
public:
    /// Which tab an item opens.
    using TView = TAnalysisView;

    /// Shows a file dialog set up for showing: the chosen path, or nullopt for a cancel.
    using TDialogRunner = std::function<std::optional<QString>(QFileDialog& dialog)>;
    /// The error boundary: runs an item and shows its error in the error box.
    using TGuard = std::function<void(const std::function<void()>& item)>;

    /// Adds the menu, disabled, at the end of bar; window is the parent of the dialogs and
    /// of the analysis window.
    TToolsMenu(QWidget& window, QMenuBar& bar, TForm1& host, TDialogRunner runDialog, TGuard guard);
    ~TToolsMenu() override;

    QMenu* Menu() const { return menu_; }
    void Enable();

    /// Remembers the source of a Matrix or Hierarchy command that reached its end, also
    /// among the recent sources that the menu offers.
    void Remember(const TAnalysisSource& source);
    const std::optional<TAnalysisSource>& Last() const { return last_; }

    void ShowView(TView view);
    /// "Дерево иерархии…": the decision tree of the remembered hierarchy folder (or of one
    /// chosen), at any depth, in its own window.
    void ShowTree();
    /// "Групповое решение…": the group window, where the members are picked.
    void ShowGroup();
    /// Writes what kelm-cli prints with --format=json (or csv) for the source.
    void ExportJson();
    void ExportCsv();
    /// Writes the shareable HTML report of the source, as kelm-cli report does.
    void ExportReport();

    /// The analysis window, once an item has opened it.
    TAnalysisWindow* Window() const;
    /// The tree window, once "Дерево иерархии…" has opened it.
    TTreeWindow* TreeWindow() const;

private:
    QAction* AddItem(const char* name, const QString& caption);
    /// The remembered source, or one chosen in the open dialog (a matrix file, or a file of
    /// a hierarchy folder when a hierarchy is needed); nullopt when the dialog is cancelled.
    std::optional<TAnalysisSource> Source(bool needsHierarchy);
    void Export(bool json);
    /// Asks where (the kind's folder, a name from the source) and writes bytes there.
    void WriteExport(TSaveKind kind, const QString& title, const QString& filter,
                     const QString& suffix, const TAnalysisSource& source, const QByteArray& bytes);
    void FillRecent();

    QWidget& parent_;
    TForm1& host_;
    TDialogRunner runDialog_;
    TGuard guard_;
    QMenu* menu_ = nullptr;
    QMenu* recent_ = nullptr;
    QFileDialog* exportDialog_ = nullptr;
    QPointer<TAnalysisWindow> window_;
    QPointer<TTreeWindow> treeWindow_;
    QPointer<TGroupWindow> groupWindow_;
    /// The decimal separators the windows were made with.
    QChar windowSeparator_;
    QChar treeSeparator_;
    std::optional<TAnalysisSource> last_;
};

} // namespace kelm
