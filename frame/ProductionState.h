#pragma once
// What the build, the burn and the Log tab share while tools run; part of the
// program's state (App.Production).

namespace pelm {

struct ProductionState {
    // Set by the Log tab's "Break"; read and reset by the line readers that
    // honour it. Also reset when a run starts.
    bool ToolAbortRequested = false;
    // A parse failure (or any other failure) of the last image build.
    bool BuildParseFailed = false;
    // Items of the disc description that vcdxbuild scans (the item bar's maximum).
    int ScanItemCount = 0;
};

} // namespace pelm
