// SPDX-License-Identifier: MIT
// Matrix > Detailed of an order-820 matrix, the largest a matrix file holds: from the click
// to the painted pane within a bound, the decomposition aside (a stand-in gives the exact one
// of the consistent matrix used). The pane's joiners once doubled this time.
#include "Bounded.h"
#include "TestFiles.h"
#include "UiFixture.h"
#include "kelm/app/MainWindow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int Order = 820;

/// Weights 8, 4, 2 and 1 in turn, the last one 1: every judgement w_i / w_j is on Saaty's
/// scale, half of them below 1 as in the table of a real matrix, and those of the last
/// column are whole.
double Weight(int i)
{
    return double(1 << ((Order - 1 - i) % 4));
}

QString ConsistentMatrixText()
{
    QStringList lines{QString::number(Order)};
    for (int i = 0; i < Order; ++i) {
        QString row;
        row.reserve(Order * 7);
        // Fields of five characters, as the program writes them, but the last: a line holds
        // 4096 characters, which leave one for it, a whole judgement.
        for (int j = 0; j + 1 < Order; ++j)
            row += QStringLiteral("%1").arg(j < i ? 0.0 : Weight(i) / Weight(j), 5);
        row += QString::number(Weight(i) / Weight(Order - 1));
        lines += row;
    }
    lines += QStringLiteral("Цель");
    for (int k = 1; k <= Order; ++k)
        lines += QStringLiteral("Объект %1").arg(k);
    return kelm::test::Lines(lines);
}

/// The decomposition of that matrix: n once, 0 otherwise, the weights as the principal
/// vector (its largest component 1) and unit vectors for the rest.
bool ConsistentDecomposition(const kelm::TReal2DArray&, int n, kelm::TReal1DArray& wr,
                             kelm::TReal1DArray& wi, kelm::TReal2DArray&, kelm::TReal2DArray& vr)
{
    wr.assign(size_t(n), 0.0);
    wi.assign(size_t(n), 0.0);
    wr[0] = n;
    vr.assign(size_t(n), kelm::TReal1DArray(size_t(n), 0.0));
    for (int i = 0; i < n; ++i) {
        vr[size_t(i)][0] = Weight(i) / 8;
        if (i > 0)
            vr[size_t(i)][size_t(i)] = 1;
    }
    return true;
}

} // namespace

class TestPaneTiming : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<kelm::TForm1> form;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;

private slots:
    void init() { kelm::test::OpenMainWindow(form); }
    void cleanup() { kelm::test::CloseMainWindow(guard, form); }

    void detailedReportOfTheLargestOrder()
    {
        const QString file =
            kelm::test::WriteMatrixFile(dir.filePath("order820.cry"), ConsistentMatrixText());
        form->DialogAnswer = [file](QFileDialog&) -> std::optional<QString> { return file; };
        form->State().Solver = ConsistentDecomposition;
        QAction* detailed = kelm::test::MenuAction(form.get(), "mmDetailed");
        // About 0.18 s on a quiet machine; the bound leaves room for a loaded one. Sanitizers
        // slow it several times over, unevenly: there the time is logged but bounds nothing.
        constexpr qint64 Bound = 400;
        qint64 best = -1;
        for (int attempt = 0; attempt < 3; ++attempt) {
            QElapsedTimer timer;
            timer.start();
            detailed->trigger();
            QCoreApplication::processEvents();
            const qint64 elapsed = timer.elapsed();
            best = best < 0 ? elapsed : std::min(best, elapsed);
        }
        qInfo("Matrix > Detailed of order %d: %lld ms at best", Order, best);
        // The whole report is there: the matrix table's rows and far more.
        QVERIFY(form->PaneLines().size() > 2 * Order);
        QVERIFY2(kelm::test::Sanitized || best <= Bound,
                 qPrintable(QStringLiteral("%1 ms").arg(best)));
    }
};

KELM_UI_TEST_MAIN(TestPaneTiming)
#include "tst_panetiming.moc"
