#pragma once
// Cutting a console tool's output into the runner's lines. The output arrives
// in blocks of any size; a line may end in a later block than it began.
// Lines end at a line feed or a carriage return; a longer line is cut into
// pieces of 256 characters. Where a block holds a whole line it is handed
// over from the block itself; only the part of a line that spans two blocks
// is kept between them.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pelm {

// Called for every line the tool writes. `processHandle` is the tool's process
// id; setting `abort` asks the runner to stop reading.
using TConsoleLineEvent =
    std::function<void(qint64 processHandle, const QString& line, bool& abort)>;

// The longest line handed over; longer ones come in pieces of this size.
constexpr int kConsoleLineSize = 256;

// Bytes the blocks of kept lines take that are kept between runs, whether
// lines still hold them or not (tests look at this).
qsizetype PooledLineBytes();

class ConsoleLineCutter {
public:
    // `lines`, when given, receives the lines that end with a line feed, the
    // first line of the output and every 256-character piece; the callback,
    // when given, receives every line. With a list, or with `logText`, a line
    // holding a tool's log element (`<log level=...>text</log>`) is handed
    // over as its text.
    ConsoleLineCutter(QStringList* lines, const TConsoleLineEvent& onLine, qint64 pid,
                      bool logText);
    // Hands the blocks of kept lines to the pool that the next run reuses.
    ~ConsoleLineCutter();
    ConsoleLineCutter(const ConsoleLineCutter&) = delete;
    ConsoleLineCutter& operator=(const ConsoleLineCutter&) = delete;

    // Takes the next block of output; returns true when an emitted line asked
    // to stop (the rest of the block is then dropped).
    bool feed(const char* data, qint64 size);
    // Emits what is left as the last line; its stop request has no effect.
    void finish();

private:
    // `plain`: the text is known to be ASCII without a NUL and a "<".
    bool emitLine(const char* text, int count, bool plain);
    bool keptAscii(const char* text, int count, QString& kept);
    void nextBlock();
    void retireBlock();

    QStringList* lines_;
    const TConsoleLineEvent& onLine_;
    qint64 pid_;
    bool logText_;
    char pending_[kConsoleLineSize];
    int pendingCount_ = 0;
    bool addToList_ = true;
    // The line handed over, filled again for every line: while no reader
    // keeps a copy, a line costs no allocation.
    QString line_;
    // The lines kept in the list are written one after another into shared
    // blocks of UTF-16, each ending in a null as any string does: one
    // allocation for some hundred lines instead of one per line. The blocks
    // come from a pool kept between runs, so that a run that keeps many lines
    // writes into memory the system has already handed over, and go back to
    // it when the cutter is done.
    // A new block takes at once a reference for every line it may hold, so
    // that a line costs no atomic count of its own; what is left goes back
    // when the block is full.
    QString block_;
    qsizetype blockUsed_ = 0;
    int blockRefs_ = 0;
    std::vector<QString> spareBlocks_;
    std::vector<QString> usedBlocks_;
    bool tookSpares_ = false;
};

} // namespace pelm
