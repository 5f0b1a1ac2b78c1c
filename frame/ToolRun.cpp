#include "frame/ToolRun.h"

#include "frame/AppState.h"
#include "platform/EscapeKey.h"
#include "platform/HandlerGuard.h"
#include "platform/Process.h"
#include "platform/ToolNames.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace pelm {

namespace {
bool& busyFlag() {
    static bool busy = false;
    return busy;
}

// Break pressed during the tool run going on: unlike ToolAbortRequested,
// which readers consume, it stays set until the next run starts.
bool& breakFlag() {
    static bool pressed = false;
    return pressed;
}

int& longRuns() {
    static int depth = 0;
    return depth;
}

std::vector<std::function<void()>>& afterRun() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}

// Whoever waited for the end is called once nothing runs any more.
void callWaiting() {
    if (RunGoing()) {
        return;
    }
    std::vector<std::function<void()>> waiting;
    waiting.swap(afterRun());
    for (const auto& f : waiting) {
        f();
    }
}

// Ends the run: the flag drops, then whoever waited for the end is called.
void endRun() {
    busyFlag() = false;
    callWaiting();
}
} // namespace

LongRun::LongRun() {
    ++longRuns();
}

LongRun::~LongRun() {
    --longRuns();
    callWaiting();
}

bool RunGoing() {
    return busyFlag() || longRuns() > 0;
}

void AfterToolRun(std::function<void()> f) {
    if (RunGoing()) {
        afterRun().push_back(std::move(f));
    } else {
        f();
    }
}

void RequestToolBreak() {
    App.Production.ToolAbortRequested = true;
    if (busyFlag()) {
        breakFlag() = true;
    }
}

bool ToolRunBusy() {
    return busyFlag();
}

ToolRunSpec FramedRun(const ToolCommand& command, const QString& startLine, const QString& endLine,
                      const TConsoleLineEvent& onLine) {
    ToolRunSpec spec;
    spec.command = command;
    spec.startLine = startLine;
    spec.endLine = endLine;
    spec.onLine = onLine;
    return spec;
}

ToolRunSpec UnloggedRun(const ToolCommand& command, const TConsoleLineEvent& onLine) {
    ToolRunSpec spec;
    spec.command = command;
    spec.onLine = onLine;
    spec.logTab = false;
    return spec;
}

ToolRunResult RunTool(const ToolCommand& command, const TConsoleLineEvent& onLine) {
    return RunTool(command.program, command.parameters, onLine, nullptr, command.workingDir,
                   command.environment);
}

QString ToolBusyMessage() {
    return QStringLiteral(
        "Another tool is still running. Please wait until it has finished or press Break.");
}

namespace {

// Why no run may start now; empty when one may. A tool left running after a
// Break still counts: a new build or burn beside it would write the same image.
QString RunRefusal() {
    if (busyFlag()) {
        return ToolBusyMessage();
    }
    if (ReaperPending() > 0) {
        return QStringLiteral("A tool stopped with Break has not ended yet. "
                              "Please wait a moment and try again.");
    }
    return QString();
}

// Takes the guard for a run: no other starts until the returned guard goes.
QScopeGuard<void (*)()> TakeRun() {
    busyFlag() = true;
    App.Production.ToolAbortRequested = false;
    breakFlag() = false;
    return qScopeGuard(&endRun);
}

bool BreakPressed() {
    return App.Production.ToolAbortRequested || breakFlag();
}

// The reader a run hands to the runner: `onLine`, then `pump`; Break reaches
// every run, whatever its reader. An exception of the reader stops the run
// and is kept in `error`, to be raised again once the runner has let go of
// the tool.
TConsoleLineEvent GuardedReader(const TConsoleLineEvent& onLine, const std::function<void()>& pump,
                                std::exception_ptr& error) {
    return [&onLine, &pump, &error](qint64 handle, const QString& line, bool& abort) {
        try {
            if (onLine) {
                onLine(handle, line, abort);
            }
            if (pump) {
                pump();
            }
            if (BreakPressed()) {
                abort = true;
            }
        } catch (...) {
            error = std::current_exception();
            abort = true;
        }
    };
}

// What every run shares from its start to its end: it is the one run going
// on, Break is reset as it starts, and its reader passes Break on and keeps
// an exception of the caller's reader, raised again once the runner has let
// go of the tools.
class RunScope {
public:
    RunScope(const TConsoleLineEvent& onLine, const std::function<void()>& pump)
        : release_(TakeRun()), reader_(GuardedReader(onLine, pump, error_)) {}
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    const TConsoleLineEvent& reader() const { return reader_; }
    bool readerFailed() const { return bool(error_); }
    void raiseReaderError() const {
        if (error_) {
            std::rethrow_exception(error_);
        }
    }

private:
    const QScopeGuard<void (*)()> release_;
    std::exception_ptr error_;
    const TConsoleLineEvent reader_;
};

// A run refused because another is going on (RunRefusal's reason).
ToolRunResult RefusedRun(const QString& why) {
    ToolRunResult r;
    r.refused = true;
    r.error = why;
    return r;
}

// The tool is found from the program's own folder; only the run itself
// happens in its working folder. Raises when that folder is not there: this
// program's current folder stays as it is while the window's events go on
// during the run.
QString ProgramToRun(const QString& tool, const QString& workingDir) {
    if (!workingDir.isEmpty() && !QFileInfo(workingDir).isDir()) {
        throw Exception(QStringLiteral("Cannot change to the folder %1").arg(workingDir));
    }
    if (tool.contains(u'/') && QFileInfo(tool).isRelative()) {
        return QFileInfo(tool).absoluteFilePath();
    }
    return tool;
}

} // namespace

