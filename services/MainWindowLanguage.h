#pragma once
// The main window's language: the Language menu, the Language box's events,
// the loader, and the loaders of the menu generator's windows.
namespace pelm {

class TForm1;
class TForm2;
class TForm13;

// Builds the Language menu under Project1 and runs the loader on every pick
// or typed change of the Language box (never on a text set by code).
void buildLanguageMenu(TForm1& form);

// How many times the main window's loader has run since the start.
int MainWindowLanguageLoads();

// Puts our english.lang into AppDir/Language when the folder has none.
void InstallLanguageFiles();

// The loaders that the menu generator window, the menu type dialog and the
// item dialogs run first whenever they are shown.
void InstallDialogLanguages(TForm2& generator, TForm13& menuType);

} // namespace pelm
