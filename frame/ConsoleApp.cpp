/*
 * Finds an outside program, starts it and turns its output into lines and an exit code, and
 * separately classifies Windows executables by their headers. RunConsoleApp blocks on one tool,
 * while ConsoleAppRuns holds several and advances them whenever poll() is called. Both start tools
 * through startProgram, pass raw blocks to a ConsoleLineCutter, flush it once at the end and take
 * the exit code through exitCodeOf. The header probe shares only the error type with the rest.
 */
#include "frame/ConsoleApp.h"

#include "platform/HandlerGuard.h"
#include "platform/Process.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"

#include <QFile>

namespace pelm {

namespace {

constexpr int kExitWaitMs = 500;

// Finds the file to run for FileName, or raises the runner's refusal.
// Windows batch files (".bat", ".cmd") have no interpreter here and are
// refused like any other foreign extension; ".com" files are DOS programs.
QString resolveProgram(const QString& FileName) {
    const QString ext = UpperCase(ExtractFileExt(FileName));
    if (ext != "" && ext != ".EXE" && ext != ".COM") {
        throw EInOutError(QString("%1 has invalid file extension").arg(FileName));
    }
    const QString folder = ExtractFilePath(FileName);
    const QString base = ExtractFileName(FileName);
    const QString mapped = DebianToolName(base);
    QString found;
    // The mapped name is tried before the one given, and the first that yields a file wins. If
    // both names are the same, a miss is merely looked up twice.
    for (const QString& name : {mapped, base}) {
        if (IsOwnTool(name)) {
            // Our own programs come with this one, whichever folder was named.
            found = OwnToolFile(name);
        } else if (name.startsWith(u'/')) {
            found = FileExists(name) ? name : QString();
        } else if (!folder.isEmpty()) {
            found = FileExists(folder + name) ? folder + name : QString();
        } else {
            found = SearchPath(name);
        }
        if (!found.isEmpty()) {
            break;
        }
    }
    if (found.isEmpty()) {
        throw EInOutError(QString("Could not find file %1").arg(FileName));
    }
    // A ".com" name passes the extension test above so that a missing one is reported as not
    // found, and only an existing one as an unsupported type.
    if (ext == ".COM" || !IsRunnable(found)) {
        throw EInOutError("Executable image is not a supported type");
    }
    return found;
}

// Starts FileName with Params, or raises the runner's refusal.
std::unique_ptr<ChildProcess> startProgram(const QString& FileName, const QString& Params,
                                           const QStringList& environment,
                                           const QString& workingDir) {
    const QString program = resolveProgram(FileName);
    auto child = std::make_unique<ChildProcess>();
    child->setEnvironment(environment);
    child->setWorkingDirectory(workingDir);
    QString error;
    if (!child->start(program, SplitCommandLine(Params), &error)) {
        throw Exception(error);
    }
    return child;
}

// The exit code of a tool whose output has ended (or was left).
int exitCodeOf(ChildProcess& child) {
    // The end of output can come before the process itself has gone, hence the short wait.
    return child.waitForExit(kExitWaitMs) ? child.exitCode() : kStillActive;
}

} // namespace

int RunConsoleApp(const QString& FileName, const QString& Params, QStringList* Lines,
                  const TConsoleLineEvent& OnLine, LogElements logElements,
                  const QStringList& environment, const QString& workingDir,
                  const std::function<bool()>& endOnStop) {
    // Declared before the cutter and the reader, so the child is destroyed after both of them.
    const std::unique_ptr<ChildProcess> started =
        startProgram(FileName, Params, environment, workingDir);
    ChildProcess& child = *started;
    ConsoleLineCutter cutter(Lines, OnLine, child.pid(), logElements == LogElements::Text);
    // The output is read ahead on a thread of its own while the lines of
    // the blocks before are cut here.
    OutputReadAhead output(child);
    bool stopRequested = false;
    for (;;) {
        const char* block = nullptr;
        const qint64 n = output.next(&block);
        // After a stop request that does not end the tool, one more block is fetched and dropped
        // before the loop is left here.
        if (n < 0 || stopRequested) {
            break;
        }
        stopRequested = cutter.feed(block, n);
        if (stopRequested && endOnStop && endOnStop()) {
            // No further read: a tool that has gone quiet would hold it.
            output.stop();
            child.end(kEndGraceMs);
            break;
        }
    }
    output.stop();
    const int exitCode = exitCodeOf(child);
    // This emits a last line even when nothing is pending: after "a\n" the callback receives "a"
    // and then an empty line, which the list does not get. It also runs after a stop, so the
    // callback must expect one more call.
    cutter.finish();
    return exitCode;
}

// --- several tools side by side --------------------------------------------

struct ConsoleAppRuns::Run {
    int number = -1;
    std::unique_ptr<ChildProcess> child;
    TConsoleLineEvent onLine; // the cutter holds a reference to it
    std::unique_ptr<ConsoleLineCutter> cutter;
};

// One buffer serves all runs, because a cutter copies the unfinished start of a line before the
// next read overwrites it.
ConsoleAppRuns::ConsoleAppRuns(const std::function<bool()>& endOnStop)
    : endOnStop_(endOnStop), buffer_(size_t(256 * 1024)) {}

ConsoleAppRuns::~ConsoleAppRuns() {
    endAll();
}

void ConsoleAppRuns::start(int run, const QString& FileName, const QString& Params,
                           const TConsoleLineEvent& OnLine, const QStringList& environment,
                           const QString& workingDir) {
    // The Run lives on the heap so that onLine keeps its address when runs_ grows. It joins runs_
    // last, so a failed start leaves the group as it was.
    auto r = std::make_unique<Run>();
    r->number = run;
    r->onLine = OnLine;
    r->child = startProgram(FileName, Params, environment, workingDir);
    r->cutter = std::make_unique<ConsoleLineCutter>(nullptr, r->onLine, r->child->pid(), true);
    runs_.push_back(std::move(r));
}

// Leaves the run in runs_; removing it is up to the caller. It may wait for the exit, so poll()
// can take longer than its `ms`.
ConsoleAppRuns::Ended ConsoleAppRuns::finish(Run& run, bool stopped) {
    run.cutter->finish();
    return {run.number, exitCodeOf(*run.child), stopped};
}

std::vector<ConsoleAppRuns::Ended> ConsoleAppRuns::poll(int ms) {
    std::vector<ChildProcess*> children;
    for (const auto& run : runs_) {
        children.push_back(run->child.get());
    }
    std::vector<Ended> ended;
    // Indexes in `done` and `children` match runs_ as it stands here, so a callback must not start
    // or end runs while poll() is working.
    std::vector<bool> done(runs_.size(), false);
    for (size_t i : ChildProcess::WithOutput(children, ms)) {
        Run& run = *runs_[i];
        const qint64 n = run.child->read(buffer_.data(), qint64(buffer_.size()));
        if (n < 0) {
            ended.push_back(finish(run, false));
            done[i] = true;
        } else if (run.cutter->feed(buffer_.data(), n)) {
            if (endOnStop_ && endOnStop_()) {
                // Every tool of the group hears the stop, not only this one.
                for (Ended& e : endAll()) {
                    ended.push_back(e);
                }
                // endAll() has emptied runs_, so the remaining indexes refer to nothing and the
                // loop cannot go on.
                return ended;
            }
            // Only the reading stops; the tool goes on (see ChildProcess).
            ended.push_back(finish(run, true));
            done[i] = true;
        }
    }
    // Erasing waits until all output is handled and goes from the back, so that the indexes still
    // to be visited stay valid.
    for (size_t i = runs_.size(); i-- > 0;) {
        if (done[i]) {
            runs_.erase(runs_.begin() + qsizetype(i));
        }
    }
    return ended;
}

// All tools are asked to end before the first is waited for, so their shutdowns overlap. Callbacks
// still receive each tool's last line here, also when the destructor calls this, so whatever they
// capture must outlive the object.
std::vector<ConsoleAppRuns::Ended> ConsoleAppRuns::endAll() {
    for (const auto& run : runs_) {
        run->child->askToEnd();
    }
    std::vector<Ended> ended;
    for (const auto& run : runs_) {
        run->child->end(kEndGraceMs);
        ended.push_back(finish(*run, true));
    }
    runs_.clear();
    return ended;
}

// --- Windows executable header probe ---------------------------------------

namespace {

const char* const kReadBeyondEnd = "Read beyond end of file";

// Builds the value from the highest byte down: 4D 5A gives 0x5A, then 0x5A4D. `size` may be at
// most 4.
quint32 readLE(const QByteArray& bytes, qint64 offset, int size) {
    if (offset < 0 || offset + size > bytes.size()) {
        throw EInOutError(kReadBeyondEnd);
    }
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = (v << 8) | quint8(bytes[offset + i]);
    }
    return v;
}

} // namespace

