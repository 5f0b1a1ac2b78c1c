// Passive displays of the main window.
#include "frame/PelmMain.h"

namespace pelm {

// Draws the memory gauge.
void TForm1::MemoryShow() {}

} // namespace pelm
