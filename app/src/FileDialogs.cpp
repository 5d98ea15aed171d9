// SPDX-License-Identifier: MIT
#include "FileDialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QItemSelectionModel>

namespace kelm
{

namespace
{

class TDialogTidier : public QObject
{
public:
    TDialogTidier(QFileDialog& dialog, bool clearSelection)
        : QObject(&dialog), dialog_(dialog), clearSelection_(clearSelection)
    {
        dialog.installEventFilter(this);
        connect(&dialog, &QDialog::finished, this, &TDialogTidier::HidePopups);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::Show && clearSelection_) {
            for (QAbstractItemView* view : dialog_.findChildren<QAbstractItemView*>()) {
                if (QItemSelectionModel* selection = view->selectionModel())
                    selection->clear();
            }
        }
        if (watched == &dialog_ && event->type() == QEvent::Hide)
            HidePopups();
        return QObject::eventFilter(watched, event);
    }

private:
    void HidePopups()
    {
        for (QCompleter* completer : dialog_.findChildren<QCompleter*>()) {
            if (QAbstractItemView* popup = completer->popup(); popup && popup->isVisible())
                popup->hide();
        }
    }

    QFileDialog& dialog_;
    bool clearSelection_;
};

} // namespace

void TidyFileDialog(QFileDialog& dialog, bool clearSelection)
{
    new TDialogTidier(dialog, clearSelection);
}

} // namespace kelm
