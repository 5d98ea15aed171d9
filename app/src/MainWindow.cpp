// SPDX-License-Identifier: MIT
#include "kelm/app/MainWindow.h"
#include "kelm/app/AboutBox.h"
#include "kelm/app/OuterSize.h"
#include "kelm/app/Pictures.h"
#include "kelm/data/NativePath.h"
#include "kelm/model/NumberFormat.h"
#include "kelm/reports/Commands.h"

#include "AnalysisSource.h"
#include "EditorItems.h"
#include "FileDialogs.h"
#include "MenuStyle.h"
#include "ResultsPane.h"
#include "SeparatorChoice.h"
#include "ToolsMenu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QToolButton>

namespace kelm
{

QString ApplicationTitle()
{
    return QStringLiteral("KELM.matrix");
}

namespace
{

/// The folder Save proposes: the Results folder beside the program, or, where that is
/// missing or may not be written (a system-wide install), the user's documents folder.
QString ResultsFolder(const QString& programFolder)
{
    const QFileInfo results(programFolder + QStringLiteral("Results"));
    if (results.isDir() && results.isWritable())
        return QDir::toNativeSeparators(results.filePath());
    return QDir::toNativeSeparators(DocumentsFolder());
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("KELM.AHP - Метод анализа иерархий"));
    setWindowIcon(ProgramIcon());
    // The application title names the program where the desktop lists its windows.
    setWindowIconText(ApplicationTitle());

    meResults = new TResultsPane(this);
    meResults->setObjectName(QStringLiteral("meResults"));
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(15);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    meResults->setFont(font);
    meResults->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    meResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    meResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(meResults);

    OpenDialog = new TFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setNameFilter(QStringLiteral("CRY Files (*.cry)"));
    OpenDialog->setSizeGripEnabled(true);
    TidyFileDialog(*OpenDialog, true);

    SaveDialog = new TFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    SaveDialog->setNameFilter(QStringLiteral("RTF-файлы (*.rtf)"));
    SaveDialog->setDefaultSuffix(QString());
    SaveDialog->setSizeGripEnabled(true);
    TidyFileDialog(*SaveDialog, false);

    CreateMenus();
    CreateWindowMenu();

    // 693 x 658 is the window's size with its frame when not maximized, centred.
    KeepOuterSize(*this, QSize(693, 658));

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setStyle(TMenuStyle::Instance());

    const auto addMenu = [&](const char* name, const QString& caption, const QIcon& picture) {
        auto* menu = new QMenu(caption, bar);
        menu->setObjectName(QLatin1String(name));
        menu->setIcon(picture);
        menu->setStyle(TMenuStyle::Instance());
        bar->addMenu(menu);
        return menu;
    };
    const auto addItem = [&](QMenu* menu, const char* name, const QString& caption,
                             const QIcon& picture, void (TForm1::*handler)()) {
        QAction* action = menu->addAction(picture, caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
    };

    mmOpen = addMenu("mmOpen", QStringLiteral("Matrix"), MatrixPicture());
    addItem(mmOpen, "mmSummary", QStringLiteral("Summary"), SummaryPicture(),
            &TForm1::mmSummaryClick);
    addItem(mmOpen, "mmDetailed", QStringLiteral("Detailed"), DetailedPicture(),
            &TForm1::mmDetailedClick);

    mmGroup = addMenu("mmGroup", QStringLiteral("Hierarchy"), HierarchyPicture());
    addItem(mmGroup, "mmOpenAnalysisShot", QStringLiteral("Summary"), SummaryPicture(),
            &TForm1::mmOpenAnalysisShotClick);
    addItem(mmGroup, "OpenAnalysis1", QStringLiteral("Detailed"), DetailedPicture(),
            &TForm1::OpenAnalysis1Click);

    mmSave = bar->addAction(SavePicture(), QStringLiteral("Save"));
    mmSave->setObjectName(QStringLiteral("mmSave"));
    mmSave->setEnabled(false);
    connect(mmSave, &QAction::triggered, this, &TForm1::mmSaveClick);

    tools_ = new TToolsMenu(
        *this, *bar, *this, [this](QFileDialog& dialog) { return ExecDialog(dialog); },
        [this](const std::function<void()>& item) { RunGuarded(item); });
    tools_->Menu()->setStyle(TMenuStyle::Instance());
    editors_ = new TEditorItems(*this, *tools_->Menu());
    separator_ = new TSeparatorChoice(*tools_->Menu());
}

QMenu* TForm1::ToolsMenu() const
{
    return tools_->Menu();
}

void TForm1::CreateWindowMenu()
{
    // X11 and Wayland give a program no per-window system menu to extend, so the window has
    // its own: a button with the program's picture at the left end of the menu bar.
    auto* button = new QToolButton(menuBar());
    button->setObjectName(QStringLiteral("WindowMenuButton"));
    button->setIcon(ProgramIcon());
    button->setIconSize(QSize(TMenuStyle::PictureSize, TMenuStyle::PictureSize));
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    button->setToolTip(QStringLiteral("Меню окна"));
    button->setAccessibleName(QStringLiteral("Меню окна"));

    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("WindowMenu"));
    const auto addEntry = [&](const char* name, const QString& caption, int commandId) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setData(commandId);
        connect(action, &QAction::triggered, this, [this, commandId] { WMSysCommand(commandId); });
        return action;
    };
    QAction* restore = addEntry("WindowRestore", QStringLiteral("Восстановить"), ScRestore);
    QAction* minimize = addEntry("WindowMinimize", QStringLiteral("Свернуть"), ScMinimize);
    QAction* maximize = addEntry("WindowMaximize", QStringLiteral("Развернуть"), ScMaximize);
    addEntry("WindowClose", QStringLiteral("Закрыть"), ScClose);
    menu->addSeparator();
    addEntry("AboutEntry", QStringLiteral("О программе"), AboutCommandId);
    connect(menu, &QMenu::aboutToShow, this, [this, restore, minimize, maximize] {
        const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
        restore->setEnabled(!normal);
        minimize->setEnabled(!(windowState() & Qt::WindowMinimized));
        maximize->setEnabled(!(windowState() & Qt::WindowMaximized));
    });
    button->setMenu(menu);
    menuBar()->setCornerWidget(button, Qt::TopLeftCorner);
    // Alt+Space opens it, as it opens the system menu of a window where there is one.
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    shortcut->setObjectName(QStringLiteral("WindowMenuShortcut"));
    connect(shortcut, &QShortcut::activated, button, &QToolButton::showMenu);
    // F10 opens the menu bar at its first menu that can be used, the window menu while the
    // others wait for the About box.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(QStringLiteral("MenuBarShortcut"));
    connect(f10, &QShortcut::activated, this, [this, button] {
        for (QAction* action : menuBar()->actions())
            if (action->menu() && action->isEnabled() && action->isVisible()) {
                menuBar()->setActiveAction(action);
                return;
            }
        button->showMenu();
    });
}

