// SPDX-License-Identifier: MIT
#include "ToolsMenu.h"

#include "AnalysisResults.h"
#include "AnalysisWindow.h"
#include "FileDialogs.h"
#include "GroupWindow.h"
#include "TreeWindow.h"
#include "kelm/app/SaveFolders.h"
#include "kelm/insight/HtmlReport.h"

#include "kelm/app/MainWindow.h"
#include "kelm/data/FileWriter.h"
#include "kelm/data/NativePath.h"
#include "kelm/reports/Commands.h"
#include "kelm/reports/Host.h"

#include <QAction>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMenu>
#include <QMenuBar>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace kelm
{

namespace
{

/// Runs work off the GUI thread and waits for it, under the busy cursor: the windows are
/// painted meanwhile, and input waits until the work is done (it never acts on a half-made
/// export). The work's bytes, or its error raised here.
QByteArray ReadOffGuiThread(IHost& host, std::function<QByteArray()> work)
{
    // The error travels as a value beside the bytes, which stay empty when work throws.
    struct TOutcome {
        QByteArray Bytes;
        std::exception_ptr Error;
    };
    // Declared before the watcher and the loop, so it is destroyed after them, also when the error
    // is raised again below.
    BusyCursor busy(host);
    QFutureWatcher<TOutcome> watcher;
    QEventLoop loop;
    // Connected before setFuture, so that the end of a very short work is not missed.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([work = std::move(work)] {
        TOutcome outcome;
        // Everything is caught on the worker thread and kept as it was thrown, so the caller's
        // guard sees the original exception type and does not depend on how QtConcurrent carries
        // exceptions.
        try {
            outcome.Bytes = work();
        } catch (...) {
            outcome.Error = std::current_exception();
        }
        return outcome;
    }));
    // Had the end been reported already, quit would have gone to a loop not yet running, and exec
    // would then wait without end.
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    TOutcome outcome = watcher.result();
    if (outcome.Error)
        std::rethrow_exception(outcome.Error);
    // A member of a local object is not moved implicitly on return, so the move is spelled out to
    // spare a copy.
    return std::move(outcome.Bytes);
}

} // namespace

// The menu object is a child of window and goes with it. window and host are kept as references,
// so both must outlive the menu's items.
TToolsMenu::TToolsMenu(QWidget& window, QMenuBar& bar, TForm1& host, TDialogRunner runDialog,
                       TGuard guard)
    : QObject(&window), parent_(window), host_(host), runDialog_(std::move(runDialog)),
      guard_(std::move(guard))
{
    menu_ = new QMenu(QStringLiteral("&Tools"), &bar);
    menu_->setObjectName(QStringLiteral("mmTools"));
    bar.addMenu(menu_);
    // Disabling the menu's own action closes the whole menu to the user; Enable opens it again,
    // and the items need no state of their own.
    menu_->menuAction()->setEnabled(false);

    connect(AddItem("mmDiagnosis", QStringLiteral("&Диагностика суждений…")), &QAction::triggered,
            this, [this] { ShowView(TView::Diagnosis); });
    connect(AddItem("mmMethods", QStringLiteral("&Методы и согласованность…")), &QAction::triggered,
            this, [this] { ShowView(TView::Methods); });
    connect(AddItem("mmSensitivity", QStringLiteral("&Чувствительность…")), &QAction::triggered,
            this, [this] { ShowView(TView::Sensitivity); });
    connect(AddItem("mmDynamicSensitivity", QStringLiteral("Динамическая ч&увствительность…")),
            &QAction::triggered, this, [this] { ShowView(TView::Dynamic); });
    connect(AddItem("mmTree", QStringLiteral("Д&ерево иерархии…")), &QAction::triggered, this,
            &TToolsMenu::ShowTree);
    connect(AddItem("mmGroupDecision", QStringLiteral("&Групповое решение…")), &QAction::triggered,
            this, &TToolsMenu::ShowGroup);
    menu_->addSeparator();
    connect(AddItem("mmExportJson", QStringLiteral("Экспорт &JSON…")), &QAction::triggered, this,
            &TToolsMenu::ExportJson);
    connect(AddItem("mmExportCsv", QStringLiteral("Экспорт &CSV…")), &QAction::triggered, this,
            &TToolsMenu::ExportCsv);
    connect(AddItem("mmReport", QStringLiteral("&Отчёт…")), &QAction::triggered, this,
            &TToolsMenu::ExportReport);
    menu_->addSeparator();
    recent_ = menu_->addMenu(QStringLiteral("Нед&авние источники"));
    recent_->setObjectName(QStringLiteral("mmRecent"));
    // The list is built anew at each opening, so sources remembered since the last one appear
    // without any notification.
    connect(recent_, &QMenu::aboutToShow, this, &TToolsMenu::FillRecent);

    // One dialog serves the JSON, CSV and report exports. What differs between them is set in
    // WriteExport before each showing; what is set here holds for all three.
    exportDialog_ = new TFileDialog(&window);
    exportDialog_->setObjectName(QStringLiteral("ExportDialog"));
    // The size grip set below belongs to Qt's own dialog and would have no effect on a native one.
    exportDialog_->setOption(QFileDialog::DontUseNativeDialog);
    exportDialog_->setAcceptMode(QFileDialog::AcceptSave);
    exportDialog_->setFileMode(QFileDialog::AnyFile);
    exportDialog_->setSizeGripEnabled(true);
}

