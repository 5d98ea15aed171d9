// SPDX-License-Identifier: MIT
// The editor and builder as a daily tool: verdicts that name their rules, advice that can be
// followed, the keyboard, window sizes and the save folders.
#include "TestFiles.h"
#include "UiFixture.h"

#include "kelm/documents/JudgementMatrix.h"
#include "kelm/app/MainWindow.h"
#include "kelm/app/MatrixEditor.h"

#include <QLabel>
#include <QPointer>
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
};

KELM_UI_TEST_MAIN(TestDailyUse)
#include "tst_dailyuse.moc"
