#pragma once
// What every production page of the main window asks of it to run a tool:
// the window's tool-run frame and its Log tab. Each page's own host adds
// what only that page needs.
#include "frame/ToolRun.h"
#include "production/CdrdaoOutput.h"

#include <QString>
#include <functional>

namespace pelm {

struct ToolPageHost {
    std::function<ToolRunResult(const ToolRunSpec&)> runTool; // the window's tool-run frame
    std::function<void(const QString&)> addLogLine;
    std::function<void()> clearLog;
    std::function<void()> showLog; // make the Log tab the active page
    // Ends the log of a failed run with the text and shows it under the caption.
    std::function<void(const QString& text, const QString& caption)> reportToolFailure;
    // Shows the Log tab's item bar (ALProgressBar2) in the given state.
    std::function<void(const BurnBar&)> showRunBar;
};

} // namespace pelm
