#include "frame/ConsoleLines.h"

#include "platform/StrUtils.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Characters in one shared block of kept lines: room for a few hundred lines
// of usual length, and a line kept alone holds no more than 32 KiB.
constexpr qsizetype kKeptBlockChars = 16 * 1024;

// Widens bytes to UTF-16 as Latin-1; true when all of them were ASCII.
bool widenAscii(const char* text, int count, char16_t* out) {
    int i = 0;
    uchar bits = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i any = zero;
    for (; i + 16 <= count; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        any = _mm_or_si128(any, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
    bits = _mm_movemask_epi8(any) != 0 ? 0x80 : 0;
#endif
    for (; i < count; ++i) {
        bits |= uchar(text[i]);
        out[i] = char16_t(uchar(text[i]));
    }
    return (bits & 0x80) == 0;
}

} // namespace

// Makes `kept` an ASCII line that goes into the list, its characters in the
// current shared block; false for other text. A string sharing a block is
// like any other: changing it copies it first while the block is shared, and
// once no other string holds the block the room after its characters is its
// own.
bool ConsoleLineCutter::keptAscii(const char* text, int count, QString& kept) {
    const qsizetype need = qsizetype(count) + 1;
    if (block_.isNull() || blockUsed_ + need > kKeptBlockChars) {
        block_ = QString(kKeptBlockChars, Qt::Uninitialized);
        blockUsed_ = 0;
    }
    QString::DataPointer& block = block_.data_ptr();
    char16_t* at = block.ptr + blockUsed_;
    if (!widenAscii(text, count, at)) {
        return false;
    }
    at[count] = u'\0';
    blockUsed_ += need;
    QString::DataPointer piece(block);
    piece.ptr = at;
    piece.size = count;
    kept = QString(std::move(piece));
    return true;
}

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
    // into a new string once a reader kept the last line; only other text
    // goes through the locale's decoder. A line for the list is made as the
    // list's own string, and the callback is handed the list's entry.
    const bool keep = lines_ && addToList_;
    QString kept;
    QString& line = keep ? kept : line_;
    if (keep && keptAscii(text, count, kept)) {
        // Made in the shared block.
    } else if (isAscii(text, count)) {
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
    const QString* handed = &line;
    if (keep) {
        lines_->append(std::move(kept));
        handed = &lines_->constLast();
    }
    addToList_ = false;
    pendingCount_ = 0;
    bool abort = false;
    if (onLine_) {
        onLine_(pid_, *handed, abort);
    }
    return abort;
}

} // namespace pelm
