/*
 * Asks for another disc name when a file's name is already taken. setClash fills the form and
 * keeps the test for taken names, which updateOk runs again whenever the new name changes, to
 * enable or disable "Ok". The three buttons end in accept() and hand nothing back themselves. The
 * caller reads the answer from NewFilename and Autochange after the form has closed, so the form
 * must still exist then.
 */
#include "project/DuplicateNameDialog.h"

#include "platform/HandlerGuard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pelm {

TForm19::TForm19(QWidget* parent) : TMMForm(parent) {
    setObjectName(QStringLiteral("Form19"));
    setWindowTitle(QStringLiteral("Duplicate Filename"));
    auto* grid = new QGridLayout(this);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    OldFilename = edit("OldFilename");
    OldFilename->setReadOnly(true);
    NewFilename = edit("NewFilename");
    NewFilename->setMaxLength(12);
    grid->addWidget(new QLabel(QStringLiteral("Filename"), this), 0, 0);
    grid->addWidget(OldFilename, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("change to"), this), 1, 0);
    grid->addWidget(NewFilename, 1, 1);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Otherwise a focused button would take the Enter key away from the default button, "Ok".
        b->setAutoDefault(false);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("Ok"));
    Button1->setDefault(true);
    Button3 = button("Button3", QStringLiteral("Auto Change"));
    Button2 = button("Button2", QStringLiteral("Auto Change All"));
    auto* row = new QHBoxLayout;
    row->addWidget(Button1);
    row->addWidget(Button3);
    row->addWidget(Button2);
    grid->addLayout(row, 2, 0, 1, 2);
    Autochange = new QCheckBox(this);
    Autochange->setObjectName(QStringLiteral("Autochange"));
    Autochange->hide();
    dir = edit("dir");
    dir->hide();
    // Disc names are upper case; what is typed is shown so.
    connect(NewFilename, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText() moves the cursor to the end, so its place is put back; without that, typing in
        // the middle of a name would jump. setText() does not emit textEdited, so this handler
        // does not call itself.
        if (t != t.toUpper()) {
            const int at = NewFilename->cursorPosition();
            NewFilename->setText(t.toUpper());
            NewFilename->setCursorPosition(at);
        }
    });
    // textChanged also comes from setText(), so names set by the program are tested like typed
    // ones.
    connect(NewFilename, &QLineEdit::textChanged, this, [this] { updateOk(); });
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TForm19::Button1Click);
    ConnectGuarded(Button3, &QPushButton::clicked, this, &TForm19::Button3Click);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm19::Button2Click);
}

void TForm19::setClash(const QString& oldName, const QString& folder, NameTaken taken) {
    taken_ = std::move(taken);
    Autochange->setChecked(false);
    dir->setText(folder);
    OldFilename->setText(oldName);
    NewFilename->setText(oldName);
    // Needed even after setText(): when the text stays the same no signal comes, yet the test in
    // taken_ may be a new one.
    updateOk();
}

void TForm19::updateOk() {
    const QString name = NewFilename->text();
    // With no test set, no name counts as taken and the name's form alone decides.
    Button1->setEnabled(IsValidDiscFileName(name) && !(taken_ && taken_(name)));
}

void TForm19::Button1Click() {
    if (!Button1->isEnabled())
        return;
    accept();
}

// Starts from the old name, so what the user typed is dropped. ChangeFile needs a test to call;
// with none set it gets one that finds every name free.
void TForm19::Button3Click() {
    NewFilename->setText(ChangeFile(
        OldFilename->text(), taken_ ? taken_ : NameTaken([](const QString&) { return false; })));
    accept();
}

// The tick tells the caller to rename further clashes without asking; the present one is settled
// as by "Auto Change".
void TForm19::Button2Click() {
    Autochange->setChecked(true);
    Button3Click();
}

} // namespace pelm
