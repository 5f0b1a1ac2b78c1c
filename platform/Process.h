#pragma once
// Starting outside programs: the parameter text is split into an argument list
// by the Windows command-line rules and handed straight to the program, never
// to a shell. Output and error output come merged on one pipe that the caller
// reads synchronously, chunk by chunk.
#include "platform/StrUtils.h" // QuoteArgument, ShellQuote

#include <QString>
#include <QStringList>
#include <memory>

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
    // Waits at most `ms` milliseconds for the program to end; true when it ended.
    bool waitForExit(int ms);
    // Ends the program and everything it started (its process group): asked
    // with SIGTERM first, made with SIGKILL when the output is still open after
    // `graceMs`. What they still write is read and dropped. Returns once every
    // writer has closed the output, at most about 2 x `graceMs` later.
    void end(int graceMs);
    // The exit code of an ended program; 128 + signal number after a crash.
    int exitCode() const;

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

} // namespace pelm
