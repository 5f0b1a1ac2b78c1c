#pragma once
// The one way the program runs an outside console tool: start it with its
// output and error output on one pipe, cut what it writes into lines, hand
// the lines to an optional list and an optional per-line callback, and return
// its exit code.
#include "frame/ConsoleLines.h" // TConsoleLineEvent

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace pelm {

// The exit code returned for a tool still running 500 ms after it closed its
// output (or after the callback stopped the run).
constexpr int kStillActive = 259;

// How a tool's log elements (`<log level=...>text</log>`) reach the callback.
enum class LogElements {
    TextWithList, // as their text when a list is given, else as written
    Text,         // always as their text, for a caller that keeps no list
};

// Runs FileName (absolute, relative or bare; no extension or ".exe") with the
// parameter text Params, split into arguments by the Windows command-line
// rules and never given to a shell. Lines, when given, receives completed
// lines (only appended to). Raises EInOutError with the runner's messages when
// the tool cannot be run; nothing is started then. The "NAME=value" entries of
// `environment` are added to the tool's environment and a `workingDir` is the
// folder it runs in (this process's own environment and current folder stay as
// they are).
// A stop asked by the callback only stops the reading; the tool goes on,
// unless `endOnStop` says true at that moment: then the tool and everything
// it started (every program of a shell pipeline) are ended before the runner
// returns, within about 2 x kEndGraceMs.
int RunConsoleApp(const QString& FileName, const QString& Params, QStringList* Lines = nullptr,
                  const TConsoleLineEvent& OnLine = nullptr,
                  LogElements logElements = LogElements::TextWithList,
                  const QStringList& environment = {}, const QString& workingDir = QString(),
                  const std::function<bool()>& endOnStop = nullptr);

// How long an ended tool is given to go after SIGTERM before SIGKILL.
constexpr int kEndGraceMs = 800;

class ChildProcess;

// Several console tools running side by side, each started and read as
// RunConsoleApp does, all read from the calling thread: poll() waits for
// output of any of them, cuts it into each tool's own lines and hands them to
// that tool's callback, and says which tools have ended. Whatever still runs
// when this object goes (its caller left by an error) is ended with
// everything it started.
class ConsoleAppRuns {
public:
    struct Ended {
        int run = -1;         // the number the run was started with
        int exitCode = -1;    // kStillActive as RunConsoleApp gives it
        bool stopped = false; // ended by endAll() or a callback's stop request
    };

    // A callback's stop request ends every tool going on when `endOnStop`
    // says true at that moment; otherwise only that tool's reading stops.
    explicit ConsoleAppRuns(const std::function<bool()>& endOnStop = nullptr);
    ~ConsoleAppRuns();
    ConsoleAppRuns(const ConsoleAppRuns&) = delete;
    ConsoleAppRuns& operator=(const ConsoleAppRuns&) = delete;

    // Starts FileName as RunConsoleApp does (its log elements come as their
    // text) and raises its errors; nothing is started then. `run` names it
    // in what poll() gives back.
    void start(int run, const QString& FileName, const QString& Params,
               const TConsoleLineEvent& OnLine, const QStringList& environment = {},
               const QString& workingDir = QString());
    // Waits at most `ms` milliseconds for output, hands over the lines that
    // came and gives the runs that have ended since.
    std::vector<Ended> poll(int ms);
    // Ends every tool going on, and everything each started, all at once.
    std::vector<Ended> endAll();
    // The tools going on.
    int going() const { return int(runs_.size()); }

private:
    struct Run;
    Ended finish(Run& run, bool stopped);

    std::function<bool()> endOnStop_;
    std::vector<std::unique_ptr<Run>> runs_;
    std::vector<char> buffer_;
};

// Result of the Windows executable header probe.
struct ExeType {
    int kind = 0;      // 0 32-bit image, 1 DOS, 2 16-bit Windows, 5 other NE, 6 LE,
                       // 7 32-bit library, 8 OS/2
    int subsystem = 0; // kind 0 only: the image's subsystem word (3 = console)
};

// Probes the headers of a Windows executable held in `bytes`. Raises
// EInOutError "Dos signature not present", "File is not executable", or
// "Read beyond end of file" when a header is cut short.
ExeType GetExeType(const QByteArray& bytes);
// Same for a file; raises EInOutError when it cannot be opened.
void GetExeType(const QString& FileName, int& Kind, int& Subsystem);

} // namespace pelm
