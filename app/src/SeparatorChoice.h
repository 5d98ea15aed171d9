// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QObject>

class QAction;
class QMenu;

namespace kelm
{

/// Tools > "Разделитель дробной части": the decimal separator every command of the window
/// reads the fields and writes the figures with, as --decimal-separator does for kelm-cli:
/// the system's, a point or a comma. The choice is remembered in the program's settings.
class TSeparatorChoice : public QObject
{
    Q_OBJECT
public:
    /// Adds the submenu at the end of menu.
    explicit TSeparatorChoice(QMenu& menu);

    /// The separator chosen (the user's locale's for "Как в системе").
    QChar Separator() const;

signals:
    void Changed();

private:
    void Choose(const QString& key);

    QString key_; ///< "system", "point" or "comma"
    QAction* system_ = nullptr;
    QAction* point_ = nullptr;
    QAction* comma_ = nullptr;
};

/// The error box's informative text for a field that reads with another separator.
QString SeparatorHint(QChar separator);

} // namespace kelm
