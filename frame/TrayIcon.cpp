// The tray icon of the main window.
#include "frame/PelmMain.h"

namespace pelm {

// Adds the icon to the notification area.
void TForm1::AddTrayIcon() {}

} // namespace pelm
