#include "services/LanguageOfWindows.h"

#include "frame/AppState.h"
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
#include <QPointer>
#include <QVariant>

namespace pelm {

namespace {

int loads = 0;

// The main window's language box; gone with the window.
QPointer<QComboBox> languageBox;

QString LanguageText() {
    return languageBox ? languageBox->currentText() : QString();
}

// A dialog's loader: the language of the main window's box, no menu items,
// no German block.
void LoadDialogLanguage(QWidget& window, std::span<const LanguageRead> reads, bool withLeer) {
    const LanguageChoice choice = ChooseLanguage(LanguageText(), App.AppDir, withLeer);
    // The main window has said that the file is missing; the window keeps its texts.
    if (!choice.chosen || !QFileInfo::exists(LanguageFilePath(App.AppDir, choice.fileName))) {
        return;
    }
    LanguageFile file;
    try {
        file = LanguageFile::open(LanguageFilePath(App.AppDir, choice.fileName), choice.charset);
    } catch (const EInOutError&) {
        return; // a file that cannot be read: said by the main window too
    }
    WindowLanguageTargets targets(&window);
    ApplyLanguage(file, reads, choice.charset, false, targets);
}

} // namespace

namespace {

// The window's texts came from the file this text chose; before any load
// they are its own English ones.
const char* const kInUse = "pelmLanguageInUse";

QString LanguageInUse(const QWidget& window) {
    const QVariant text = window.property(kInUse);
    return text.isValid() ? text.toString() : QString::fromLatin1(kLanguageMenu[0].text);
}

void CheckItemOf(const LanguageChoice& choice, const QList<QAction*>& items) {
    for (QAction* item : items) {
        item->setChecked(false);
    }
    if (choice.chosen && choice.menuItem >= 0 && choice.menuItem < items.size()) {
        items[choice.menuItem]->setChecked(true);
    }
}

} // namespace

QString LoadMainWindowLanguage(QWidget& window, const QString& text, const QList<QAction*>& items) {
    ++loads;
    const LanguageChoice choice = ChooseLanguage(text, App.AppDir);
    CheckItemOf(choice, items);
    if (!choice.chosen) {
        return text;
    }
    const QString path = LanguageFilePath(App.AppDir, choice.fileName);
    // Reading a missing file would clear every text that has no default.
    if (!QFileInfo::exists(path)) {
        const QString inUse = LanguageInUse(window);
        CheckItemOf(ChooseLanguage(inUse, App.AppDir), items);
        ShowError(QStringLiteral("The language file \"%1\" is missing: the texts stay as they are.")
                      .arg(QDir::toNativeSeparators(path)));
        return inUse;
    }
    const LanguageFile file = LanguageFile::open(path, choice.charset);
    WindowLanguageTargets targets(&window);
    ApplyLanguage(file, MainWindowReads(), choice.charset, text == QLatin1String("german"),
                  targets);
    window.setProperty(kInUse, text);
    return text;
}

int MainWindowLanguageLoads() {
    return loads;
}

void InstallLanguageFiles() {
    const QString folder = App.AppDir + QStringLiteral("/Language");
    QDir().mkpath(folder);
    const QString target = LanguageFilePath(App.AppDir, QStringLiteral("english.lang"));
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

void InstallDialogLanguages(TForm2& generator, TForm13& menuType, QComboBox* language) {
    languageBox = language;
    generator.LanguageChange = [](TForm2& w) { LoadDialogLanguage(w, MenuGeneratorReads(), true); };
    // The menu type dialog knows no "leerText".
    menuType.LanguageChange = [](TForm13& w) { LoadDialogLanguage(w, MenuTypeReads(), false); };
    TForm3::LanguageChange = [](TForm3& w) { LoadDialogLanguage(w, ChapterItemReads(), true); };
    TForm4::LanguageChange = [](TForm4& w) { LoadDialogLanguage(w, TextItemReads(), true); };
}

} // namespace pelm
