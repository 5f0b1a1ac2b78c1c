/*
 * Shows a modal dialog that edits the text and font of one cover text item. ShowCoverDetails fills
 * it from the design's current item, and the edits stay in the dialog's own fields until Ok passes
 * them to CoverDesign::setDetails. If the design takes them, the redraw callback runs before the
 * dialog closes. Cancel leaves the design as it was.
 */
#include "cover/CDCOVERDet.h"

#include "cover/CoverDesign.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace pelm {

TForm9::TForm9(CoverDesign* design, std::function<void()> redraw, QWidget* parent)
    : QDialog(parent), design_(design), redraw_(std::move(redraw)) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("CD Cover Details"));
    setFixedSize(452, 142);
    // For the 452 x 142 dialog rect().center() is (225, 70); taking that off the screen's centre
    // puts the dialog's middle there.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    NameLabel = new QLabel(QStringLiteral("Movie Title"), this);
    NameLabel->setGeometry(16, 12, 409, 16);
    Name = new QLineEdit(this);
    Name->setObjectName(QStringLiteral("Name"));
    Name->setGeometry(16, 30, 409, 22);
    NameLabel->setBuddy(Name);
    auto button = [this](const char* name, const QString& caption, QRect geometry) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(geometry);
        return b;
    };
    Button3 = button("Button3", QStringLiteral("Font"), {16, 72, 75, 25});
    Button1 = button("Button1", QStringLiteral("Ok"), {270, 104, 75, 25});
    Button2 = button("Button2", QStringLiteral("Cancel"), {350, 104, 75, 25});
    Button1->setDefault(true);
    ConnectGuarded(Button3, &QPushButton::clicked, this, &TForm9::Button3Click);
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm9::Button2Click);
}

// Changes only FontDialog1, the dialog's own font; the item keeps its old one until Ok.
void TForm9::Button3Click() {
    const FontChoice choice =
        PromptFont(QStringLiteral("Font"), FontDialog1.qfont(), ColorToBgr(FontDialog1.qcolor()));
    if (choice.accepted)
        FontDialog1.assign(choice.font, choice.colour);
}

// A false return from setDetails skips the redraw and just closes the dialog.
void TForm9::Button1Click() {
    if (design_->setDetails(Name->text(), FontDialog1)) {
        // The dialog closes even when the redraw fails.
        struct Close {
            TForm9* dialog;
            ~Close() { dialog->accept(); }
        } close{this};
        if (redraw_) {
            redraw_();
        }
    } else {
        accept();
    }
}

void TForm9::Button2Click() {
    reject();
}

void ShowCoverDetails(CoverDesign& design, QWidget* designer, const QColor& background,
                      std::function<void()> redraw) {
    // The lookup can give null, and the item is dereferenced further down, so this test has to
    // come before the dialog is built.
    pCoverText* item = design.item(design.CurrentCoverText);
    if (!item)
        return;
    TForm9 dialog(&design, std::move(redraw), designer);
    dialog.setWindowFlag(Qt::Window);
    dialog.setAutoFillBackground(true);
    QPalette palette = dialog.palette();
    if (background.isValid()) {
        palette.setColor(QPalette::Window, background);
    }
    dialog.setPalette(palette);
    dialog.repaint();
    dialog.Name->setText(item->Lines.value(0));
    dialog.FontDialog1 = item->Font;
    ShowModalForm(&dialog, dialog.windowTitle());
}

} // namespace pelm
