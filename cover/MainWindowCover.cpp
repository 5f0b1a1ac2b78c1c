// Controls of the cover designer on the main window.
#include "frame/PelmMain.h"

namespace pelm {

void TForm1::buildCoverControls() {}

} // namespace pelm
