// Fuzz target of the matrix-file reader and the font string: any bytes either
// read as a layout whose numbers no sum of the renderer can overflow, or raise
// the conversion error (the file reader's naming a line); a layout that reads
// writes back to a file that reads to the same layout.
#include "menugen/MatrixFile.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace pelm;

namespace {

bool Same(const MatrixLayout& a, const MatrixLayout& b) {
    if (a.CDName != b.CDName || a.Backpicture != b.Backpicture ||
        a.items.size() != b.items.size()) {
        return false;
    }
    for (size_t i = 0; i < a.items.size(); ++i) {
        const pChapter& x = a.items[i];
        const pChapter& y = b.items[i];
        if (x.XPos != y.XPos || x.YPos != y.YPos || x.Name != y.Name ||
            x.Font.FontToINIString() != y.Font.FontToINIString() || x.PicWidth != y.PicWidth ||
            x.MenuPage != y.MenuPage || x.FrameNo != y.FrameNo || x.FrameWidth != y.FrameWidth ||
            x.Style != y.Style) {
            return false;
        }
    }
    return true;
}

// A font string whose height follows from its size exactly: a resolution
// below 72 dpi or a size whose height overflows is stored, but its height is
// rounded on the way (and an overflow gives -1, as the platform's MulDiv did).
bool ExactFonts(const MatrixLayout& l) {
    for (const pChapter& c : l.items) {
        const int ppi = c.Font.PixelsPerInch;
        if (ppi < 72 || ppi > 4800 || std::abs(c.Font.Size()) > 1000) {
            return false;
        }
    }
    return true;
}

// The sums the renderer and the generators form from an item (its outline
// and background around the picture, the frame before the first, the frames
// before the one to seek) stay far inside an int: a layout that reads can
// never make them overflow.
bool SumsFit(const MatrixLayout& l) {
    constexpr qint64 kRoom = qint64(1) << 24;
    for (const pChapter& c : l.items) {
        for (const qint64 term : {qint64(c.XPos), qint64(c.YPos), qint64(c.FromFrame),
                                  qint64(c.ToFrame), qint64(c.FrameNo)}) {
            if (term < -kRoom || term > kRoom) {
                return false;
            }
        }
        if (c.FrameColor < 0 || c.FrameColor > 0xFFFFFF) {
            return false;
        }
    }
    return true;
}

// A text the file cannot hold as it is: a line break is stored as a space.
bool HasLineBreak(const MatrixLayout& l) {
    const auto breaks = [](const QString& t) {
        return t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'));
    };
    if (breaks(l.CDName) || breaks(l.Backpicture)) {
        return true;
    }
    for (const pChapter& c : l.items) {
        if (breaks(c.Name) || breaks(c.Font.FontToINIString())) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const MatrixLayout fromFile = ReadMatrixBytes(bytes, "fuzz.mx3", 3, {}, false);
        if (fromFile.items.size() != 3 || !SumsFit(fromFile)) {
            __builtin_trap();
        }
    } catch (const EConvertError& e) {
        if (!e.message().startsWith(
                QLatin1String("fuzz.mx3 is not a menu generator matrix (line "))) {
            __builtin_trap();
        }
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TMMFont font;
    try {
        font.INIStringToFont(text);
        (void)font.FontToINIString();
    } catch (const EConvertError&) {
    }
    IniFile ini;
    ini.setText(text);
    MatrixLayout layout;
    try {
        layout = ReadMatrix(ini, 3, std::vector<pChapter>(3), false);
    } catch (const EConvertError&) {
        return 0;
    }
    if (!SumsFit(layout)) {
        __builtin_trap();
    }
    IniFile written;
    WriteMatrix(written, layout.CDName, layout.Backpicture, layout.items);
    IniFile reread;
    reread.setText(written.text());
    const MatrixLayout back = ReadMatrix(reread, 3, std::vector<pChapter>(3), false);
    if (!HasLineBreak(layout) && ExactFonts(layout) && !Same(back, layout)) {
        __builtin_trap();
    }
    // Whatever it held, a layout that went through the file once stays as it is.
    IniFile again;
    WriteMatrix(again, back.CDName, back.Backpicture, back.items);
    IniFile againRead;
    againRead.setText(again.text());
    const MatrixLayout back2 = ReadMatrix(againRead, 3, std::vector<pChapter>(3), false);
    if (!Same(back2, back)) {
        __builtin_trap();
    }
    (void)ReadDownloadedMatrix(ini, 3, layout.items);
    return 0;
}
