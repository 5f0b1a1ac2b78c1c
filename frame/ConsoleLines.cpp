#include "frame/ConsoleLines.h"

#include "platform/StrUtils.h"

#include <algorithm>
#include <cstring>

namespace pelm {

ConsoleLineCutter::ConsoleLineCutter(QStringList* lines, const TConsoleLineEvent& onLine,
                                     qint64 pid, bool logText)
    : lines_(lines), onLine_(onLine), pid_(pid), logText_(logText || lines != nullptr) {
    line_.reserve(kConsoleLineSize);
}

namespace {

// True when no byte of the text has its high bit set: such a text reads the
// same in every 8-bit encoding, so it needs no decoder.
bool isAscii(const char* text, int count) {
    quint64 bits = 0;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        quint64 word;
        std::memcpy(&word, text + i, sizeof word);
        bits |= word;
    }
    for (; i < count; ++i) {
        bits |= uchar(text[i]);
    }
    return (bits & 0x8080808080808080ULL) == 0;
}

} // namespace

bool ConsoleLineCutter::feed(const char* data, qint64 size) {
    qint64 i = 0;
    while (i < size) {
        const char* run = data + i;
        const qint64 room = kConsoleLineSize - pendingCount_;
        const qint64 span = std::min<qint64>(size - i, room);
        const char* end = static_cast<const char*>(std::memchr(run, '\n', size_t(span)));
        const qint64 beforeLF = end ? end - run : span;
        if (const void* cr = std::memchr(run, '\r', size_t(beforeLF))) {
            end = static_cast<const char*>(cr);
        }
        const qint64 stored = end ? end - run : span;
        const bool lineDone = end != nullptr || stored == room;
        if (!lineDone) {
            // The block ends inside the line: keep its start for the next block.
            std::memcpy(pending_ + pendingCount_, run, size_t(stored));
            pendingCount_ += int(stored);
            return false;
        }
        if (end == nullptr || *end == '\n') {
            addToList_ = true;
        }
        bool stop;
        if (pendingCount_ == 0) {
            stop = emitLine(run, int(stored));
        } else {
            std::memcpy(pending_ + pendingCount_, run, size_t(stored));
            stop = emitLine(pending_, pendingCount_ + int(stored));
        }
        i += stored + (end ? 1 : 0);
        if (stop) {
            return true;
        }
    }
    return false;
}

void ConsoleLineCutter::finish() {
    emitLine(pending_, pendingCount_);
}

bool ConsoleLineCutter::emitLine(const char* text, int count) {
    if (const void* nul = std::memchr(text, '\0', size_t(count))) {
        count = int(static_cast<const char*>(nul) - text);
    }
    // ASCII text reads the same in every 8-bit encoding: it is copied as
    // Latin-1, into the string's own buffer while no reader shares it, and
    // into a new string once a reader (or the list) kept the last line; only
    // other text goes through the locale's decoder.
    QString& line = line_;
    if (isAscii(text, count)) {
        if (line.isDetached()) {
            line = QLatin1StringView(text, count);
        } else {
            line = QString::fromLatin1(text, count);
        }
    } else {
        line = QString::fromLocal8Bit(text, count);
    }
    static constexpr char kLogLevel[] = "log level";
    // Without a "<" the element's text below is the whole line: only lines
    // holding one are searched for the tag.
    if (logText_ && std::memchr(text, '<', size_t(count)) != nullptr &&
        ::memmem(text, size_t(count), kLogLevel, sizeof kLogLevel - 1) != nullptr) {
        // Only the text between the tags. It runs to the closing tag, since
        // vcdxbuild writes a raw "<" inside it ("(0 < 15 sectors)").
        QString inner = Copy(line, Pos(">", line) + 1, int(line.size()));
        const qsizetype close = inner.lastIndexOf(QLatin1String("</log>"));
        inner = close >= 0 ? inner.left(close) : Copy(inner, 1, Pos("<", inner) - 1);
        if (!inner.isEmpty()) {
            line = inner;
        }
    }
    if (lines_ && addToList_) {
        lines_->append(line);
    }
    addToList_ = false;
    pendingCount_ = 0;
    bool abort = false;
    if (onLine_) {
        onLine_(pid_, line, abort);
    }
    return abort;
}

} // namespace pelm
