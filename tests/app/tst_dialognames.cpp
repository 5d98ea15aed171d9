// SPDX-License-Identifier: MIT
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/HierarchyBuilder.h"
#include "kelm/app/MainWindow.h"
#include "kelm/app/MatrixEditor.h"
#include "kelm/data/Cp1251.h"
#include "kelm/data/NativePath.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

using kelm::DecodePath;
using kelm::EncodePath;
using kelm::TForm1;
using kelm::THierarchyBuilder;
using kelm::TMatrixEditor;

namespace
{

/// A name as a folder copied from Windows holds it: its Windows-1251 bytes.
QString Cp1251Name(const QString& name)
{
    return DecodePath(kelm::ToCp1251(name));
}

/// The name as Qt's dialogs show and return it: the odd bytes decoded as U+FFFD.
QString ShownName(const QString& name)
{
    return QString::fromUtf8(EncodePath(name));
}

void WriteByBytes(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(EncodePath(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

void RemoveTree(const QString& path)
{
    struct stat info {
    };
    if (::lstat(EncodePath(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
        for (const QString& name : kelm::ListFolder(path))
            RemoveTree(path + QLatin1Char('/') + name);
        ::rmdir(EncodePath(path).constData());
    } else {
        ::unlink(EncodePath(path).constData());
    }
}

/// The visible top-level window of a kind, opened by a Tools item.
template <class Window> Window* ShownWindow()
{
    Window* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            shown = window;
    }
    return shown;
}

} // namespace

/// Files and folders whose names are not UTF-8, chosen in the window's file dialogs: Qt
/// returns their names lossily, the commands still read the entries by their bytes.
class TestDialogNames : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;

    /// The sample source encoded under its own name and, byte for byte, under its
    /// Windows-1251 name.
    void EncodeSample(const QString& source, const QString& utf8, const QString& cp1251)
    {
        using kelm::test::ReadAll;
        const QByteArray plain = ReadAll(kelm::test::SamplesDir() + QLatin1Char('/') + source);
        QVERIFY(!plain.isEmpty());
        WriteByBytes(cp1251, ReadAll(kelm::test::WriteMatrixFile(utf8, QString::fromUtf8(plain))));
    }

    /// The Car sample in a folder of the scratch folder, its entries under their
    /// Windows-1251 names where cp1251.
    void EncodeCar(const QString& folder, bool cp1251)
    {
        QVERIFY(::mkdir(EncodePath(dir.filePath(folder)).constData(), 0700) == 0);
        for (const QString& entry : {QStringLiteral("0 Критерии"), QStringLiteral("1 Цена"),
                                     QStringLiteral("2 Надёжность"), QStringLiteral("3 Комфорт")}) {
            const QString name = entry + QStringLiteral(".cry");
            EncodeSample("Car/" + entry + ".txt", dir.filePath("Car.cry"),
                         dir.filePath(folder + '/' + (cp1251 ? Cp1251Name(name) : name)));
        }
    }

    /// The next file dialog gets the name typed relative to the scratch folder, and Enter.
    void ExpectTyped(const QString& typed)
    {
        guard.Expect([this, typed](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog) {
                widget->close();
                return;
            }
            dialog->setDirectory(dir.path());
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            edit->setFocus();
            edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
            if (dialog->isVisible()) {
                qWarning("the dialog refused %s", qPrintable(typed));
                dialog->reject();
            }
        });
    }

    /// Runs a menu item whose dialog gets the name typed relative to the scratch folder.
    QStringList PaneThroughDialog(const char* item, const QString& typed)
    {
        ExpectTyped(typed);
        kelm::test::MenuAction(form.get(), item)->trigger();
        guard.Verify();
        return form->PaneLines();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const QString supplier = QStringLiteral("Поставщик.cry");
        EncodeSample("Supplier.txt", dir.filePath(supplier), dir.filePath(Cp1251Name(supplier)));
        EncodeCar(QStringLiteral("Авто"), false);
        EncodeCar(Cp1251Name(QStringLiteral("Авто")), true);
        // Two names that Qt shows alike ("�.cry"): the one of the lower bytes is meant.
        EncodeSample("Supplier.txt", dir.filePath("Supplier.cry"),
                     dir.filePath(DecodePath("\xCF.cry")));
        EncodeSample("Car/1 Цена.txt", dir.filePath("Price.cry"),
                     dir.filePath(DecodePath("\xD0.cry")));
    }

    void cleanupTestCase() { RemoveTree(dir.path()); }

    void init()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        guard.Verify();
        form.reset();
    }

    void windows1251Names_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("copy");
        const QString car = QStringLiteral("Авто/");
        const QString criteria = QStringLiteral("0 Критерии.cry");
        QTest::newRow("matrix") << QByteArray("mmDetailed") << QStringLiteral("Поставщик.cry")
                                << ShownName(Cp1251Name(QStringLiteral("Поставщик.cry")));
        QTest::newRow("names shown alike")
            << QByteArray("mmDetailed") << QStringLiteral("Supplier.cry")
            << ShownName(DecodePath("\xD0.cry"));
        QTest::newRow("hierarchy") << QByteArray("OpenAnalysis1") << car + criteria
                                   << ShownName(Cp1251Name(car)) + ShownName(Cp1251Name(criteria));
    }

