// Controls and main-window routines of the language, plug-in and online services.
#include "frame/AppState.h"
#include "frame/PelmMain.h"

#include <QCheckBox>

namespace pelm {

void TForm1::buildServicesControls() {}

// Applies the language file chosen by the Language box; there are no
// language files yet, so nothing is read.
void TForm1::LanguageChange() {}

// Loads the plug-ins found under the program's plug-in folder; none are
// loaded yet.
void TForm1::LoadAllPlugins() {}

// Sends the plug-ins their closing messages and unloads them; with no plug-in
// loaded there is nothing to tell.
void TForm1::CloseAllPlugins() {}

// Tests the connection and loads the online lists; without the online
// services there is no connection.
void TForm1::StartOnlineServices() {
    EnableInternet->setChecked(false);
    setPanelText(3, QStringLiteral("No Internet"));
}

} // namespace pelm