ToolRunResult RunTool(const QString& tool, const QString& params, const TConsoleLineEvent& onLine,
                      const std::function<void()>& pump, const QString& workingDir,
                      const QStringList& environment) {
    if (const QString why = RunRefusal(); !why.isEmpty()) {
        return RefusedRun(why);
    }
    ToolRunResult result;
    const RunScope scope(onLine, pump);
    const TConsoleLineEvent reader = [&](qint64 handle, const QString& line, bool& abort) {
        scope.reader()(handle, line, abort);
        if (abort) {
            result.aborted = true;
        }
    };
    // Readers get the text of the tools' log elements instead of the markup
    // around it. Only a caller without a reader gets the lines back, so no
    // list is built that nobody reads.
    try {
        const QString program = ProgramToRun(tool, workingDir);
        result.exitCode =
            RunConsoleApp(program, params, onLine ? nullptr : &result.lines, reader,
                          LogElements::Text, environment, workingDir, [] { return breakFlag(); });
        result.started = true;
    } catch (const Exception& e) {
        // The runner raises only before anything was started.
        result.error = e.message();
    }
    scope.raiseReaderError();
    return result;
}

std::vector<ToolRunResult> RunToolsSideBySide(const SideBySideRuns& runs,
                                              const TConsoleLineEvent& onLine,
                                              const std::function<void()>& pump) {
    const size_t count = size_t(std::max(0, runs.count));
    if (const QString why = RunRefusal(); !why.isEmpty()) {
        return std::vector<ToolRunResult>(count, RefusedRun(why));
    }
    std::vector<ToolRunResult> results(count);
    const RunScope scope(onLine, pump);
    const TConsoleLineEvent& reader = scope.reader();
    // Only a press while these run counts.
    const EscapeWatch escape;
    const auto stopAsked = [&] {
        if (runs.escapeStops && escape.pressed()) {
            RequestToolBreak();
        }
        return BreakPressed() || scope.readerFailed();
    };
    ConsoleAppRuns going([&] { return BreakPressed() || scope.readerFailed(); });
    const auto report = [&](int i) {
        if (runs.ended) {
            runs.ended(i, results[size_t(i)]);
        }
    };
    const auto take = [&](const std::vector<ConsoleAppRuns::Ended>& ended) {
        for (const ConsoleAppRuns::Ended& e : ended) {
            ToolRunResult& r = results[size_t(e.run)];
            r.exitCode = e.exitCode;
            r.aborted = e.stopped;
            report(e.run);
        }
    };
    constexpr int kQuietMs = 50; // events run at least this often while the tools say nothing
    int next = 0;
    bool stopped = false;
    for (;;) {
        if (!stopped && stopAsked()) {
            stopped = true;
            take(going.endAll());
        }
        scope.raiseReaderError();
        if (!stopped && next < runs.count && going.going() < std::max(1, runs.atOnce)) {
            const int i = next++;
            const ToolCommand c = runs.prepare(i);
            if (stopAsked()) {
                continue;
            }
            ToolRunResult& r = results[size_t(i)];
            try {
                going.start(i, ProgramToRun(c.program, c.workingDir), c.parameters, reader,
                            c.environment, c.workingDir);
                r.started = true;
            } catch (const Exception& e) {
                r.error = e.message();
                report(i);
            }
            continue;
        }
        if (going.going() == 0) {
            break;
        }
        take(going.poll(kQuietMs));
        if (pump) {
            pump();
        }
    }
    for (ToolRunResult& r : results) {
        if (!r.started && r.error.isEmpty()) {
            r.aborted = true;
        }
    }
    return results;
}

QString GetVcdxbuildVersion() {
    const QString tool = ToolFile("vcdxbuild.exe");
    if (tool.isEmpty()) {
        return "n/a";
    }
    const ToolRunResult run = RunTool(tool, "-V", nullptr);
    const QStringList& lines = run.lines;
    return lines.isEmpty() || lines.first().isEmpty() ? QString("n/a") : lines.first();
}

} // namespace pelm
