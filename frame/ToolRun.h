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
#include <vector>

namespace pelm {

// One console-program run: the program file and its parameter text, which the
// runner splits into arguments by the Windows command-line rules.
// The members have initialisers so that a command may name only its first ones.
struct ToolCommand {
    QString program{};
    QString parameters{};
    QString workingDir{}; // the tool's current folder; empty: the program's
    // "NAME=value" entries added to the tool's environment (a PATH of its own,
    // ToolsFolderFirstEnvironment); empty: the program's environment.
    QStringList environment{};
    bool operator==(const ToolCommand&) const = default;
};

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
// With a `workingDir` the tool runs in that folder; `environment` adds
// "NAME=value" entries to the tool's environment (the program's own never
// changes).
ToolRunResult RunTool(const QString& tool, const QString& params, const TConsoleLineEvent& onLine,
                      const std::function<void()>& pump = nullptr,
                      const QString& workingDir = QString(), const QStringList& environment = {});

// Several commands run side by side (the encodes of a menu's zoom movies),
// at most `atOnce` at a time, on the calling thread as every run is: the tools
// work on the other cores while the thread reads their lines and prepares the
// next command.
struct SideBySideRuns {
    int count = 0;  // commands 0 .. count - 1, started in that order
    int atOnce = 1; // 1: one after another
    // Gives command i just before it starts; it may make the files the command
    // reads and let events run meanwhile, while the commands started before
    // go on.
    std::function<ToolCommand(int i)> prepare;
    // Called once command i has ended, or could not start, with how it went.
    std::function<void(int i, const ToolRunResult&)> ended;
    // Escape pressed while the commands run (EscapeWatch) stops them as
    // Break does; a press from before the run does not.
    bool escapeStops = false;
};

// Runs `runs` under the rules of RunTool: refused as a whole while another
// run is going on, and the one run going on while it lasts (a second tool
// start is refused meanwhile). Every command's lines go to `onLine` as they
// come; `pump` runs after every line and while the tools are quiet. Break (or
// the stop key) ends every command going on at once and starts no further
// one: those come back with `aborted` and not `started`. A command that cannot
// start has its error in its result; the others go on.
std::vector<ToolRunResult> RunToolsSideBySide(const SideBySideRuns& runs,
                                              const TConsoleLineEvent& onLine,
                                              const std::function<void()>& pump = nullptr);

// How the main window runs `command` (TForm1::RunToolFrame): the Log tab is
// shown and cleared, `startLine` and an empty line are logged, the tool runs
// through RunTool with `onLine` (null: each line is logged as it is), then an
// empty line and `endLine` are logged. The Break button shows as `showBreak`
// says.
struct ToolRunSpec {
    ToolCommand command;
    QString startLine;        // e.g. "Starting VCDxBuild process..."
    QString endLine;          // e.g. "VCDxBuild finished"
    TConsoleLineEvent onLine; // the run's line reader
    bool showBreak = true;    // the burn hides Break while it runs
    // false: the run stays on the current tab and writes nothing to the
    // log (the stream information on the "View" tab, the CD-XA conversion).
    bool logTab = true;
};

// The one way a command becomes a run of the window: on the Log tab between
// `startLine` and `endLine`, its lines read by `onLine` (null: logged).
ToolRunSpec FramedRun(const ToolCommand& command, const QString& startLine, const QString& endLine,
                      const TConsoleLineEvent& onLine = nullptr);
// A run of the window that stays on the current tab and logs nothing; its
// lines go to `onLine`.
ToolRunSpec UnloggedRun(const ToolCommand& command, const TConsoleLineEvent& onLine);

// How the main window runs several commands side by side
// (TForm1::RunToolsFrame): as one command, between `startLine` and `endLine`.
struct SideBySideSpec {
    SideBySideRuns runs;
    QString startLine;
    QString endLine;
};

// Runs one command (framed by the window, or plainly through RunTool) and
// gives how it went: what every piece of logic that starts tools is given.
using ToolRunner = std::function<ToolRunResult(const ToolCommand&)>;

// Runs `command` through RunTool, without a window (no pump).
ToolRunResult RunTool(const ToolCommand& command, const TConsoleLineEvent& onLine = nullptr);

// The text shown when a second run is refused.
QString ToolBusyMessage();

// The first line of "vcdxbuild -V" run from the tools folder (or PATH), "n/a"
// when the tool is not there or said nothing. The runner's errors propagate.
QString GetVcdxbuildVersion();

} // namespace pelm
