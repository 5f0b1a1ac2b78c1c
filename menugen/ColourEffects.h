#pragma once
// The two colour options of a chapter item, applied to its grabbed picture by
// every frame renderer of the menu generator: inversion first, grey second.
#include <QImage>

namespace pelm {

// A new picture of `source`'s size with every channel c turned into 255 - c,
// each channel in its own place; `source` is left as it was.
QImage InvertBitmap(const QImage& source);

// Turns `bitmap` grey in place and gives it back: every pixel becomes
// g = round(0.3 R + 0.6 G + 0.1 B), halves to even, as (g, g, g). The sum is
// worked out in whole numbers, (3R + 6G + B) / 10, so that a half is exact.
QImage& GrayscaleBitmap(QImage& bitmap);

} // namespace pelm
