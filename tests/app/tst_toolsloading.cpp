// SPDX-License-Identifier: MIT
// The Tools items read a hierarchy once: the analysis window opens every file of the folder
// once for all its tabs, and each item reads it afresh. The exports read it off the GUI thread.
#include "TestFiles.h"
#include "UiFixture.h"
#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"
#include "kelm/data/MatrixFile.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMutex>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

using kelm::TForm1;

namespace
{

// One mutex covers both the map and the counter below, because CountOpen may be called from a
// worker thread while the test thread takes the counts.
QMutex openedLock;
QMap<QString, int> opened;
/// How many files were opened on the GUI thread.
int openedOnGuiThread = 0;

void CountOpen(const QString& path)
{
    const QMutexLocker locker(&openedLock);
    ++opened[path];
    // The comparison yields a bool, so this adds 1 for an open on the application's own thread and
    // 0 for one on a worker.
    openedOnGuiThread += QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Hands over the counts so far and leaves an empty map, so the next call reports just the opens
// made in between. It leaves openedOnGuiThread alone; a test that uses that resets it itself.
QMap<QString, int> TakeOpened()
{
    const QMutexLocker locker(&openedLock);
    return std::exchange(opened, {});
}

} // namespace

class TestToolsLoading : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<kelm::TAboutBox> about;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;

    QAction* Action(const char* name) const { return kelm::test::MenuAction(form.get(), name); }

private slots:
    void initTestCase()
    {
        const QStringList failed = kelm::test::EncodeSamples(dir.path());
        QVERIFY2(failed.isEmpty(), qPrintable("cannot encode " + failed.join(", ")));
        kelm::SetFileOpenObserver(CountOpen);
    }
    // The observer is set for the whole process, so it is taken out again once the tests are done.
    void cleanupTestCase() { kelm::SetFileOpenObserver(nullptr); }
    void init() { kelm::test::OpenMainWindow(form, &about); }
    void cleanup() { kelm::test::CloseMainWindow(guard, form, &about); }

    void eachItemOpensEachFileOnce()
    {
        const QString folder = dir.filePath(QStringLiteral("Car"));
        // The keys must be spelled exactly as the observer receives them: the folder as given, a
        // slash, then the file name.
        QMap<QString, int> once;
        for (const QString& entry : QDir(folder).entryList(QDir::Files))
            once[folder + '/' + entry] = 1;
        QCOMPARE(once.size(), 4);

        form->AnalyseHierarchyFolder(folder, false);
        // Comparing whole maps catches a file opened twice, one left out and one that does not
        // belong.
        QCOMPARE(TakeOpened(), once);
        for (const char* item : {"mmDiagnosis", "mmMethods", "mmSensitivity"}) {
            Action(item)->trigger();
            // The window has to settle before the counts are taken, or late reads would be counted
            // for the next item.
            QVERIFY2(kelm::test::SettledAnalysisWindow(form.get()), item);
            QCOMPARE(TakeOpened(), once);
        }

        // The other tabs of an item compute from what it read.
        Action("mmDiagnosis")->trigger();
        QWidget* window = kelm::test::SettledAnalysisWindow(form.get());
        QVERIFY(window);
        auto* tabs = window->findChild<QTabWidget*>("AnalysisTabs");
        // Starts at 1 because mmDiagnosis has already computed tab 0. The counts are taken once
        // after the loop, so a second read by any tab would show as 2.
        for (int tab = 1; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QVERIFY(kelm::test::SettledAnalysisWindow(form.get()));
        }
        QCOMPARE(TakeOpened(), once);
    }

    void exportsReadOffTheGuiThread_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("name");
        QTest::newRow("JSON") << "mmExportJson" << "Car.json";
        QTest::newRow("CSV") << "mmExportCsv" << "Car.csv";
        QTest::newRow("report") << "mmReport" << "Car.html";
    }
    void exportsReadOffTheGuiThread()
    {
        QFETCH(QString, item);
        QFETCH(QString, name);
        form->AnalyseHierarchyFolder(dir.filePath(QStringLiteral("Car")), false);
        // Throws away the opens of the analysis itself, so that what follows counts the export
        // alone.
        TakeOpened();
        openedOnGuiThread = 0;
        const QString target = dir.filePath(name);
        form->DialogAnswer = [target](QFileDialog&) -> std::optional<QString> { return target; };
        Action(item.toLatin1().constData())->trigger();
        QVERIFY(QFileInfo(target).size() > 0);
        // This counts distinct paths, the four files of the folder, and not how often each was
        // opened.
        QCOMPARE(TakeOpened().size(), 4);
        QCOMPARE(openedOnGuiThread, 0);
        QVERIFY(form->property("statusMessage").toString().endsWith(name));
    }
};

KELM_UI_TEST_MAIN(TestToolsLoading)
#include "tst_toolsloading.moc"
