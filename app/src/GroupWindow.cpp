// SPDX-License-Identifier: MIT
#include "GroupWindow.h"
#include "CopyableTableView.h"
#include "FileDialogs.h"
#include "GroupedBarChart.h"

#include "kelm/data/NativePath.h"
#include "kelm/insight/GroupWriters.h"
#include "kelm/reports/Commands.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

namespace kelm
{

// Collects the members of a group with their weights, computes the group's result in the
// background and shows it in tables, a chart and a line on consensus. Compute checks the inputs
// and hands copies of them to a background task, which fills a TComputed with either a result or
// an error text; Show then keeps that as shown_ and fills the widgets from it. InputsChanged sets
// stale_ when the members or options change, and Compute clears it before starting, so a change
// made during a run is still noticed when its outcome is shown. Exports read shown_ and are
// enabled only while it is current and free of errors.
struct TGroupWindow::TComputed {
    TGroupResult Result;
    std::optional<QString> Error;
};

namespace
{

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Paths and results are read-only; the weight cells of the members are made without this
    // function and stay editable.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QTableWidget* Table(const QStringList& headers, QWidget* parent)
{
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    CopySelectionOnCtrlC(*table);
    return table;
}

/// What the status says while the result shown is not of the members and options shown.
QString StaleNote()
{
    return QStringLiteral(
        "Участники или параметры изменились: показан прежний результат; нажмите «Рассчитать».");
}

} // namespace

// The base takes runDialog and guard by move before saver_ is built, so saver_ must get them back
// through DialogRunner() and Guard(): the parameters are already emptied.
TGroupWindow::TGroupWindow(const TNumberStyle& style, TToolsMenu::TDialogRunner runDialog,
                           TToolsMenu::TGuard guard, QWidget* parent)
    : TToolWindow("GroupWindow", QStringLiteral("Групповое решение"), style, std::move(runDialog),
                  std::move(guard), parent),
      saver_{DialogRunner(), Guard(), [] { return QStringLiteral("Group"); }}
{
    auto* layout = new QVBoxLayout(this);

    members_ = Table({QStringLiteral("Участник"), QStringLiteral("Вес")}, this);
    members_->setObjectName(QStringLiteral("GroupMembers"));
    members_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* memberButtons = new QHBoxLayout;
    auto* addFiles = new QPushButton(QStringLiteral("Добавить &файлы…"), this);
    addFiles->setObjectName(QStringLiteral("GroupAddFiles"));
    auto* addFolder = new QPushButton(QStringLiteral("Добавить &папку…"), this);
    auto* remove = new QPushButton(QStringLiteral("&Убрать"), this);
    memberButtons->addWidget(addFiles);
    memberButtons->addWidget(addFolder);
    memberButtons->addWidget(remove);
    memberButtons->addStretch();

    auto* options = new QHBoxLayout;
    scheme_ = new QComboBox(this);
    scheme_->setObjectName(QStringLiteral("GroupScheme"));
    // These texts are keys as well as captions: Compute passes the current one to AggregationsOf
    // as it stands, so a translated or reworded item would no longer be recognised. The same holds
    // for the methods below.
    for (const char* name : {"aij", "aip-geometric", "aip-arithmetic", "node-aip-geometric",
                             "node-aip-arithmetic", "all"})
        scheme_->addItem(QString::fromLatin1(name));
    missing_ = new QComboBox(this);
    for (const char* name : {"llsm", "harker", "optimal"})
        missing_->addItem(QString::fromLatin1(name));
    cut_ = new QCheckBox(QStringLiteral("&Исключать CR выше"), this);
    maxCr_ = new QDoubleSpinBox(this);
    maxCr_->setRange(0, 10);
    maxCr_->setDecimals(3);
    maxCr_->setSingleStep(0.01);
    maxCr_->setValue(0.1);
    maxCr_->setLocale(QLocale::c());
    compute_ = new QPushButton(QStringLiteral("&Рассчитать"), this);
    compute_->setObjectName(QStringLiteral("GroupCompute"));
    options->addWidget(new QLabel(QStringLiteral("Агрегирование:"), this));
    options->addWidget(scheme_);
    options->addWidget(new QLabel(QStringLiteral("Пропуски:"), this));
    options->addWidget(missing_);
    options->addWidget(cut_);
    options->addWidget(maxCr_);
    options->addStretch();
    options->addWidget(compute_);

    consensus_ = new QLabel(this);
    consensus_->setObjectName(QStringLiteral("GroupConsensus"));
    consensus_->setWordWrap(true);

    individual_ = Table({QStringLiteral("Участник"), QStringLiteral("Вес"), QStringLiteral("λmax"),
                         QStringLiteral("CR"), QStringLiteral("GCOMPI"),
                         QStringLiteral("Совместимость"), QStringLiteral("Исключён")},
                        this);
    individual_->setObjectName(QStringLiteral("GroupIndividual"));
    group_ = Table({QStringLiteral("Объект")}, this);
    group_->setObjectName(QStringLiteral("GroupResult"));
    // The chart with its picture's button under it ("&Рассчитать" has the usual mnemonic).
    auto* chartPart = new QWidget(this);
    auto* chartLayout = new QVBoxLayout(chartPart);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chart_ = new TGroupedBarChart(style.Separator, chartPart);
    chart_->setObjectName(QStringLiteral("GroupChart"));
    chartLayout->addWidget(chart_, 1);
    chartLayout->addWidget(
        AddResultButton(SavePictureButton(
            *chart_, saver_, [this] { return chart_->chart()->title(); },
            QStringLiteral("участники и группа"), QStringLiteral("Со&хранить рисунок…"))),
        0, Qt::AlignRight);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(individual_);
    auto* lower = new QSplitter(Qt::Horizontal, splitter);
    lower->addWidget(group_);
    lower->addWidget(chartPart);
    splitter->addWidget(lower);
    // The chart gets the room beside the few columns of the group's result, and the lower
    // part the more height (sizes given before showing are proportions).
    lower->setStretchFactor(1, 1);
    lower->setSizes({300, 600});
    splitter->setSizes({200, 300});

    layout->addWidget(members_, 1);
    layout->addLayout(memberButtons);
    layout->addLayout(options);
    AddStatusRow(*layout, "GroupStatus", "GroupCancel");
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("GroupProgress"));
    progress_->setTextVisible(false);
    progress_->hide();
    layout->addWidget(progress_);
    layout->addWidget(consensus_);
    layout->addWidget(splitter, 3);
    AddExportRow(*layout, "Group");
    FitSize(QSize(1000, 640));

