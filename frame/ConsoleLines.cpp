#include "frame/ConsoleLines.h"

#include "platform/StrUtils.h"

#include <QAbstractEventDispatcher>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelm {

namespace {

// Characters in one shared block of kept lines: room for a few hundred lines
// of usual length, and a line kept alone holds no more than 32 KiB.
constexpr qsizetype kKeptBlockChars = 16 * 1024;
// How far ahead of the line being written the block is fetched.
constexpr qsizetype kPrefetchChars = 1024;

// The blocks of kept lines outlive their run here. A block none of whose
// lines is held any more (the pool has the only reference) is written again
// by the next run that keeps lines: its memory is already mapped, whereas a
// fresh block costs the system a page fault and clearing for every 4 KiB.
// The pool keeps at most 64 MiB of blocks; those no line holds are freed once
// no run has used the pool for a while (on a thread with an event loop), and
// at exit.
class KeptBlockPool {
public:
    static KeptBlockPool& instance() {
        static KeptBlockPool pool;
        return pool;
    }

    // Takes the blocks no line holds any more out of the pool.
    std::vector<QString> takeIdle() {
        const std::lock_guard lock(mutex_);
        ++uses_;
        std::vector<QString> idle = splitIdle();
        // The last reader of an idle block let it go on another thread: what
        // it did with the block happened before it is written again here.
        std::atomic_thread_fence(std::memory_order_acquire);
        return idle;
    }

    // Keeps `blocks` (their lines may still be held) as far as the pool has
    // room; the others go with their last line.
    void giveBack(std::vector<QString>& blocks) {
        quint64 at;
        {
            const std::lock_guard lock(mutex_);
            at = ++uses_;
            // Last in, first taken again: the next run starts with the
            // first block of this one, the likeliest to be in the cache.
            for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
                if (blocks_.size() >= kMaxBlocks) {
                    break;
                }
                blocks_.push_back(std::move(*block));
            }
        }
        blocks.clear();
        if (QAbstractEventDispatcher::instance() != nullptr) {
            QTimer::singleShot(kIdleMs, [at] { instance().releaseIdle(at); });
        }
    }

    qsizetype bytes() {
        const std::lock_guard lock(mutex_);
        return qsizetype(blocks_.size()) * kKeptBlockChars * 2;
    }

private:
    static constexpr size_t kMaxBlocks = 64 * 1024 * 1024 / (kKeptBlockChars * 2);
    static constexpr int kIdleMs = 10000;

    // Frees the blocks no line holds, unless a run used the pool after `at`.
    void releaseIdle(quint64 at) {
        std::vector<QString> idle;
        {
            const std::lock_guard lock(mutex_);
            if (uses_ != at) {
                return;
            }
            idle = splitIdle();
        }
    }

    // Moves the blocks no line holds out of the pool (the lock is held).
    std::vector<QString> splitIdle() {
        std::vector<QString> idle;
        std::vector<QString> held;
        for (QString& block : blocks_) {
            (block.isDetached() ? idle : held).push_back(std::move(block));
        }
        blocks_ = std::move(held);
        return idle;
    }

    std::mutex mutex_;
    std::vector<QString> blocks_;
    quint64 uses_ = 0;
};

} // namespace

qsizetype PooledLineBytes() {
    return KeptBlockPool::instance().bytes();
}

ConsoleLineCutter::ConsoleLineCutter(QStringList* lines, const TConsoleLineEvent& onLine,
                                     qint64 pid, bool logText)
    : lines_(lines), onLine_(onLine), pid_(pid), logText_(logText || lines != nullptr) {
    line_.reserve(kConsoleLineSize);
}

ConsoleLineCutter::~ConsoleLineCutter() {
    if (!tookSpares_) {
        return;
    }
    retireBlock();
    usedBlocks_.insert(usedBlocks_.end(), std::make_move_iterator(spareBlocks_.begin()),
                       std::make_move_iterator(spareBlocks_.end()));
    KeptBlockPool::instance().giveBack(usedBlocks_);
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

// Widens bytes to UTF-16 as Latin-1; true when all of them were ASCII.
bool widenAscii(const char* text, int count, char16_t* out) {
    int i = 0;
    uchar bits = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i any = zero;
    const auto widen16 = [&](int at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        any = _mm_or_si128(any, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 8), _mm_unpackhi_epi8(v, zero));
    };
    for (; i + 16 <= count; i += 16) {
        widen16(i);
    }
    if (i < count && count >= 16) {
        // The last 16 bytes again, overlapping what is done, instead of a
        // byte at a time.
        widen16(count - 16);
        i = count;
    }
    bits = _mm_movemask_epi8(any) != 0 ? 0x80 : 0;
#endif
    for (; i < count; ++i) {
        bits |= uchar(text[i]);
        out[i] = char16_t(uchar(text[i]));
    }
    return (bits & 0x80) == 0;
}

