#pragma once
// Starting outside programs: the parameter text is split into an argument list
// by the Windows command-line rules and handed straight to the program, never
// to a shell. Output and error output come merged on one pipe that the caller
// reads chunk by chunk, itself or through a thread that reads ahead.
#include "platform/StrUtils.h" // QuoteArgument, ShellQuote

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QProcess;

namespace pelm {

// Splits a parameter text the way a Windows program splits its command line
// (after the program name): blanks and tabs separate arguments; double quotes
// group; 2n backslashes before a quote give n backslashes and the quote groups;
// 2n+1 backslashes before a quote give n backslashes and a literal quote; other
// backslashes are kept; inside quotes, a doubled quote gives a literal quote.
QStringList SplitCommandLine(const QString& params);

// A name without "/" is searched in the folders of PATH; a name with "/" is
// taken as it is (relative to the current folder). Returns the path of the
// existing regular file, "" when nothing is found.
QString SearchPath(const QString& name);

// True for a regular executable file that starts with the ELF magic or "#!".
bool IsRunnable(const QString& path);

// One started program with its merged output. A program that is still running
// when this object goes away is handed to the reaper: never killed, and waited
// for when it ends, so it does not stay behind as a zombie. The program starts
// with SIGPIPE ignored, so writing after the reader left is an error it sees,
// not a signal that ends it. It starts in a session (and process group) of its
// own, so that end() reaches whatever it started too: every program of a shell
// pipeline.
class ChildProcess {
public:
    ChildProcess();
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with `args`; standard input is inherited. Returns false
    // with the system's text in `error` when the start fails.
    bool start(const QString& program, const QStringList& args, QString* error);
    // "NAME=value" entries the program started next gets on top of this
    // process's environment (e.g. its own PATH); empty: this process's own.
    // Only the program's environment changes, never this process's.
    void setEnvironment(const QStringList& entries);
    // Folder the program started next runs in; empty: this process's own.
    // This process's current folder never changes.
    void setWorkingDirectory(const QString& folder);
    qint64 pid() const;
    // Blocks until output is there or every writer closed the output; reads
    // up to `maxSize` bytes. Returns the count, or -1 at the end of the output.
    qint64 read(char* data, qint64 maxSize);
    // As read(), but gives up with -2 as soon as `wakeFd` can be read (an
    // eventfd another thread writes to), output or not.
    qint64 readUnlessWoken(char* data, qint64 maxSize, int wakeFd);
    // Waits at most `ms` milliseconds for the program to end; true when it ended.
    bool waitForExit(int ms);
    // Ends the program and everything it started (its process group): asked
    // with SIGTERM first, made with SIGKILL when the output is still open after
    // `graceMs`. What they still write is read and dropped. Returns once every
    // writer has closed the output, at most about 2 x `graceMs` later.
    void end(int graceMs);
    // Asks the program and everything it started to end (SIGTERM to its
    // process group) and returns at once: several programs stopped together
    // all hear it before end() waits for each.
    void askToEnd();
    // The exit code of an ended program; 128 + signal number after a crash.
    int exitCode() const;

    // Waits at most `ms` milliseconds until one of `children` has output to
    // read or has closed it, and gives the positions of those that have: a
    // read() on them returns without waiting. Empty when the time is up.
    static std::vector<size_t> WithOutput(const std::vector<ChildProcess*>& children, int ms);

private:
    static void closeFd(int& fd);
    // Reads and drops output until every writer closed it or `ms` passed;
    // true when it was closed.
    bool drainFor(int ms);

    std::unique_ptr<QProcess> process_;
    QStringList environment_;
    QString workingDir_;
    int readFd_ = -1;
    int writeFd_ = -1;
    qint64 group_ = 0; // the program's process group, kept after it ended
};

// Number of programs the reaper still keeps (tests look at this).
int ReaperPending();

// Reads a started program's output on a thread of its own, a few blocks ahead
// of the caller: the program's writes, the wake-ups between the two and the
// copies out of the pipe overlap with the caller's work on the blocks read
// before, instead of waiting for it. The blocks come in the order the
// program wrote them. Only this reader may read the program's output while
// it runs, and it must be stopped before the program is ended.
class OutputReadAhead {
public:
    explicit OutputReadAhead(ChildProcess& child);
    // Stops the reading (see stop()).
    ~OutputReadAhead();
    OutputReadAhead(const OutputReadAhead&) = delete;
    OutputReadAhead& operator=(const OutputReadAhead&) = delete;

    // Waits for the next block of output and points `data` at it; its bytes
    // stay as they are until the next call. Returns the block's size, or -1
    // at the end of the output and after stop().
    qint64 next(const char** data);
    // Ends the reading and waits for the thread, which leaves at once, also
    // from a wait on a program that has gone quiet. What it read ahead is
    // dropped; the program itself goes on.
    void stop();

private:
    void run();

    static constexpr int kBlocks = 4;
    static constexpr qint64 kBlockBytes = 512 * 1024;

    ChildProcess& child_;
    std::unique_ptr<char[]> memory_;
    qint64 sizes_[kBlocks] = {};
    // Blocks are filled at `filled_` and handed over at `taken_`, both
    // counting up; the block at `taken_` - 1 is the caller's until its next
    // call. `ended_`: the thread read the end of the output or was stopped.
    qint64 filled_ = 0;
    qint64 taken_ = 0;
    bool ended_ = false;
    bool stopping_ = false;
    int wakeFd_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

} // namespace pelm
