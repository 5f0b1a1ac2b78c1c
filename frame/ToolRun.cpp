#include "frame/ToolRun.h"

#include "frame/AppState.h"
#include "platform/HandlerGuard.h"
#include "platform/Process.h"
#include "platform/ToolNames.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>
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

ToolRunResult RunTool(const QString& tool, const QString& params, const TConsoleLineEvent& onLine,
                      const std::function<void()>& pump, const QString& workingDir,
                      const QStringList& environment) {
    ToolRunResult result;
    // A tool left running after a Break still counts: a new build or burn
    // beside it would write the same image.
    if (busyFlag() || ReaperPending() > 0) {
        result.refused = true;
        result.error = busyFlag() ? ToolBusyMessage()
                                  : QStringLiteral("A tool stopped with Break has not ended yet. "
                                                   "Please wait a moment and try again.");
        return result;
    }
    busyFlag() = true;
    const auto release = qScopeGuard(endRun);
    App.Production.ToolAbortRequested = false;
    breakFlag() = false;
    // An exception of the reader stops the run and is raised again once the
    // runner has let go of the tool.
    std::exception_ptr readerError;
    const TConsoleLineEvent reader = [&](qint64 handle, const QString& line, bool& abort) {
        try {
            if (onLine) {
                onLine(handle, line, abort);
            }
            if (pump) {
                pump();
            }
            // Break reaches every run, whatever its reader.
            if (App.Production.ToolAbortRequested || breakFlag()) {
                abort = true;
            }
        } catch (...) {
            readerError = std::current_exception();
            abort = true;
        }
        if (abort) {
            result.aborted = true;
        }
    };
    // The tool is found from the program's own folder; only the run itself
    // happens in `workingDir`.
    QString program = tool;
    if (tool.contains(u'/') && QFileInfo(tool).isRelative()) {
        program = QFileInfo(tool).absoluteFilePath();
    }
    // Only the tool runs there: this program's current folder stays as it is
    // while the window's events go on during the run.
    if (!workingDir.isEmpty() && !QFileInfo(workingDir).isDir()) {
        result.error = QStringLiteral("Cannot change to the folder %1").arg(workingDir);
        return result;
    }
    // Readers get the text of the tools' log elements instead of the markup
    // around it. Only a caller without a reader gets the lines back, so no
    // list is built that nobody reads.
    try {
        result.exitCode =
            RunConsoleApp(program, params, onLine ? nullptr : &result.lines, reader,
                          LogElements::Text, environment, workingDir, [] { return breakFlag(); });
        result.started = true;
    } catch (const Exception& e) {
        // The runner raises only before anything was started.
        result.error = e.message();
    }
    if (readerError) {
        std::rethrow_exception(readerError);
    }
    return result;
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
