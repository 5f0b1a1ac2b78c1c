#pragma once
// The graphic progress bars of the Log tab as the tool readers see them
// (plain BurnBar states), and back onto the widgets.
#include "production/CdrdaoOutput.h"

namespace pelm {

class TALProgressBar;

BurnBar BarState(const TALProgressBar* bar);
void ShowBar(TALProgressBar* bar, const BurnBar& b);

} // namespace pelm