void TForm1::FormCreate()
{
    state_.HierarchyFiles.clear();
    mmOpen->menuAction()->setEnabled(false);
    mmGroup->menuAction()->setEnabled(false);
    // The empty pane says how to begin; a placeholder is no part of the pane's text.
    meResults->setPlaceholderText(QStringLiteral(
        "Меню Matrix и Hierarchy станут доступны, когда вы выберете «О программе» в меню окна "
        "(кнопка слева в строке меню, Alt+Пробел) и нажмёте OK."));
}

void TForm1::FormClose()
{
    state_.HierarchyFiles.clear();
    // Closing the main window ends the program; the About box goes with it.
    if (aboutBox_)
        aboutBox_->hide();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // An editor with unsaved changes may keep the program open.
    if (!editors_->CloseAll()) {
        event->ignore();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

void TForm1::SetAboutBox(TAboutBox* box)
{
    if (aboutBox_)
        disconnect(aboutBox_, nullptr, this, nullptr);
    aboutBox_ = box;
    if (box)
        connect(box, &TAboutBox::Confirmed, this, &TForm1::EnableAnalysisMenus);
}

void TForm1::EnableAnalysisMenus()
{
    mmOpen->menuAction()->setEnabled(true);
    mmGroup->menuAction()->setEnabled(true);
    tools_->Enable();
    meResults->setPlaceholderText(QStringLiteral(
        "Выберите Summary или Detailed в меню Matrix (одна матрица) или Hierarchy (папка "
        "иерархии)."));
}

void TForm1::WMSysCommand(int commandId)
{
    if (commandId == AboutCommandId && aboutBox_)
        aboutBox_->ShowBox();
    switch (commandId) {
    case ScRestore:
        showNormal();
        break;
    case ScMinimize:
        showMinimized();
        break;
    case ScMaximize:
        showMaximized();
        break;
    case ScClose:
        close();
        break;
    default:
        break;
    }
}

void TForm1::mmSummaryClick()
{
    state_.DetailedReport = false;
    RunAnalysis(false, std::nullopt);
}

void TForm1::mmDetailedClick()
{
    state_.DetailedReport = true;
    RunAnalysis(false, std::nullopt);
}

void TForm1::mmOpenAnalysisShotClick()
{
    state_.DetailedReport = false;
    RunAnalysis(true, std::nullopt);
}

void TForm1::OpenAnalysis1Click()
{
    state_.DetailedReport = true;
    RunAnalysis(true, std::nullopt);
}

void TForm1::mmSaveClick()
{
    RunGuarded([this] {
        state_.BaseFolder = ProgramFolder();
        SaveDialog->setWindowTitle(QStringLiteral("Запись результатов анализа в rtf.файл"));
        const QString proposed = ResultsFolder(state_.BaseFolder) + QDir::separator() +
                                 state_.ResultName + QStringLiteral(" AHP.rtf");
        SaveDialog->setDirectory(QFileInfo(proposed).absolutePath());
        SaveDialog->selectFile(QDir::fromNativeSeparators(proposed));
        const std::optional<QString> chosen = ExecDialog(*SaveDialog);
        if (!chosen)
            return;
        SaveResults(*chosen, PaneLines());
    });
}

bool TForm1::RunGuarded(const std::function<void()>& command)
{
    // The command's busy cursor and update bracket are guards: they have unwound by the
    // time its error comes back, so the box shows with the normal cursor over a live pane.
    QString reason;
    QChar fieldSeparator;
    if (const std::optional<QString> message = RunCommand(command, &reason, &fieldSeparator)) {
        meResults->Flush();
        ShowErrorBox(*message, fieldSeparator.isNull() ? reason : SeparatorHint(fieldSeparator));
        return false;
    }
    return true;
}

void TForm1::RunAnalysis(bool hierarchy, const std::optional<QString>& given)
{
    std::optional<QString> chosen;
    const bool ran = RunGuarded([&] {
        // The command's steps before its dialog come first (a wrong key is told before the
        // file is asked for); the command then gets the dialog's answer as its input.
        const QString initialFolder = BeginOpenCommand(state_, ProgramFolder());
        chosen = given ? given : ChooseMatrixFile(OpenDialogTitle(), initialFolder);
        if (hierarchy)
            mmGroupClick(state_, *this, chosen, Style());
        else
            mmOpenClick(state_, *this, chosen, Style());
    });
    if (!ran)
        return;
    // A cancelled Matrix command leaves the pane as it was, and so what the items act on; a
    // cancelled Hierarchy command analyses its previous files again.
    if (!hierarchy) {
        if (chosen)
            tools_->Remember({TAnalysisSource::TKind::Matrix, *chosen});
    } else if (!state_.HierarchyFiles.isEmpty()) {
        const QString folder = ParentOf(AbsolutePath(state_.HierarchyFiles.constFirst()));
        tools_->Remember({TAnalysisSource::TKind::Hierarchy, folder});
    }
}

void TForm1::ShowErrorBox(const QString& message, const QString& reason)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), message, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    // The system's reason for a file error, or the separator a file's fields use, beside the
    // message.
    box.setInformativeText(reason);
    box.exec();
}

