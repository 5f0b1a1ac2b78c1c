// Fuzz target of the matrix-file reader and the font string: any bytes either
// read as a layout or raise the conversion error; a layout that reads writes
// back to a file that reads to the same layout.
#include "menugen/MatrixFile.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
    IniFile written;
    WriteMatrix(written, layout.CDName, layout.Backpicture, layout.items);
    IniFile reread;
    reread.setText(written.text());
    if (!Same(ReadMatrix(reread, 3, std::vector<pChapter>(3), false), layout)) {
        __builtin_trap();
    }
    (void)ReadDownloadedMatrix(ini, 3, layout.items);
    return 0;
}
