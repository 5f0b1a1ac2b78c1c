#pragma once
// Stop requests by signal for our own console tools. The program stops a tool
// by sending SIGTERM to the tool's process group; a terminal sends SIGINT or
// SIGHUP. A tool that writes work files must take them away before it ends,
// so it catches these signals: the handler only notes which one came (the
// one thing that is safe inside a handler), and the tool asks StopSignal()
// between its steps and while it waits for the programs it started, cleans
// up on its main path, and then ends with EndByStopSignal().
namespace pelm {

// Catches SIGTERM, SIGINT and SIGHUP from now on.
void CatchStopSignals();

// The stop signal that came, 0 while none did.
int StopSignal();

// Ends the process by the stop signal that came, with its default action, so
// that whoever stopped the tool sees it ended by that signal.
[[noreturn]] void EndByStopSignal();

} // namespace pelm
