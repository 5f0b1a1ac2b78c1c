#pragma once
// The Log tab's item bar (ALProgressBar2) for the runs that report no
// progress of their own (mplex, bbDMUX, the encoder's audio jobs): a run
// starts it afresh and ends it with its own outcome, so that what an earlier
// run left there ("failed at 100%" of a build) never stands beside a later
// run's lines.
#include "production/CdrdaoOutput.h"

namespace pelm {

// Empty at 0%: nothing of an earlier run.
BurnBar RunStartBar();
// Full, "done 100%", after a run that did its work; "failed at 0%" after one
// that did not.
BurnBar RunEndBar(bool succeeded);

} // namespace pelm
