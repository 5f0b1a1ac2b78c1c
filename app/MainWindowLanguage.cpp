// The main window's Language menu and box: each pick runs the language loader.
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "platform/HandlerGuard.h"
#include "services/LanguageFile.h"
#include "services/LanguageOfWindows.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace pelm {

void TForm1::buildLanguageMenu() {
    QAction* before = Exit1;
    // Before the separator that precedes Exit.
    const QList<QAction*> items = Project1->actions();
    const int exitAt = int(items.indexOf(Exit1));
    if (exitAt > 0 && items[exitAt - 1]->isSeparator()) {
        before = items[exitAt - 1];
    }
    Language1 = new QMenu(QStringLiteral("Language"), Project1);
    Language1->setObjectName(QStringLiteral("Language1"));
    Project1->insertMenu(before, Language1);
    for (const LanguageMenuEntry& entry : kLanguageMenu) {
        QAction* item = Language1->addAction(QString::fromLatin1(entry.caption));
        item->setObjectName(QString::fromLatin1(entry.item));
        item->setCheckable(true);
        LanguageItems << item;
        ConnectGuarded(item, &QAction::triggered, this, [this, item] { LanguageItemClick(item); });
    }
    LanguageItems.first()->setChecked(true);
    Language1->setDefaultAction(LanguageItems.first());

    // Picked from the list or typed: a text set by code does not load.
    ConnectGuarded(SettingsPage->Language, &QComboBox::activated, this, &TForm1::LanguageChange);
    ConnectGuarded(SettingsPage->Language->lineEdit(), &QLineEdit::textEdited, this,
                   &TForm1::LanguageChange);
}

void TForm1::LanguageItemClick(QAction* Sender) {
    const int index = int(LanguageItems.indexOf(Sender));
    if (index < 0) {
        return;
    }
    SettingsPage->Language->setEditText(QString::fromLatin1(kLanguageMenu[index].text));
    for (QAction* item : LanguageItems) {
        item->setChecked(item == Sender);
    }
    LanguageChange();
}

void TForm1::LanguageChange() {
    QComboBox* box = SettingsPage->Language;
    const QString inUse = LoadMainWindowLanguage(*this, box->currentText(), LanguageItems);
    // A file that is missing leaves the window in the language it was in.
    if (inUse != box->currentText()) {
        box->setEditText(inUse);
    }
}

void TForm1::StartLanguage() {
    InstallLanguageFiles();
    if (!DontchangeLanguageatstartupleaveenglish1->isChecked()) {
        LanguageChange();
    }
}

} // namespace pelm