    // The signals are connected after the widgets are filled, so the default choices set above do
    // not count as changed inputs.
    connect(addFiles, &QPushButton::clicked, this, [this] { AddMembers(false); });
    connect(addFolder, &QPushButton::clicked, this, [this] { AddMembers(true); });
    connect(remove, &QPushButton::clicked, this, [this] {
        // From the last row up, because removing a row shifts those below it; going down, the row
        // after each removed one would be skipped.
        for (int row = members_->rowCount() - 1; row >= 0; --row)
            if (members_->item(row, 0) && members_->item(row, 0)->isSelected())
                members_->removeRow(row);
    });
    connect(compute_, &QPushButton::clicked, this, &TGroupWindow::Compute);
    connect(members_, &QTableWidget::itemChanged, this, &TGroupWindow::InputsChanged);
    // Adding or removing a row changes the group without an itemChanged signal for it, so the
    // model's own signals are needed as well.
    connect(members_->model(), &QAbstractItemModel::rowsInserted, this,
            &TGroupWindow::InputsChanged);
    connect(members_->model(), &QAbstractItemModel::rowsRemoved, this,
            &TGroupWindow::InputsChanged);
    connect(scheme_, &QComboBox::currentIndexChanged, this, &TGroupWindow::InputsChanged);
    connect(missing_, &QComboBox::currentIndexChanged, this, &TGroupWindow::InputsChanged);
    connect(cut_, &QCheckBox::toggled, this, &TGroupWindow::InputsChanged);
    // The threshold has no effect while the box is unticked, so changing it then leaves the result
    // current; ticking the box is reported by its own signal.
    connect(maxCr_, &QDoubleSpinBox::valueChanged, this, [this] {
        if (cut_->isChecked())
            InputsChanged();
    });
    auto* progressTimer = new QTimer(this);
    progressTimer->setInterval(200);
    // The bar is polled five times a second: the computation only counts in an atomic and never
    // touches a widget. Before the first computation there is no counter, and 0 is shown.
    connect(progressTimer, &QTimer::timeout, this,
            [this] { progress_->setValue(int(done_ ? done_->load() : 0)); });
    connect(this, &TToolWindow::Started, progressTimer, [this, progressTimer] {
        progress_->setValue(0);
        progress_->show();
        progressTimer->start();
    });
    // Gives back the button that Compute disabled.
    connect(this, &TToolWindow::Settled, compute_, [this, progressTimer] {
        progressTimer->stop();
        progress_->hide();
        compute_->setEnabled(true);
    });
}

