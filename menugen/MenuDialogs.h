#pragma once
// Connects the menu generator window to its item dialogs: each opening makes
// a new dialog in the host's colour, shows it modally and releases it.
namespace pelm {

class TForm2;

void InstallMenuDialogs(TForm2& editor);

} // namespace pelm
