// SPDX-License-Identifier: MIT
#include "RuleQuestion.h"

#include <QMessageBox>
#include <QPushButton>

namespace kelm
{

// Asks in a modal box how to save cells that break the symmetry rules, and turns the button
// pressed into a TRuleAnswer. canKeep decides the wording, the buttons offered and whether a No is
// accepted, so these have to change together.
TRuleAnswer AskAboutRuleBreaks(QWidget* parent, const QString& title, const QString& where,
                               bool canKeep)
{
    const QString question =
        QStringLiteral("Часть клеток нарушает правила обратной симметрии (%1). ").arg(where) +
        (canKeep ? QStringLiteral("Привести эти клетки к обратно-симметричной форме или "
                                  "записать их так, как они стоят в файле? Изменённые клетки "
                                  "записываются в обратно-симметричной форме.")
                 : QStringLiteral("Файл матрицы хранит суждение один раз, над диагональю: "
                                  "привести эти клетки к обратно-симметричной форме и "
                                  "записать?"));
    QMessageBox box(QMessageBox::Question, title, question,
                    canKeep ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                            : QMessageBox::Yes | QMessageBox::Cancel,
                    parent);
    box.setObjectName(QStringLiteral("NormaliseBeforeSaveBox"));
    // The standard buttons get new labels but keep their codes, which the answer is compared with.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Привести и записать"));
    // Without canKeep the box has no No button, and button() would return null.
    if (canKeep)
        box.button(QMessageBox::No)->setText(QStringLiteral("Записать как в файле"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    const int answer = box.exec();
    if (answer == QMessageBox::Yes)
        return TRuleAnswer::Normalise;
    if (canKeep && answer == QMessageBox::No)
        return TRuleAnswer::KeepAsInFile;
    // Closing the box or pressing Escape counts as Cancel too.
    return TRuleAnswer::Cancel;
}

} // namespace kelm