// Where a line starts at `text`: the length up to its line feed or carriage
// return (`span` when neither comes within it), and whether the bytes before
// that are all plain, that is ASCII without a NUL and without a "<". A plain
// line needs neither the decoder, nor a cut at a NUL, nor a look for a log
// element. One pass finds both.
struct LineScan {
    qint64 length;
    bool plain;
};

LineScan scanLine(const char* text, qint64 span) {
    qint64 i = 0;
    bool plain = true;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= span; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const unsigned ends =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
        // A byte with its high bit set, a NUL or a "<".
        const unsigned special = unsigned(_mm_movemask_epi8(
            _mm_or_si128(v, _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, lt)))));
        if (ends != 0) {
            const int at = __builtin_ctz(ends);
            plain = plain && (special & ((1u << at) - 1)) == 0;
            return {i + at, plain};
        }
        plain = plain && special == 0;
    }
#endif
    for (; i < span; ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            break;
        }
        plain = plain && c != '\0' && c != '<' && (uchar(c) & 0x80) == 0;
    }
    return {i, plain};
}

} // namespace

// Makes `kept` an ASCII line that goes into the list, its characters in the
// current shared block; false for other text. A string sharing a block is
// like any other: changing it copies it first while the block is shared (a
// block the pool keeps always is), and once no other string holds the block
// the room after its characters is its own.
bool ConsoleLineCutter::keptAscii(const char* text, int count, QString& kept) {
    const qsizetype need = qsizetype(count) + 1;
    if (block_.isNull() || blockUsed_ + need > kKeptBlockChars) {
        nextBlock();
    }
    QString::DataPointer& block = block_.data_ptr();
    char16_t* at = block.ptr + blockUsed_;
    // The block's memory is seldom in the cache: asking for it a few lines
    // ahead lets the fetches overlap instead of each store waiting for its own
    // (only inside the block: a pointer past its end is not to be made).
    if (blockUsed_ + kPrefetchChars < kKeptBlockChars) {
        __builtin_prefetch(at + kPrefetchChars, 1);
    }
    if (!widenAscii(text, count, at)) {
        return false;
    }
    at[count] = u'\0';
    blockUsed_ += need;
    --blockRefs_;
    kept = QString(QString::DataPointer(block.d_ptr(), at, count));
    return true;
}

// Makes the next block of the pool (or a new one) the current one.
void ConsoleLineCutter::nextBlock() {
    retireBlock();
    if (!tookSpares_) {
        spareBlocks_ = KeptBlockPool::instance().takeIdle();
        tookSpares_ = true;
    }
    if (spareBlocks_.empty()) {
        usedBlocks_.emplace_back(kKeptBlockChars, Qt::Uninitialized);
    } else {
        usedBlocks_.push_back(std::move(spareBlocks_.back()));
        spareBlocks_.pop_back();
    }
    block_ = usedBlocks_.back();
    blockUsed_ = 0;
    // Every line takes at least its closing null.
    blockRefs_ = int(kKeptBlockChars);
    block_.data_ptr().d_ptr()->ref_.fetchAndAddRelaxed(blockRefs_);
}

// Gives back the references the current block took for lines it will not
// hold; the block itself stays with the lines and in usedBlocks_.
void ConsoleLineCutter::retireBlock() {
    if (block_.isNull()) {
        return;
    }
    block_.data_ptr().d_ptr()->ref_.fetchAndSubRelease(blockRefs_);
    blockRefs_ = 0;
    block_.clear();
}

bool ConsoleLineCutter::feed(const char* data, qint64 size) {
    qint64 i = 0;
    while (i < size) {
        const char* run = data + i;
        const qint64 room = kConsoleLineSize - pendingCount_;
        const qint64 span = std::min<qint64>(size - i, room);
        const LineScan scan = scanLine(run, span);
        const qint64 stored = scan.length;
        const bool ended = stored < span;
        const bool lineDone = ended || stored == room;
        if (!lineDone) {
            // The block ends inside the line: keep its start for the next block.
            std::memcpy(pending_ + pendingCount_, run, size_t(stored));
            pendingCount_ += int(stored);
            return false;
        }
        if (!ended || run[stored] == '\n') {
            addToList_ = true;
        }
        bool stop;
        if (pendingCount_ == 0) {
            stop = emitLine(run, int(stored), scan.plain);
        } else {
            std::memcpy(pending_ + pendingCount_, run, size_t(stored));
            stop = emitLine(pending_, pendingCount_ + int(stored), false);
        }
        i += stored + (ended ? 1 : 0);
        if (stop) {
            return true;
        }
    }
    return false;
}

void ConsoleLineCutter::finish() {
    emitLine(pending_, pendingCount_, false);
}

bool ConsoleLineCutter::emitLine(const char* text, int count, bool plain) {
    if (plain) {
        // Known to be ASCII without a NUL and without a log element.
    } else if (const void* nul = std::memchr(text, '\0', size_t(count))) {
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
    } else if (plain || isAscii(text, count)) {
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
    if (logText_ && !plain && std::memchr(text, '<', size_t(count)) != nullptr &&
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
        handed = &lines_->emplaceBack(std::move(kept));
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
