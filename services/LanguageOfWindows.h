#pragma once
// The language of the program's windows: the main window's loader, the
// loaders of the menu generator's windows and our english.lang put in place.
// The main window's Language menu and box (app/MainWindowLanguage.cpp) call
// the loader.
#include <QList>
#include <QString>

class QAction;
class QComboBox;
class QWidget;

namespace pelm {

class TForm2;
class TForm13;

// Applies the language file that `text` (the Language box) chooses to `window`,
// the main window; of its Language menu `items` only the chosen one ends checked.
// When the file is missing the window keeps its texts, and the item of the
// language in use ends checked. Returns the text of the language in use, which
// the box shows (`text` unless the file was missing).
QString LoadMainWindowLanguage(QWidget& window, const QString& text, const QList<QAction*>& items);

// How many times the main window's loader has run since the start.
int MainWindowLanguageLoads();

// Puts our english.lang into AppDir/Language when the folder has none.
void InstallLanguageFiles();

// The loaders that the menu generator window, the menu type dialog and the
// item dialogs run first whenever they are shown: each takes the language
// that `language` (the Settings page's box) shows then.
void InstallDialogLanguages(TForm2& generator, TForm13& menuType, QComboBox* language);

} // namespace pelm
