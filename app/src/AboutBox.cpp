// SPDX-License-Identifier: MIT
#include "kelm/app/AboutBox.h"
#include "kelm/app/Pictures.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace kelm
{

namespace
{

QFont LabelFont()
{
    // Where "MS Sans Serif" is missing, Liberation Sans has the closest metrics.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

/// A label at (x, y); width 0 keeps the width of its text.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int x, int y,
                 int width = 0, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(LabelFont());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    const QSize hint = label->sizeHint();
    if (width <= 0) {
        width = hint.width();
    } else if (hint.width() > width) {
        // A substitute font may run wider than the box was laid out for: widen the label
        // about its centre rather than cut its text.
        x -= (hint.width() - width + 1) / 2;
        width = hint.width();
    }
    label->setGeometry(x, y, width, hint.height());
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(ProgramIcon());
    setFixedSize(298, 225);
    setModal(false);
    // The box goes with the main window: it never keeps the program running on its own.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setGeometry(8, 8, 281, 185);

    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("AppIcon"));
    picture->setPixmap(ProgramPicture(32));
    picture->setGeometry(12, 8, 32, 32);

    auto* name = new QLabel(QStringLiteral("KELM.AHP"), panel);
    name->setObjectName(QStringLiteral("WebLabel"));
    QFont bold = LabelFont();
    bold.setBold(true);
    name->setFont(bold);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    name->setGeometry(56, 10, 185, 15);
    auto* shadow = new QGraphicsDropShadowEffect(name);
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(0);
    shadow->setColor(QColor(0x80, 0x80, 0x80));
    name->setGraphicsEffect(shadow);

    AddLabel(panel, "Label3",
             QStringLiteral("Ранжирование объектов на\nоснове взвешенных критериев.\n"
                            "Метод Саати (AHP)"),
             69, 26, 161, Qt::AlignHCenter);
    AddLabel(panel, "Label1", QStringLiteral(" Version 2.01"), 13, 76);
    AddLabel(panel, "Label2", QStringLiteral("Written by the KELM.AHP developers"), 13, 95);

    auto* line = new QFrame(panel);
    line->setObjectName(QStringLiteral("Bevel1"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(5, 120, 271, 2);

    AddLabel(panel, "Label4", QStringLiteral("Contact points are: "), 16, 128, 250,
             Qt::AlignHCenter);
    AddLabel(panel, "Label5", QStringLiteral("See the README of the project"), 16, 147, 250,
             Qt::AlignHCenter);
    AddLabel(panel, "Label6", QStringLiteral("Report problems to the project's issue tracker"), 8,
             164, 250, Qt::AlignHCenter);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(111, 196, 75, 25);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::ShowBox()
{
    if (isVisible())
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

void TAboutBox::OKButtonClick()
{
    hide();
    emit Confirmed();
}

void TAboutBox::closeEvent(QCloseEvent* event)
{
    // Accepting the close hides the box; it is never destroyed before the program ends.
    event->accept();
}

} // namespace kelm