ExeType GetExeType(const QByteArray& bytes) {
    constexpr quint16 kMZ = 0x5A4D, kLE = 0x454C, kNE = 0x454E, kPE = 0x4550;
    if (bytes.size() < 64) {
        throw EInOutError(kReadBeyondEnd);
    }
    if (readLE(bytes, 0, 2) != kMZ) {
        throw EInOutError("Dos signature not present");
    }
    const qint64 newHeader = readLE(bytes, 60, 4);
    // Only the low 16 bits of the signature count. An offset pointing past the end gives 0 and
    // thus kind 1, plain DOS, instead of an error.
    const quint16 signature =
        newHeader + 4 <= bytes.size() ? quint16(readLE(bytes, newHeader, 4)) : 0;
    ExeType t;
    switch (signature) {
    case kLE:
        t.kind = 6;
        break;
    case kNE: {
        const quint32 targetSystem = readLE(bytes, newHeader + 54, 1);
        // Target system 1 becomes kind 8 and 2 becomes kind 2; other values give 5.
        t.kind = targetSystem == 1 ? 8 : targetSystem == 2 ? 2 : 5;
        break;
    }
    case kPE:
        t.kind = 0;
        break;
    default:
        t.kind = 1;
        break;
    }
    if (t.kind == 0) {
        const qint64 fileHeader = newHeader + 4;
        // The file header follows the 4-byte signature. Bit 0x0002 marks an executable image and
        // 0x2000 a library, whose subsystem stays 0.
        const quint32 characteristics = readLE(bytes, fileHeader + 18, 2);
        if ((characteristics & 0x0002) == 0) {
            throw EInOutError("File is not executable");
        }
        if (characteristics & 0x2000) {
            t.kind = 7;
        } else {
            const qint64 optionalHeader = fileHeader + 20;
            readLE(bytes, optionalHeader + 223, 1); // the whole optional header must be there
            t.subsystem = int(readLE(bytes, optionalHeader + 68, 2));
        }
    }
    return t;
}

// The two outputs are written only after the probe succeeds, so an error leaves them unchanged.
void GetExeType(const QString& FileName, int& Kind, int& Subsystem) {
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        throw EInOutError(f.errorString());
    }
    const ExeType t = GetExeType(f.readAll());
    Kind = t.kind;
    Subsystem = t.subsystem;
}

} // namespace pelm
