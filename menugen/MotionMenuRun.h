#pragma once
// A motion menu's frames encoded into its menu file on the host's Log tab, as
// the generator's still menus are: jpeg2yuv | mpeg2enc, its lines moving the
// Log tab's two bars, then mplex, each run framed on the Log tab and stopped
// with Break. The menu then joins the project through the host.
#include "production/MotionMenuEncode.h"

namespace pelm {

class GeneratorHost;

// Runs `job` (`frameTotal` frames plus copies) on the host's Log tab. True when
// the menu file was made. A run stopped with Break removes what it began and
// says so in one log line, no box; a missing or empty file is named in the log
// and in a message.
bool RunMotionMenu(GeneratorHost& host, const MotionMenuJob& job, int frameTotal);

} // namespace pelm
