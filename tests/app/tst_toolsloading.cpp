// SPDX-License-Identifier: MIT
// The Tools items read a hierarchy once: each computation of the analysis window opens every
// file of the folder once.
#include "TestFiles.h"
#include "UiFixture.h"
#include "kelm/app/AboutBox.h"
#include "kelm/app/MainWindow.h"
#include "kelm/data/MatrixFile.h"

#include <QAction>
#include <QDir>
#include <QMutex>
#include <QTabWidget>
#include <QTemporaryDir>

using kelm::TForm1;

namespace
{

QMutex openedLock;
QMap<QString, int> opened;

void CountOpen(const QString& path)
{
    const QMutexLocker locker(&openedLock);
    ++opened[path];
}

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
    void cleanupTestCase() { kelm::SetFileOpenObserver(nullptr); }
    void init() { kelm::test::OpenMainWindow(form, &about); }
    void cleanup() { kelm::test::CloseMainWindow(guard, form, &about); }

    void eachItemOpensEachFileOnce()
    {
        const QString folder = dir.filePath(QStringLiteral("Car"));
        QMap<QString, int> once;
        for (const QString& entry : QDir(folder).entryList(QDir::Files))
            once[folder + '/' + entry] = 1;
        QCOMPARE(once.size(), 4);

        form->AnalyseHierarchyFolder(folder, false);
        QCOMPARE(TakeOpened(), once);
        for (const char* item : {"mmDiagnosis", "mmMethods", "mmSensitivity"}) {
            Action(item)->trigger();
            QVERIFY2(kelm::test::SettledAnalysisWindow(form.get()), item);
            QCOMPARE(TakeOpened(), once);
        }
    }
};

KELM_UI_TEST_MAIN(TestToolsLoading)
#include "tst_toolsloading.moc"