    void windows1251Names()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, original);
        QFETCH(QString, copy);
        QVERIFY(copy.contains(QChar(QChar::ReplacementCharacter)));
        const QStringList expected = PaneThroughDialog(item.constData(), original);
        QVERIFY(expected.size() > 10);
        QCOMPARE(PaneThroughDialog(item.constData(), copy), expected);
        // The caption shows the name, lossily, never the escaped bytes themselves.
        const QString caption = form->windowTitle();
        QVERIFY(std::none_of(caption.cbegin(), caption.cend(),
                             [](QChar c) { return c.isSurrogate(); }));
    }

    void builderOpensAndSavesAWindows1251Folder()
    {
        // Opened through the builder's dialog, saved back into the same folder by its bytes:
        // the builder's names replace the old ones, and no folder of the lossy name appears.
        const QString folder = Cp1251Name(QStringLiteral("Копия"));
        EncodeCar(folder, true);
        const QStringList before = kelm::ListFolder(dir.path());
        kelm::test::MenuAction(form.get(), "mmNewHierarchy")->trigger();
        THierarchyBuilder* builder = ShownWindow<THierarchyBuilder>();
        QVERIFY(builder);
        ExpectTyped(ShownName(folder) + '/' + ShownName(Cp1251Name("2 Надёжность.cry")));
        builder->ChooseAndOpen();
        guard.Verify();
        QCOMPARE(builder->findChild<QLineEdit*>("HierarchyGoalEdit")->text(),
                 QStringLiteral("Выбор автомобиля"));
        QVERIFY(builder->windowTitle().startsWith(ShownName(folder)));
        QVERIFY(builder->Save());
        QStringList written = kelm::ListFolder(dir.filePath(folder));
        written.sort();
        QCOMPARE(written, (QStringList{"0 Критерии.cry", "1 Цена.cry", "2 Надёжность.cry",
                                       "3 Комфорт.cry"}));
        QStringList after = kelm::ListFolder(dir.path());
        QCOMPARE(after.size(), before.size());
        delete builder;
    }

    void builderSavesIntoAnEmptyWindows1251Folder()
    {
        // The folder dialog's answer names an empty folder Qt cannot see: it is accepted and
        // written into, and Qt's lossy name never becomes a folder of its own.
        const QString folder = Cp1251Name(QStringLiteral("Новая папка"));
        QVERIFY(::mkdir(EncodePath(dir.filePath(folder)).constData(), 0700) == 0);
        const QStringList before = kelm::ListFolder(dir.path());
        kelm::test::MenuAction(form.get(), "mmNewHierarchy")->trigger();
        THierarchyBuilder* builder = ShownWindow<THierarchyBuilder>();
        QVERIFY(builder);
        ExpectTyped(ShownName(folder));
        QVERIFY(builder->SaveAs());
        guard.Verify();
        const QStringList written = kelm::ListFolder(dir.filePath(folder));
        QVERIFY(written.size() >= 3);
        for (const QString& name : written)
            QVERIFY2(name.endsWith(".cry") && ShownName(name) == name, qPrintable(name));
        QCOMPARE(kelm::ListFolder(dir.path()).size(), before.size());
        delete builder;
    }

    void editorSavesAsIntoAWindows1251Folder()
    {
        // The save dialog starts where Qt can go and proposes the rest of the path; the file
        // is replaced in place after the question Qt asks for files it finds itself.
        const QString folder = Cp1251Name(QStringLiteral("Матрицы"));
        const QString name = Cp1251Name(QStringLiteral("Поставщик.cry"));
        QVERIFY(::mkdir(EncodePath(dir.filePath(folder)).constData(), 0700) == 0);
        EncodeSample("Supplier.txt", dir.filePath("Supplier.cry"),
                     dir.filePath(folder + '/' + name));
        ExpectTyped(ShownName(folder) + '/' + ShownName(name));
        kelm::test::MenuAction(form.get(), "mmEditMatrix")->trigger();
        guard.Verify();
        TMatrixEditor* editor = ShownWindow<TMatrixEditor>();
        QVERIFY(editor);
        QVERIFY(editor->windowTitle().startsWith(ShownName(name)));

        QString directory, proposed, question;
        guard.Expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog) {
                widget->close();
                return;
            }
            directory = dialog->directory().absolutePath();
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            proposed = edit->text();
            QTest::keyClick(edit, Qt::Key_Return);
        });
        guard.Expect([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            question = box ? box->text() : QString();
            if (box)
                box->button(QMessageBox::Yes)->click();
            else
                widget->close();
        });
        const QStringList before = kelm::ListFolder(dir.path());
        QVERIFY(editor->SaveAs());
        guard.Verify();
        QCOMPARE(directory, QDir(dir.path()).absolutePath());
        QCOMPARE(proposed, folder + '/' + name);
        QVERIFY2(question.startsWith(ShownName(name)), qPrintable(question));
        QCOMPARE(kelm::ListFolder(dir.filePath(folder)), QStringList{name});
        QCOMPARE(kelm::ListFolder(dir.path()).size(), before.size());
        delete editor;
    }
};

KELM_UI_TEST_MAIN(TestDialogNames)
#include "tst_dialognames.moc"
