/*
 * Builds the plug-ins dialog in code and reports the user's choice through its public members. All
 * three buttons close it by accept(), so the dialog result does not tell them apart: the caller
 * reads `Loaded` and `FileName` for a file to load, and the list's check marks for the rest. The
 * list starts empty and is filled from outside.
 */
#include "services/PluginForm.h"

#include "frame/AppState.h"
#include "frame/NamedControls.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "services/PluginHost.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

TForm70::TForm70(QWidget* parent) : TMMForm(parent) {
    setObjectName(QStringLiteral("Form70"));
    setWindowTitle(QStringLiteral("Plugins"));
    auto* layout = new QVBoxLayout(this);
    Label1 = named(new QLabel(QStringLiteral("Loaded Plugins"), this), "Label1");
    CheckListBox1 = named(new QListWidget(this), "CheckListBox1");
    layout->addWidget(Label1);
    layout->addWidget(CheckListBox1, 1);
    auto* buttons = new QHBoxLayout;
    Button2 = button("Button2", QStringLiteral("Load"));
    Button3 = button("Button3", QStringLiteral("Unload"));
    Button1 = button("Button1", QStringLiteral("Close"));
    for (QPushButton* b : {Button2, Button3, Button1})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    Loaded = check("Loaded", QStringLiteral("Loaded"));
    // The box serves only as a flag for the caller. It is in no layout, so the dialog must be its
    // parent to own it.
    Loaded->setParent(this);
    Loaded->hide();
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TForm70::Button1Click);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm70::Button2Click);
    ConnectGuarded(Button3, &QPushButton::clicked, this, &TForm70::Button3Click);
}

void TForm70::Button1Click() {
    accept();
}

void TForm70::Button3Click() {
    accept();
}

void TForm70::Button2Click() {
    const QString name = PromptOpenFile(QString(), QString::fromLatin1(kPluginFilter),
                                        App.AppDir + QStringLiteral("/plugins"), QString());
    // Without a chosen file the dialog stays open, and `FileName` and `Loaded` keep their values.
    if (name.isEmpty())
        return;
    FileName = name;
    Loaded->setChecked(true);
    accept();
}

} // namespace pelm