TToolsMenu::~TToolsMenu() = default;

QAction* TToolsMenu::AddItem(const char* name, const QString& caption)
{
    QAction* action = menu_->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

TAnalysisWindow* TToolsMenu::Window() const
{
    // Null before the first ShowView, and again once the window has been destroyed, because a
    // QPointer clears itself.
    return window_;
}

void TToolsMenu::Enable()
{
    menu_->menuAction()->setEnabled(true);
}

std::optional<TAnalysisSource> TToolsMenu::Source(bool needsHierarchy)
{
    // A remembered hierarchy serves every item, a remembered matrix only those that can do without
    // a hierarchy. With a matrix remembered, Source(true) therefore goes on to the dialog, while
    // Source(false) returns the matrix.
    if (last_ && (last_->IsHierarchy() || !needsHierarchy))
        return last_;
    const std::optional<QString> chosen =
        host_.ChooseMatrixFile(OpenDialogTitle(), host_.ProgramFolder() + QStringLiteral("Data"));
    // A source chosen here is returned but not stored in last_, so Source by itself does not
    // change what the next item works on.
    if (!chosen)
        return std::nullopt;
    if (!needsHierarchy)
        return TAnalysisSource{TAnalysisSource::TKind::Matrix, *chosen};
    // The dialog picks a file while a hierarchy is a folder, so the folder of the chosen file
    // becomes the source. The path is made absolute first, so that a bare file name has a parent
    // too.
    return TAnalysisSource{TAnalysisSource::TKind::Hierarchy, ParentOf(AbsolutePath(*chosen))};
}

void TToolsMenu::ShowView(TView view)
{
    guard_([this, view] {
        // The two sensitivity views need a hierarchy; the diagnosis and the methods take a single
        // matrix as well.
        const std::optional<TAnalysisSource> source =
            Source(view == TView::Sensitivity || view == TView::Dynamic);
        if (!source)
            return;
        // A window made before another decimal separator was chosen gives way to a new one.
        if (window_ && windowSeparator_ != host_.DecimalSeparator()) {
            window_->close();
            window_->deleteLater();
            // Cleared by hand: deleteLater leaves the object alive until control is back in the
            // event loop, so the QPointer would still be set and the test below would keep the old
            // window.
            window_ = nullptr;
        }
        if (!window_) {
            windowSeparator_ = host_.DecimalSeparator();
            window_ = new TAnalysisWindow(windowSeparator_, runDialog_, guard_, &parent_);
        }
        // Reached for a new and for an existing window alike, so choosing another item changes the
        // view of the window already open.
        window_->Open(*source, view);
    });
}

void TToolsMenu::ShowTree()
{
    guard_([this] {
        const std::optional<TAnalysisSource> source = Source(true);
        if (!source)
            return;
        // The tree window has a separator of its own to compare with, apart from ShowView's. After
        // a change from a comma to a point each window is replaced when its own item is next
        // chosen, not both at once.
        if (treeWindow_ && treeSeparator_ != host_.DecimalSeparator()) {
            treeWindow_->close();
            treeWindow_->deleteLater();
            treeWindow_ = nullptr;
        }
        if (!treeWindow_) {
            treeSeparator_ = host_.DecimalSeparator();
            treeWindow_ =
                new TTreeWindow(TNumberStyle(treeSeparator_), runDialog_, guard_, &parent_);
        }
        treeWindow_->Open(source->Path);
    });
}

void TToolsMenu::ShowGroup()
{
    // Asks for no source, so a cancelled open dialog cannot stand in the way of this window.
    guard_([this] {
        if (!groupWindow_)
            groupWindow_ = new TGroupWindow(TNumberStyle(host_.DecimalSeparator()), runDialog_,
                                            guard_, &parent_);
        groupWindow_->show();
        groupWindow_->raise();
    });
}

TTreeWindow* TToolsMenu::TreeWindow() const
{
    return treeWindow_;
}

void TToolsMenu::ExportJson()
{
    Export(true);
}

void TToolsMenu::ExportCsv()
{
    Export(false);
}

void TToolsMenu::Export(bool json)
{
    guard_([this, json] {
        const std::optional<TAnalysisSource> source = Source(false);
        if (!source)
            return;
        // The source is read before the save dialog, so that a broken file is told at once.
        const QByteArray text = ReadOffGuiThread(
            host_, [source = *source, json, style = TNumberStyle(host_.DecimalSeparator())] {
                // Runs on the worker thread and uses captured copies alone: the separator was read
                // from the host on the GUI thread, before the work started.
                return ExportText(source, json, style);
            });
        WriteExport(TSaveKind::Export,
                    json ? QStringLiteral("Экспорт JSON") : QStringLiteral("Экспорт CSV"),
                    json ? QStringLiteral("JSON (*.json)") : QStringLiteral("CSV (*.csv)"),
                    json ? QStringLiteral("json") : QStringLiteral("csv"), *source, text);
    });
}

void TToolsMenu::ExportReport()
{
    guard_([this] {
        // Either kind of source will do; IsHierarchy tells HtmlReportOf below which of the two the
        // path is.
        const std::optional<TAnalysisSource> source = Source(false);
        if (!source)
            return;
        // Made in full before the save dialog, as in Export, so an error in the source comes
        // before the user has picked a name.
        const QByteArray html =
            ReadOffGuiThread(host_, [source = *source, separator = host_.DecimalSeparator()] {
                return QByteArray::fromStdString(
                    HtmlReportOf(source.Path, source.IsHierarchy(), separator));
            });
        WriteExport(TSaveKind::Report, QStringLiteral("Отчёт"), QStringLiteral("HTML (*.html)"),
                    QStringLiteral("html"), *source, html);
    });
}

void TToolsMenu::WriteExport(TSaveKind kind, const QString& title, const QString& filter,
                             const QString& suffix, const TAnalysisSource& source,
                             const QByteArray& bytes)
{
    exportDialog_->setWindowTitle(title);
    exportDialog_->setNameFilter(filter);
    exportDialog_->setDefaultSuffix(suffix);
    // The proposed name is the source's stem with the suffix: stem "costs" and suffix "json" give
    // "costs.json". The default suffix above covers a name typed without one.
    PresetDialog(*exportDialog_, ProposedFolder(kind),
                 SourceStem(source.Path, source.IsHierarchy()) + QLatin1Char('.') + suffix);
    const std::optional<QString> target = runDialog_(*exportDialog_);
    if (!target)
        return;
    // Saving comes first: if it throws, the guard takes over, and neither is the folder remembered
    // nor the success told.
    SaveBytes(*target, bytes);
    RememberSaved(kind, *target);
    TellWritten(parent_, *target);
}

void TToolsMenu::Remember(const TAnalysisSource& source)
{
    // Sets what Source offers the items from now on; the call below feeds the list that FillRecent
    // reads.
    last_ = source;
    RememberSource(source.Path, source.IsHierarchy());
}

void TToolsMenu::FillRecent()
{
    // Also deletes the actions of the previous opening, which belong to this menu, together with
    // their connections.
    recent_->clear();
    const QStringList sources = RecentSources();
    for (int k = 0; k < sources.size(); ++k) {
        const QString& entry = sources[k];
        // In the recent list a trailing slash marks a hierarchy folder; an entry without one is a
        // matrix file.
        const bool hierarchy = entry.endsWith(QLatin1Char('/'));
        // The ampersand makes the number a shortcut key: the first entry reads "&1 …". The prefix
        // and the path go in through one two-argument arg, so a "%3" inside the path is not taken
        // for a placeholder.
        QAction* action = recent_->addAction(
            QStringLiteral("&%1 %2%3")
                .arg(k + 1)
                .arg(hierarchy ? QStringLiteral("Иерархия ") : QString(), DisplayPath(entry)));
        action->setObjectName(QStringLiteral("RecentSource%1").arg(k + 1));
        // entry is a reference into the local list, but the capture copies the string, so the
        // action may fire long after this method has returned.
        connect(action, &QAction::triggered, this, [this, entry, hierarchy] {
            // The chosen source is the Tools items' from now on, as a command's would be.
            last_ = TAnalysisSource{hierarchy ? TAnalysisSource::TKind::Hierarchy
                                              : TAnalysisSource::TKind::Matrix,
                                    entry};
            ShowView(TView::Diagnosis);
        });
    }
    // A disabled line tells that the list is empty, instead of a submenu with nothing in it.
    if (sources.isEmpty())
        recent_->addAction(QStringLiteral("(пусто)"))->setEnabled(false);
}

} // namespace kelm
