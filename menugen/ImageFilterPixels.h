#pragma once
// What the picture effects share: every pixel-changing effect works on a
// 24-bit picture (blue, green, red bytes) and clamps the values it works out
// to a byte.
#include "menugen/ImageFilters.h"

#include <QImage>
#include <QtGlobal>
#include <algorithm>

namespace pelm::filters {

// Converts the picture to kFilterFormat unless it is in that format already.
// Called once per effect, so it stays out of line.
void To24(QImage& picture);

inline uchar Clamp(qint64 v) {
    return static_cast<uchar>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Row and pixel access that keeps every read and write inside the picture: a
// read outside takes the nearest edge pixel, a write outside is dropped. Depths
// and amounts that reach past the picture's middle rely on this.
// The picture's memory is taken once: asking the picture for a row checks
// whether it is shared each time, which costs more than the pixel's work.
struct Pixels {
    explicit Pixels(QImage& p)
        : w(p.width()), h(p.height()), bits(p.bits()), stride(p.bytesPerLine()) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uchar* at(int x, int y) const { return bits + y * stride + 3 * x; }
    const uchar* read(int x, int y) const {
        return at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
    }
    int w;
    int h;
    uchar* bits;
    qsizetype stride;
};

} // namespace pelm::filters
