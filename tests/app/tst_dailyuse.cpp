// SPDX-License-Identifier: MIT
// The editor and builder as a daily tool: verdicts that name their rules, advice that can be
// followed, the keyboard, window sizes and the save folders.
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/app/MainWindow.h"
#include "kelm/app/MatrixEditor.h"
#include "kelm/documents/JudgementMatrix.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using kelm::TMatrixEditor;

class TestDailyUse : public QObject
{
    Q_OBJECT

private:
    QPointer<TMatrixEditor> editor;
    kelm::test::ModalGuard guard;
    QTemporaryDir dir;

    template <typename T> T* Child(const char* name) const
    {
        T* child = editor->findChild<T*>(QLatin1String(name));
        if (!child)
            qWarning("no child %s", name);
        return child;
    }

    void Open(QChar separator = QLatin1Char('.'))
    {
        editor = new TMatrixEditor(separator);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
    }

    /// The matrix whose verdicts disagree: CR 0.0930 passes the program's rule only.
    static kelm::TJudgementMatrix Disputed()
    {
        return kelm::TJudgementMatrix({{1, 4, 6}, {0.25, 1, 4}, {1.0 / 6, 0.25, 1}}, 3,
                                      QStringLiteral("Цель"), {"A", "B", "C"});
    }

    QTableView* Grid() const { return Child<QTableView>("GridView"); }
    QString EntryMessage() const { return Child<QLabel>("EntryMessage")->text(); }
    /// Enters text on a cell as its editor commits it.
    void Enter(int row, int column, const QString& text)
    {
        Grid()->setCurrentIndex(Grid()->model()->index(row, column));
        Grid()->model()->setData(Grid()->model()->index(row, column), text, Qt::EditRole);
    }

private slots:
    void cleanup()
    {
        if (editor) {
            editor->setAttribute(Qt::WA_DeleteOnClose, false);
            delete editor;
        }
        guard.Verify();
    }

    void editorVerdictsNameTheirRules()
    {
        Open(QLatin1Char(','));
        editor->SetMatrix(Disputed(), QString());
        const QString cr = Child<QLabel>("CrLabel")->text();
        QCOMPARE(cr, QStringLiteral("ОС = 0,0930\nОС ≤ 0,1 (правило программы): приемлемо\n"
                                    "ОС ≤ 0,05 (рекомендация Саати для n = 3): неприемлемо"));
        QVERIFY(
            Child<QLabel>("GciLabel")
                ->text()
                .endsWith(QStringLiteral("GCI ≤ 0,31 (Агуарон и Морено-Хименес): неприемлемо")));
        auto* note = Child<QLabel>("VerdictsNote");
        QVERIFY(note->isVisibleTo(editor));
        QVERIFY(note->text().startsWith(QStringLiteral("Правила расходятся")));

        // A consistent matrix: every rule agrees, and the note goes.
        editor->SetMatrix(kelm::TJudgementMatrix(3), QString());
        QVERIFY(!note->isVisibleTo(editor));
    }

    void offScaleValuesAreTold_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("twelve") << "12"
                                << "12"
                                << "12 принято, но это значение вне шкалы Саати";
        QTest::newRow("decimal") << "9,99"
                                 << "9,99"
                                 << "9,99 принято, но это значение вне шкалы";
        QTest::newRow("largest") << "99999"
                                 << "99999"
                                 << "вне шкалы Саати";
        QTest::newRow("on the scale") << "7"
                                      << "7"
                                      << "";
        QTest::newRow("reciprocal") << "1/4"
                                    << "1/4"
                                    << "";
        QTest::newRow("fraction of twelve")
            << "1/12"
            << "1"
            << "только с 1 < k < 10: поле записывает дробь как k/10";
    }
    void offScaleValuesAreTold()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        Open(QLatin1Char(','));
        Enter(0, 1, typed);
        QCOMPARE(Grid()->model()->index(0, 1).data().toString(), shown);
        if (message.isEmpty())
            QVERIFY2(EntryMessage().isEmpty(), qPrintable(EntryMessage()));
        else
            QVERIFY2(EntryMessage().contains(message), qPrintable(EntryMessage()));
    }

    void scalePickerShowsTheCell()
    {
        Open();
        editor->SetMatrix(kelm::TJudgementMatrix({{1, 3, 2.5}, {1.0 / 3, 1, 1.0 / 5}, {0.4, 5, 1}},
                                                 3, QStringLiteral("Цель"), {"A", "B", "C"}),
                          QString());
        auto* picker = Child<QComboBox>("ScalePicker");
        const struct {
            int Row, Column;
            const char* Shown;
        } cells[] = {{0, 1, "3"}, {1, 0, "1/3"}, {1, 2, "1/5"}, {0, 2, ""}, {1, 1, ""}};
        for (const auto& cell : cells) {
            Grid()->setCurrentIndex(Grid()->model()->index(cell.Row, cell.Column));
            QCOMPARE(picker->currentText(), QString::fromUtf8(cell.Shown));
        }
        // A pick on the picker is the cell's, and the picker keeps showing it.
        Grid()->setCurrentIndex(Grid()->model()->index(0, 1));
        picker->setCurrentIndex(picker->findText("1/7"));
        emit picker->activated(picker->currentIndex());
        QCOMPARE(Grid()->model()->index(0, 1).data().toString(), QStringLiteral("1/7"));
        QCOMPARE(picker->currentText(), QStringLiteral("1/7"));
    }

    /// The save refused over a character of the goal: the advice can be followed.
    void letterAdviceThatCanBeFollowed()
    {
        Open();
        // ø has no Windows-1251 byte, and neither has Ø: no letter to offer.
        editor->SetMatrix(
            kelm::TJudgementMatrix({{1, 2}, {0.5, 1}}, 2, QStringLiteral("Выбор ø"), {"A", "B"}),
            QString());
        const QString path = dir.filePath("refused.cry");
        editor->DialogAnswer = [path](QFileDialog&) -> std::optional<QString> { return path; };
        QString message;
        guard.Expect([&](QWidget* widget) {
            message = qobject_cast<QMessageBox*>(widget)->text();
            widget->close();
        });
        QVERIFY(!editor->Save());
        guard.Verify();
        QVERIFY2(!message.contains(QStringLiteral("заглавной")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("хранит только символы кодовой страницы "
                                                 "Windows-1251")),
                 qPrintable(message));
        QVERIFY(!QFile::exists(path));
    }
};

KELM_UI_TEST_MAIN(TestDailyUse)
#include "tst_dailyuse.moc"
