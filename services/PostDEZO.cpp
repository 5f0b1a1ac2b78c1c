/*
 * Builds the dialog for one post in its constructor: three notices, a name field, a text area and
 * two buttons. Nothing is sent from here directly. Pressing Post passes the name and the text to
 * the callback given at construction and then accepts the dialog, while Cancel rejects it and
 * leaves the callback alone.
 */
#include "services/PostDEZO.h"

#include "frame/NamedControls.h"
#include "platform/HandlerGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace pelm {

using namespace controls;

TForm7::TForm7(QWidget& owner, Poster post) : TMMForm(&owner), post_(std::move(post)) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Post Message to DEZO"));
    // The size has to be set before the final move, which subtracts this form's own centre. At 520
    // x 320 that centre is (259, 159), so an owner centred at (599, 499) puts the form at (340,
    // 340).
    resize(520, 320);
    auto* layout = new QVBoxLayout(this);
    Label1 = named(new QLabel(QStringLiteral("Remember this Help-Database is for you. Please only "
                                             "post Questions and Answers here,"),
                              this),
                   "Label1");
    Label2 = named(new QLabel(QStringLiteral("I will check this database as often as i could. I "
                                             "will delete all posts that are not wanted here."),
                              this),
                   "Label2");
    Label3 =
        named(new QLabel(QStringLiteral("Its up to you to keep this database informativ."), this),
              "Label3");
    for (QLabel* l : {Label1, Label2, Label3}) {
        layout->addWidget(l);
    }
    auto* user = new QHBoxLayout;
    Label4 = named(new QLabel(QStringLiteral("User Name"), this), "Label4");
    Username1 = named(new QLineEdit(QStringLiteral("Anonymous"), this), "Username1");
    user->addWidget(Label4);
    user->addWidget(Username1, 1);
    layout->addLayout(user);
    PostText = named(new QPlainTextEdit(this), "PostText");
    layout->addWidget(PostText, 1);
    auto* buttons = new QHBoxLayout;
    Button1 = button("Button1", QStringLiteral("Post"));
    Button2 = button("Button2", QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);
    // Centred on the main window.
    move(owner.geometry().center() - rect().center());
}

void TForm7::Button1Click() {
    // The poster defaults to an empty function, and calling one of those throws, hence the test.
    // Without a poster the dialog still closes as accepted.
    if (post_) {
        post_(Username1->text(), PostText->toPlainText());
    }
    accept();
}

void TForm7::Button2Click() {
    reject();
}

} // namespace pelm