TGroupWindow::~TGroupWindow() = default;

const TGroupResult* TGroupWindow::Result() const
{
    // Null before the first computation and after one that failed. A stale result is still
    // returned, so callers that need a current one must look at stale_ too.
    return shown_ && !shown_->Error ? &shown_->Result : nullptr;
}

void TGroupWindow::SetMembers(const QStringList& paths)
{
    members_->setRowCount(0);
    for (const QString& path : paths) {
        const int row = members_->rowCount();
        members_->insertRow(row);
        members_->setItem(row, 0, Cell(path));
        // Each member starts with weight 1, as an editable item. Filling the table emits the
        // change signals, so this also marks the shown result as stale.
        members_->setItem(row, 1, new QTableWidgetItem(QStringLiteral("1")));
    }
}

void TGroupWindow::InputsChanged()
{
    stale_ = true;
    EnableExports(false);
    // While a computation runs its status stays; its outcome is marked when shown.
    if (Result() && !IsBusy())
        Status()->setText(StaleNote());
}

void TGroupWindow::AddMembers(bool folder)
{
    QFileDialog dialog(this, folder ? QStringLiteral("Папка участника")
                                    : QStringLiteral("Файлы участников"));
    dialog.setObjectName(QStringLiteral("GroupMemberDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(folder ? QFileDialog::Directory : QFileDialog::ExistingFiles);
    const std::optional<QString> first = DialogRunner()(dialog);
    if (!first)
        return;
    // Several files when the dialog gave them; the one answer otherwise.
    QStringList chosen = dialog.selectedFiles();
    if (!chosen.contains(*first))
        chosen = {*first};
    QStringList paths;
    // Paths and weights are read first, because SetMembers empties the table and sets each weight
    // to 1. With weights 2 and 3 and one new file, the rows end up as 2, 3 and 1. A path chosen
    // twice gets two rows.
    for (int row = 0; row < members_->rowCount(); ++row)
        paths << members_->item(row, 0)->text();
    QStringList weights;
    for (int row = 0; row < members_->rowCount(); ++row)
        weights << members_->item(row, 1)->text();
    SetMembers(paths + chosen);
    for (int row = 0; row < weights.size(); ++row)
        members_->item(row, 1)->setText(weights[row]);
}

void TGroupWindow::Compute()
{
    QStringList paths;
    std::vector<long double> weights;
    for (int row = 0; row < members_->rowCount(); ++row) {
        paths << members_->item(row, 0)->text();
        QString text =
            members_->item(row, 1) ? members_->item(row, 1)->text().trimmed() : QStringLiteral("1");
        text.replace(Style().Separator, QLatin1Char('.'));
        bool ok = false;
        const double w = text.toDouble(&ok);
        // Zero is allowed. The first bad row ends the attempt before anything is started or
        // cleared, and the message counts rows from 1.
        if (!ok || w < 0) {
            Status()->setText(
                QStringLiteral("Вес участника %1 должен быть неотрицательным числом").arg(row + 1));
            return;
        }
        weights.push_back(w);
    }
    if (paths.isEmpty()) {
        Status()->setText(QStringLiteral("Добавьте участников: файлы матриц или папки иерархий"));
        return;
    }
    TGroupOptions options;
    options.Weights = weights;
    // The first member alone decides whether the group is taken as hierarchies or as matrix files.
    const bool trees = KindOf(paths.front()) == PathKind::Folder;
    options.Schemes = *AggregationsOf(scheme_->currentText(), trees);
    options.Missing = *MissingMethodOf(missing_->currentText().toStdString());
    // Without the tick MaxCr keeps the default it has in TGroupOptions.
    if (cut_->isChecked())
        options.MaxCr = maxCr_->value();
    compute_->setEnabled(false);
    // Cleared before the task starts: from here on a change of the inputs sets it again, and Show
    // then knows that the outcome belongs to older inputs.
    stale_ = false;
    // Each computation counts its own steps: one stopped and left running to its end cannot
    // move the bar of the next.
    done_ = std::make_shared<std::atomic<long long>>(0);
    // A progress bar counts in int, so a larger number of steps is cut to INT_MAX.
    progress_->setRange(0, int(std::min<long long>(GroupSteps(paths.size()), INT_MAX)));
    // The task works on its own copies of the paths, style and options, so the user may edit the
    // tables meanwhile. Its copy of the shared counter keeps that alive even when a later
    // computation has replaced done_.
    RunInBackground([this, paths, style = Style(), options,
                     done = done_](const std::atomic<bool>& cancelled) mutable -> TShow {
        // The pointers are set on the task's own copy of the options, which is why the lambda is
        // mutable; the flag to watch is known only here.
        options.Cancel = &cancelled;
        options.Done = done.get();
        // Shared, so that the returned function can carry the outcome on after this one has ended
        // without copying it.
        auto computed = std::make_shared<TComputed>();
        // A failure comes back as a text and not as an exception; Show then never reads Result.
        computed->Error =
            RunExplainedCommand([&] { computed->Result = LoadGroup(paths, style, options); });
        // The widgets are touched only in this returned function, not in the work above.
        return [this, computed] { Show(*computed); };
    });
    show();
    raise();
}

void TGroupWindow::Show(const TComputed& computed)
{
    // Stored first, since Result() and the exports read shown_. This copy outlives the task's own.
    shown_ = std::make_shared<const TComputed>(computed);
    EnableExports(!computed.Error && !stale_);
    // An error empties every part, so that no figures of an earlier computation stay beside the
    // message.
    if (computed.Error) {
        Status()->setText(*computed.Error);
        consensus_->clear();
        individual_->setRowCount(0);
        group_->setRowCount(0);
        chart_->SetData(QString(), {}, {});
        return;
    }
    const TGroupResult& g = computed.Result;
    const auto number = [this](long double v) { return Style().Fixed(v, 0, 4); };
    int excluded = 0;
    // Excluded counts as 0 or 1 in the sum. The number of members shown includes the excluded
    // ones: three members with one excluded read as 3 and 1.
    for (const TMemberResult& m : g.Members)
        excluded += m.Excluded;
    Status()->setText(QStringLiteral("%1 — участников %2, исключено %3")
                          .arg(g.Goal)
                          .arg(g.Members.size())
                          .arg(excluded));
    QString consensus =
        QStringLiteral("Согласие участников: S* = %1 (%2), S = %3")
            .arg(number(g.SStar), QString::fromUtf8(ConsensusWords(g.SStar, false)), number(g.S));
    if (g.ObjectsSStar)
        consensus += QStringLiteral("; в оценке объектов S* = %1 (%2)")
                         .arg(number(*g.ObjectsSStar),
                              QString::fromUtf8(ConsensusWords(*g.ObjectsSStar, false)));
    // A negative index means that no member is named as the furthest.
    if (g.Furthest >= 0)
        consensus += QStringLiteral(". Дальше всех от группы: ") +
                     DisplayPath(g.Members[std::size_t(g.Furthest)].Path);
    consensus_->setText(consensus);

    individual_->setRowCount(int(g.Members.size()));
    for (int k = 0; k < int(g.Members.size()); ++k) {
        const TMemberResult& m = g.Members[std::size_t(k)];
        // The first node stands for the whole member in the λmax column, while the CR column shows
        // the member's WorstCr. A member therefore needs at least one node; values that are absent
        // show as a dash.
        const TNodeAnalysis& root = m.Nodes.front().Own;
        individual_->setItem(k, 0, Cell(DisplayPath(m.Path)));
        individual_->setItem(k, 1, Cell(number(m.Weight)));
        individual_->setItem(k, 2, Cell(number(root.Analysis.LambdaMax)));
        individual_->setItem(
            k, 3,
            Cell(m.WorstCr
                     ? (root.Approximate() ? QStringLiteral("≈") : QString()) + number(*m.WorstCr)
                     : QStringLiteral("-")));
        individual_->setItem(k, 4, Cell(m.Gcompi ? number(*m.Gcompi) : QStringLiteral("-")));
        individual_->setItem(k, 5, Cell(number(m.Compatibility)));
        individual_->setItem(k, 6, Cell(m.Excluded ? m.Reason : QString()));
    }

    QStringList headers{QStringLiteral("Объект")};
    for (const TSchemeResult& s : g.Schemes)
        headers << QString::fromLatin1(AggregationName(s.Scheme));
    // The columns must be there before the labels are set, because labels beyond the column count
    // are ignored. Their number follows the schemes computed, so it can change from one run to the
    // next.
    group_->setColumnCount(int(headers.size()));
    group_->setHorizontalHeaderLabels(headers);
    group_->setRowCount(int(g.Objects.size()));
    for (int i = 0; i < int(g.Objects.size()); ++i) {
        group_->setItem(i, 0, Cell(g.Objects[i]));
        // Column 0 holds the object's name, so scheme s goes to column s + 1. Each Overall is read
        // by the object's index and must be in the order of g.Objects.
        for (int s = 0; s < int(g.Schemes.size()); ++s)
            group_->setItem(i, s + 1,
                            Cell(number(g.Schemes[std::size_t(s)].Overall[std::size_t(i)])));
    }

    std::vector<TGroupedBarChart::TBarSet> sets;
    for (const TMemberResult& m : g.Members)
        sets.emplace_back(QFileInfo(m.Path).fileName(), m.Overall);
    // The group's bars come last and show the first scheme only, even when the table lists
    // several. Excluded members keep their bars.
    sets.emplace_back(QStringLiteral("Группа (%1)")
                          .arg(QString::fromLatin1(AggregationName(g.Schemes.front().Scheme))),
                      g.Schemes.front().Overall);
    chart_->SetData(QStringLiteral("Приоритеты участников и группы"), g.Objects, sets);
    // Done last, so that the note replaces the summary written to the status above, for instance
    // when a weight was edited during the run.
    if (stale_)
        Status()->setText(StaleNote());
}

std::optional<TToolWindow::TExportText> TGroupWindow::ExportText(bool json) const
{
    // This tests only that there is a result, not that it is current; stale ones are held back by
    // EnableExports.
    const TGroupResult* result = Result();
    if (!result)
        return std::nullopt;
    return TExportText{QStringLiteral("Group"),
                       json ? GroupJson(*result) + "\n" : GroupCsv(*result)};
}

} // namespace kelm
