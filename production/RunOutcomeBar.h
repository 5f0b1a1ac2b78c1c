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
// The bar once a run of the window has ended: what a reader that drove the
// bar (a build, an encode) left there stays; a bar still as the run started
// it (a run that reports no progress, such as mplex or a still encode) gets
// the run's outcome.
BurnBar RunFinalBar(const BurnBar& shown, bool succeeded);

} // namespace pelm
