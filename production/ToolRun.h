#pragma once
// One tool run at a time. Every outside console tool of the program is run
// through RunTool (or, from the main window, through TForm1::RunToolFrame,
// which adds the Log tab around it). RunTool:
// - refuses to start while another run is going on (the line readers let
//   window events run, so a second start could otherwise re-enter), and while
//   a tool that was stopped with Break has not ended yet;
// - resets the Break request (ToolAbortRequested) when the run starts;
// - runs the tool through RunConsoleApp, hands each line to the reader and
//   then lets pending work run (the `pump`, normally the window's events);
// - reports a tool that could not be started instead of raising.
#include "frame/ConsoleApp.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace pelm {

// State the build, the burn and the Log tab share.
struct ProductionState {
    // Set by the Log tab's "Break"; read and reset by the line readers that
    // honour it. Also reset when a run starts.
    bool ToolAbortRequested = false;
    // A parse failure (or any other failure) of the last image build.
    bool BuildParseFailed = false;
    // Items of the disc description that vcdxbuild scans (the item bar's maximum).
    int ScanItemCount = 0;
};

extern ProductionState Production;

struct ToolRunResult {
    bool refused = false; // another run was going on; nothing was started
    bool started = false; // the tool ran (its exit code is valid)
    int exitCode = -1;    // kStillActive when the tool outlived a stop request
    bool aborted = false; // the line reader asked the run to stop
    QString error;        // why the tool could not be started (refused or missing)
    // Without a reader: the completed output lines, log elements as their text.
    QStringList lines;
};

// True while a run is going on: the one flag that says a tool runs.
bool ToolRunBusy();

// A window's long run that starts tools on its way (a menu composed frame by
// frame and then encoded, a slide show converted picture by picture): while
// one lives, a window asked to close waits for its end as for a tool run.
class LongRun {
public:
    LongRun();
    ~LongRun();
    LongRun(const LongRun&) = delete;
    LongRun& operator=(const LongRun&) = delete;
};

// True while a tool or a long run is going on.
bool RunGoing();

// Calls `f` once the tool run and the long runs going on have ended (at once
// when none is going on): a window that is asked to close during a run closes
// after it.
void AfterToolRun(std::function<void()> f);

// "Break": asks the run going on to stop. Line readers that honour
// ToolAbortRequested see the request; the tool itself, with every program it
// started (each one of a shell pipeline), is ended at its next output line,
// whatever its reader does. Without a tool running only ToolAbortRequested is
// set (a run resets it when it starts).
void RequestToolBreak();

// Runs `tool` (a Windows tool name, a path or a bare name; see RunConsoleApp)
// with the parameter text `params`. `onLine` may be null. `pump` runs after
// every line (the main window lets its events run there); it may be null.
// With a `workingDir` the tool runs in that folder; a `searchPath` is the
// tool's PATH (the program's own PATH never changes).
ToolRunResult RunTool(const QString& tool, const QString& params, const TConsoleLineEvent& onLine,
                      const std::function<void()>& pump = nullptr,
                      const QString& workingDir = QString(), const QString& searchPath = QString());

// The text shown when a second run is refused.
QString ToolBusyMessage();

} // namespace pelm