std::optional<QString> TForm1::ExecDialog(QFileDialog& dialog)
{
    if (DialogAnswer)
        return DialogAnswer(dialog);
    return RunFileDialog(dialog);
}

std::optional<QString> TForm1::ChooseMatrixFile(const QString& title, const QString& initialFolder)
{
    OpenDialog->setWindowTitle(title);
    OpenDialog->setDirectory(initialFolder);
    OpenDialog->selectFile(QString());
    if (auto* edit = OpenDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->clear();
    return ExecDialog(*OpenDialog);
}

void TForm1::AnalyseMatrixFile(const QString& path, bool detailed)
{
    state_.DetailedReport = detailed;
    RunAnalysis(false, QDir::toNativeSeparators(path));
}

void TForm1::AnalyseHierarchyFolder(const QString& folder, bool detailed)
{
    // The command takes the folder of the chosen file; a path that ends in a separator
    // names the folder itself.
    QString chosen = QDir::toNativeSeparators(folder);
    if (!chosen.endsWith(QDir::separator()))
        chosen += QDir::separator();
    state_.DetailedReport = detailed;
    RunAnalysis(true, chosen);
}

QString TForm1::ProgramFolder() const
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
}

QChar TForm1::DecimalSeparator() const
{
    return separator_ ? separator_->Separator() : UserDecimalSeparator();
}

TNumberStyle TForm1::Style() const
{
    return TNumberStyle(DecimalSeparator());
}

void TForm1::SetBusy(bool busy)
{
    if (busy) {
        ++busyDepth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        --busyDepth_;
        QApplication::restoreOverrideCursor();
    }
}

void TForm1::SetCaption(const QString& caption)
{
    // The command has put the file's name in the caption as shown, not its odd bytes.
    setWindowTitle(caption);
}

void TForm1::EnableSave()
{
    mmSave->setEnabled(true);
}

void TForm1::ClearPane()
{
    meResults->Clear();
}

void TForm1::AppendLine(const QString& line)
{
    meResults->Append(line);
}

void TForm1::BeginUpdate()
{
    meResults->BeginUpdate();
}

void TForm1::EndUpdate()
{
    meResults->EndUpdate();
}

QStringList TForm1::PaneLines() const
{
    return meResults->Lines();
}

} // namespace kelm
