// SPDX-License-Identifier: MIT
// The hierarchy builder with sub-criteria: one added under a criterion makes it a folder with
// its own matrix, renamed and removed at any depth, saved as a tree that kelm-cli tree reads;
// an opened tree shows its sub-criteria.
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/HierarchyBuilder.h"
#include "kelm/app/MainWindow.h"
#include "kelm/model/TreeLoading.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using kelm::THierarchyBuilder;

class TestBuilderTree : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    kelm::test::ModalGuard guard;

    static QTreeWidget* Tree(THierarchyBuilder& builder)
    {
        return builder.findChild<QTreeWidget*>("CriteriaTree");
    }
    static void Click(THierarchyBuilder& builder, const char* button)
    {
        QTest::mouseClick(builder.findChild<QPushButton*>(button), Qt::LeftButton);
    }
    static int Depth(const QString& folder)
    {
        const auto loaded = kelm::LoadTree(folder, kelm::TNumberStyle());
        if (loaded.Error)
            qWarning("%s", qPrintable(loaded.Error->Message));
        return loaded.Ok() ? loaded.Value.Depth() : 0;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void subCriteriaAtAnyDepth()
    {
        THierarchyBuilder builder('.');
        builder.Guard = [](const std::function<void()>& step) {
            step();
            return true;
        };
        QTreeWidget* tree = Tree(builder);
        QCOMPARE(tree->topLevelItemCount(), 3);
        tree->setCurrentItem(tree->topLevelItem(2));
        Click(builder, "AddSubCriterionButton");
        QTreeWidgetItem* third = Tree(builder)->topLevelItem(2);
        QCOMPARE(third->childCount(), 2);
        third->child(1)->setText(0, "Подвеска");
        QCOMPARE(builder.Draft().CriteriaAt({2}).value(1), QStringLiteral("Подвеска"));
        // Deeper: a sub-criterion of the sub-criterion.
        tree->setCurrentItem(Tree(builder)->topLevelItem(2)->child(1));
        Click(builder, "AddSubCriterionButton");
        QCOMPARE(builder.Draft().Depth(), 4);
        QVERIFY(builder.IsModified());

        const QString folder = dir.filePath("built");
        builder.DialogAnswer = [folder](QFileDialog&) -> std::optional<QString> { return folder; };
        QVERIFY(builder.SaveAs());
        QCOMPARE(Depth(folder), 4);
        // Criteria without names are written as "Критерий k".
        const QString node = folder + "/3 Критерий 3/2 Подвеска";
        QVERIFY(QDir(node).exists());

        // Removing the sub-criterion's own sub-criterion brings its folder back to a file.
        tree = Tree(builder);
        tree->setCurrentItem(tree->topLevelItem(2)->child(1)->child(1));
        Click(builder, "RemoveCriterionButton");
        // The save names the files of the removed criterion before it deletes them.
        QString question;
        guard.Expect([&question](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        QVERIFY(builder.Save());
        guard.Verify();
        QVERIFY2(question.contains(QStringLiteral("3 Критерий 3/2 Подвеска/0 Критерии.cry")),
                 qPrintable(question));
        QCOMPARE(Depth(folder), 3);
        QVERIFY(!QDir(node).exists());
        QVERIFY(QFile::exists(node + ".cry"));
    }

    void openedTreeShowsItsSubCriteria()
    {
        const QString deep = kelm::test::EncodeSampleFolder(dir.path(), "CarDeep");
        THierarchyBuilder builder('.');
        builder.OpenFolder(deep);
        QTreeWidgetItem* comfort = Tree(builder)->topLevelItem(2);
        QCOMPARE(comfort->text(0), QStringLiteral("Комфорт"));
        QCOMPARE(comfort->childCount(), 2);
        QCOMPARE(comfort->child(1)->text(0), QStringLiteral("Подвеска"));
        QCOMPARE(builder.Draft().EntryCount(), 6);
        QVERIFY(!builder.IsModified());
        // Saved where it was read, the tree is written over itself.
        comfort->child(0)->setText(0, "Салон и кресла");
        QVERIFY(builder.Save());
        QCOMPARE(Depth(deep), 3);
        QVERIFY(QFile::exists(deep + "/3 Комфорт/1 Салон и кресла.cry"));
        QVERIFY(!QFile::exists(deep + "/3 Комфорт/1 Салон.cry"));
    }
};

KELM_UI_TEST_MAIN(TestBuilderTree)
#include "tst_buildertree.moc"
