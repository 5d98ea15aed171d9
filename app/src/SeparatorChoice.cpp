// SPDX-License-Identifier: MIT
#include "SeparatorChoice.h"

#include "kelm/app/WindowHabits.h"
#include "kelm/model/NumberStyle.h"

#include <QActionGroup>
#include <QMenu>
#include <QSettings>

namespace kelm
{

namespace
{

// Adds a submenu of three mutually exclusive separator choices, restores the saved one and reports
// changes. The stored key drives everything: a pick goes through Choose, which updates the key,
// saves it and emits Changed, and Separator turns the key into a character when asked.
const char SettingsKey[] = "DecimalSeparator";

} // namespace

TSeparatorChoice::TSeparatorChoice(QMenu& menu) : QObject(&menu)
{
    menu.addSeparator();
    QMenu* submenu = menu.addMenu(QStringLiteral("Разделитель дро&бной части"));
    submenu->setObjectName(QStringLiteral("mmDecimalSeparator"));
    auto* group = new QActionGroup(submenu);
    const auto add = [&](const char* name, const QString& caption, const QString& key) {
        QAction* action = submenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        group->addAction(action);
        // triggered, unlike toggled, is not emitted by setChecked, so restoring the choice below
        // neither saves it again nor emits Changed.
        connect(action, &QAction::triggered, this, [this, key] { Choose(key); });
        return action;
    };
    system_ = add("mmSeparatorSystem", QStringLiteral("&Как в системе"), QStringLiteral("system"));
    point_ = add("mmSeparatorPoint", QStringLiteral("&Точка"), QStringLiteral("point"));
    comma_ = add("mmSeparatorComma", QStringLiteral("&Запятая"), QStringLiteral("comma"));

    // A setting never saved reads as an empty string. That, like any unknown value, checks the
    // system item, and Separator treats it the same way.
    key_ = ProgramSettings()->value(QLatin1String(SettingsKey)).toString();
    QAction* checked = key_ == QLatin1String("point")   ? point_
                       : key_ == QLatin1String("comma") ? comma_
                                                        : system_;
    checked->setChecked(true);
}

QChar TSeparatorChoice::Separator() const
{
    if (key_ == QLatin1String("point"))
        return QLatin1Char('.');
    if (key_ == QLatin1String("comma"))
        return QLatin1Char(',');
    return TNumberStyle::System().Separator;
}

void TSeparatorChoice::Choose(const QString& key)
{
    // Picking the item already checked still triggers it; this keeps it from causing a write and a
    // signal.
    if (key == key_)
        return;
    // The key is set before the signal, so a slot that calls Separator() gets the new character.
    key_ = key;
    ProgramSettings()->setValue(QLatin1String(SettingsKey), key);
    emit Changed();
}

QString SeparatorHint(QChar separator)
{
    return QStringLiteral("Поля файла записаны с разделителем «%1»: выберите его в Tools > "
                          "«Разделитель дробной части».")
        .arg(separator);
}

} // namespace kelm
