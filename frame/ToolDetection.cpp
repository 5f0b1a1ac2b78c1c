// Detection of the outside tools at start-up.
#include "frame/PelmMain.h"

namespace pelm {

// Looks for the outside tools and enables the controls that need them.
void TForm1::LookForTools() {}

// Tests the installed VCDImager's version.
void TForm1::TestVCDImager() {}

} // namespace pelm
