/*
 * Connects the Language menu and the Language box to a loader that puts the texts of a language
 * file on the main window, and gives the menu generator's windows loaders of their own. A load
 * resolves the box's text to a file name and a character set, checks that the file exists, and
 * runs a table of reads over the targets of one window. The box's text is the state they share: a
 * menu pick writes to it, and the dialogs read it through Form1.
 */
#include "services/MainWindowLanguage.h"

#include "frame/AppState.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "menugen/ChapterItemDialog.h"
#include "menugen/MenuTypeDialog.h"
#include "menugen/PageEditor.h"
#include "menugen/TextItemDialog.h"
#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "services/LanguageFile.h"
#include "services/WindowLanguageTargets.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

namespace pelm {

namespace {

// Counts the calls of LanguageChange, including those that return before a file is read. The
// dialogs' loads are not counted.
int loads = 0;

QString LanguageText() {
    return Form1 && Form1->SettingsPage->Language ? Form1->SettingsPage->Language->currentText()
                                                  : QString();
}

// A dialog's loader: the language of the main window's box, no menu items,
// no German block.
void LoadDialogLanguage(QWidget& window, std::span<const LanguageRead> reads, bool withLeer) {
    const LanguageChoice choice = ChooseLanguage(LanguageText(), App.AppDir, withLeer);
    // The main window has said that the file is missing; the window keeps its texts.
    if (!choice.chosen || !QFileInfo::exists(LanguageFilePath(App.AppDir, choice.fileName))) {
        return;
    }
    const LanguageFile file =
        LanguageFile::open(LanguageFilePath(App.AppDir, choice.fileName), choice.charset);
    WindowLanguageTargets targets(&window);
    ApplyLanguage(file, reads, choice.charset, false, targets);
}

} // namespace

void buildLanguageMenu(TForm1& form) {
    QAction* before = form.Exit1;
    // Before the separator that precedes Exit.
    const QList<QAction*> items = form.Project1->actions();
    // The index is -1 when Exit1 is not in the menu and 0 when it comes first; neither has an item
    // before it to test. With Exit1 at 5 and a separator at 4, the menu goes in before item 4.
    const int exitAt = int(items.indexOf(form.Exit1));
    if (exitAt > 0 && items[exitAt - 1]->isSeparator())
        before = items[exitAt - 1];
    form.Language1 = new QMenu(QStringLiteral("Language"), form.Project1);
    form.Language1->setObjectName(QStringLiteral("Language1"));
    form.Project1->insertMenu(before, form.Language1);
    // The items are added in table order, so an item's position in LanguageItems is also its index
    // in kLanguageMenu. LanguageItemClick depends on that.
    for (const LanguageMenuEntry& entry : kLanguageMenu) {
        QAction* item = form.Language1->addAction(QString::fromLatin1(entry.caption));
        item->setObjectName(QString::fromLatin1(entry.item));
        item->setCheckable(true);
        form.LanguageItems << item;
        QObject::connect(item, &QAction::triggered, &form,
                         [&form, item] { Guarded([&] { form.LanguageItemClick(item); }); });
    }
    form.LanguageItems.first()->setChecked(true);
    form.Language1->setDefaultAction(form.LanguageItems.first());

    // Picked from the list or typed: a text set by code does not load.
    QObject::connect(form.SettingsPage->Language, &QComboBox::activated, &form,
                     [&form] { Guarded([&] { form.LanguageChange(); }); });
    // The box must be editable, since lineEdit() gives null for one that is not.
    QObject::connect(form.SettingsPage->Language->lineEdit(), &QLineEdit::textEdited, &form,
                     [&form] { Guarded([&] { form.LanguageChange(); }); });
}

void TForm1::LanguageItemClick(QAction* Sender) {
    const int index = int(LanguageItems.indexOf(Sender));
    if (index < 0)
        return;
    // Setting the text this way emits neither activated nor textEdited, so the loader has to be
    // called below.
    SettingsPage->Language->setEditText(QString::fromLatin1(kLanguageMenu[index].text));
    for (QAction* item : LanguageItems)
        item->setChecked(item == Sender);
    // The loader clears the marks set above and marks the item of the choice it resolves, so the
    // final mark comes from there.
    LanguageChange();
}

void TForm1::LanguageChange() {
    ++loads;
    // The marks go before the choice is known, so a text that names no language leaves no item
    // checked.
    for (QAction* item : LanguageItems)
        item->setChecked(false);
    const QString text = SettingsPage->Language->currentText();
    const LanguageChoice choice = ChooseLanguage(text, App.AppDir);
    if (!choice.chosen)
        return;
    // A chosen language whose menuItem lies outside the list is still loaded, but without a mark.
    if (choice.menuItem >= 0 && choice.menuItem < LanguageItems.size())
        LanguageItems[choice.menuItem]->setChecked(true);
    const QString path = LanguageFilePath(App.AppDir, choice.fileName);
    // Reading a missing file would clear every text that has no default.
    if (!QFileInfo::exists(path)) {
        ShowError(QStringLiteral("The language file \"%1\" is missing: the texts stay as they are.")
                      .arg(QDir::toNativeSeparators(path)));
        return;
    }
    const LanguageFile file = LanguageFile::open(path, choice.charset);
    WindowLanguageTargets targets(this);
    ApplyLanguage(file, MainWindowReads(), choice.charset, text == QLatin1String("german"),
                  targets);
}

// The installation comes first, so that a load of English on a new folder finds its file. When the
// menu option is checked, the file is still installed but nothing is loaded.
void TForm1::StartLanguage() {
    InstallLanguageFiles();
    if (!DontchangeLanguageatstartupleaveenglish1->isChecked()) {
        LanguageChange();
    }
}

int MainWindowLanguageLoads() {
    return loads;
}

void InstallLanguageFiles() {
    const QString folder = App.AppDir + QStringLiteral("/Language");
    QDir().mkpath(folder);
    const QString target = LanguageFilePath(App.AppDir, QStringLiteral("english.lang"));
    // An existing file is left as it is, so changes made to it survive the next start.
    if (QFileInfo::exists(target))
        return;
    QFile ours(QStringLiteral(":/Language/english.lang"));
    if (!ours.open(QIODevice::ReadOnly))
        return;
    // A folder that cannot take it leaves the program in its own texts.
    try {
        WriteFileAtomically(target, ours.readAll());
    } catch (const EInOutError&) {
    }
}

void InstallDialogLanguages(TForm2& generator, TForm13& menuType) {
    generator.LanguageChange = [](TForm2& w) { LoadDialogLanguage(w, MenuGeneratorReads(), true); };
    // The menu type dialog knows no "leerText".
    menuType.LanguageChange = [](TForm13& w) { LoadDialogLanguage(w, MenuTypeReads(), false); };
    // These two are set through the class name, so one loader serves every instance of the dialog.
    TForm3::LanguageChange = [](TForm3& w) { LoadDialogLanguage(w, ChapterItemReads(), true); };
    TForm4::LanguageChange = [](TForm4& w) { LoadDialogLanguage(w, TextItemReads(), true); };
}

} // namespace pelm
