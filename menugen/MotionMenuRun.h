#pragma once
// A motion menu's frames encoded into its menu file on the host's Log tab, as
// the generator's still menus are: jpeg2yuv | mpeg2enc, its lines moving the
// Log tab's two bars, then mplex, each run framed on the Log tab and stopped
// with Break. The menu then joins the project through the host.
#include "production/MotionMenuEncode.h"

#include <functional>

namespace pelm {

class GeneratorHost;

// Why a run's tools were stopped: Break, or a close of the generator's window,
// alone or as the program ends.
enum class RunStopCause { Break, WindowClosed, ProgramClosed };

// Runs `job` (`frameTotal` frames plus copies) on the host's Log tab. True when
// the menu file was made. A stopped run removes what it began and says why
// (`cause`, asked once it stopped; Break without one) in one log line, no box;
// a missing or empty file is named in the log and in a message.
bool RunMotionMenu(GeneratorHost& host, const MotionMenuJob& job, int frameTotal,
                   const std::function<RunStopCause()>& cause = nullptr);

} // namespace pelm
