#include "frame/ConsoleApp.h"

#include "platform/HandlerGuard.h"
#include "platform/Process.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace pelm {

namespace {

constexpr int kChunkSize = 257;
constexpr int kLineSize = 256;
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
    if (ext == ".COM" || !IsRunnable(found)) {
        throw EInOutError("Executable image is not a supported type");
    }
    return found;
}

// Cuts the tool's output into lines and emits them to the list and callback.
class LineCutter {
public:
    LineCutter(QStringList* lines, const TConsoleLineEvent& onLine, qint64 pid)
        : lines_(lines), onLine_(onLine), pid_(pid) {}

    // Processes one chunk; returns true when an emitted line asked to stop.
    bool feed(const char* data, qint64 size) {
        qint64 i = 0;
        while (i < size) {
            // Copy the run up to the next line end or until the buffer is full.
            const qint64 span = std::min<qint64>(size - i, kLineSize - count_);
            const char* run = data + i;
            const char* end = static_cast<const char*>(std::memchr(run, '\n', size_t(span)));
            const qint64 searchCR = end ? end - run : span;
            if (const void* cr = std::memchr(run, '\r', size_t(searchCR))) {
                end = static_cast<const char*>(cr);
            }
            const qint64 stored = end ? end - run : span;
            std::memcpy(buffer_ + count_, run, size_t(stored));
            count_ += int(stored);
            i += stored;
            bool stop = false;
            if (end) {
                if (*end == '\n') {
                    addToList_ = true;
                }
                ++i;
                stop = emitLine();
            } else if (count_ == kLineSize) {
                addToList_ = true;
                stop = emitLine();
            }
            if (stop) {
                return true;
            }
        }
        return false;
    }

    // Emits what is left as the last line; its stop request has no effect.
    void finish() { emitLine(); }

private:
    bool emitLine() {
        const char* end = static_cast<const char*>(std::memchr(buffer_, '\0', count_));
        const int length = end ? int(end - buffer_) : count_;
        const QString whole = QString::fromLocal8Bit(buffer_, length);
        QString text = whole;
        if (lines_) {
            // A tool's log element: keep only the text between its tags. The
            // text runs to the closing tag, since vcdxbuild writes a raw "<"
            // inside it ("(0 < 15 sectors)").
            if (text.contains(QLatin1String("log level"))) {
                text = Copy(text, Pos(">", text) + 1, text.size());
                const qsizetype close = text.lastIndexOf(QLatin1String("</log>"));
                text = close >= 0 ? text.left(close) : Copy(text, 1, Pos("<", text) - 1);
            }
            if (text.isEmpty()) {
                text = whole;
            }
            if (addToList_) {
                lines_->append(text);
            }
        }
        addToList_ = false;
        count_ = 0;
        bool abort = false;
        if (onLine_) {
            onLine_(pid_, text, abort);
        }
        return abort;
    }

    QStringList* lines_;
    const TConsoleLineEvent& onLine_;
    qint64 pid_;
    char buffer_[kLineSize + 1];
    int count_ = 0;
    bool addToList_ = true;
};

} // namespace

namespace {
int runningTools = 0;
} // namespace

bool ConsoleAppRunning() {
    return runningTools > 0;
}

int RunConsoleApp(const QString& FileName, const QString& Params, QStringList* Lines,
                  const TConsoleLineEvent& OnLine) {
    // Counted while it runs: the line callbacks let window events run, and the
    // main window must not close underneath a run.
    struct Running {
        Running() { ++runningTools; }
        ~Running() { --runningTools; }
    } running;
    const QString program = resolveProgram(FileName);
    ChildProcess child;
    QString error;
    if (!child.start(program, SplitCommandLine(Params), &error)) {
        throw Exception(error);
    }
    LineCutter cutter(Lines, OnLine, child.pid());
    char chunk[kChunkSize];
    bool stopRequested = false;
    for (;;) {
        const qint64 n = child.read(chunk, kChunkSize);
        if (n < 0 || stopRequested) {
            break;
        }
        stopRequested = cutter.feed(chunk, n);
    }
    const int exitCode = child.waitForExit(kExitWaitMs) ? child.exitCode() : kStillActive;
    cutter.finish();
    return exitCode;
}

// --- Windows executable header probe ---------------------------------------

namespace {

const char* const kReadBeyondEnd = "Read beyond end of file";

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
    const quint16 signature =
        newHeader + 4 <= bytes.size() ? quint16(readLE(bytes, newHeader, 4)) : 0;
    ExeType t;
    switch (signature) {
    case kLE:
        t.kind = 6;
        break;
    case kNE: {
        const quint32 targetSystem = readLE(bytes, newHeader + 54, 1);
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
