// Fuzz target of the console runner's line cutter: whatever the output and
// however it is split into blocks, the lines are those of the plain
// byte-by-byte cutting (line feed, carriage return, 256-character pieces, a
// NUL ends the text), and the list gets the same lines as the callback.
#include "frame/ConsoleLines.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace pelm;

namespace {

struct Cut {
    QStringList list;
    QStringList calls;
};

// The cutting done one byte at a time, without markup handling.
Cut referenceCut(const QByteArray& out) {
    Cut c;
    QByteArray line;
    bool flag = true;
    const auto emitOne = [&] {
        const qsizetype nul = line.indexOf('\0');
        const QString text = QString::fromLocal8Bit(nul >= 0 ? line.left(nul) : line);
        if (flag) {
            c.list << text;
        }
        c.calls << text;
        flag = false;
        line.clear();
    };
    for (const char b : out) {
        if (b == '\n') {
            flag = true;
            emitOne();
        } else if (b == '\r') {
            emitOne();
        } else {
            line += b;
            if (line.size() == kConsoleLineSize) {
                flag = true;
                emitOne();
            }
        }
    }
    emitOne();
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first two bytes choose the block sizes; the rest is the output.
    const int first = data[0] % 97 + 1;
    const int step = data[1] % 300 + 1;
    const QByteArray out(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));
    Cut got;
    const TConsoleLineEvent onLine = [&](qint64, const QString& line, bool&) { got.calls << line; };
    ConsoleLineCutter cutter(&got.list, onLine, 1, false);
    for (qsizetype at = 0, n = first; at < out.size(); at += n, n = step) {
        cutter.feed(out.constData() + at, std::min<qsizetype>(n, out.size() - at));
    }
    cutter.finish();
    const Cut want = referenceCut(out);
    // Without a "<" no line holds a log element, whatever else it says.
    const bool markup = out.contains("log level") && out.contains('<');
    if (!markup && (got.calls != want.calls || got.list != want.list)) {
        __builtin_trap();
    }
    // Reading a log element only ever shortens a line, never adds or drops one.
    if (got.calls.size() != want.calls.size() || got.list.size() != want.list.size()) {
        __builtin_trap();
    }
    for (qsizetype i = 0; i < got.calls.size(); ++i) {
        if (got.calls[i].size() > want.calls[i].size()) {
            __builtin_trap();
        }
    }
    // A caller without a list gets the same lines when it asks for the text.
    QStringList textOnly;
    const TConsoleLineEvent onText = [&](qint64, const QString& line, bool&) { textOnly << line; };
    ConsoleLineCutter text(nullptr, onText, 1, true);
    text.feed(out.constData(), out.size());
    text.finish();
    if (textOnly != got.calls) {
        __builtin_trap();
    }
    return 0;
}
