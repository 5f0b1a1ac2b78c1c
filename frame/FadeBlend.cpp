#include "frame/FadeBlend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pelm {

int FadeWeight(int k, int blendRate) {
    return blendRate > 0 ? k * 32 / blendRate : 32;
}

void BlendImages(const QImage& from, const QImage& to, QImage& out, int a) {
    if (a <= 0 || from.size() != out.size() || to.size() != out.size() ||
        from.format() != out.format() || to.format() != out.format())
        return;
    const qsizetype n = out.sizeInBytes();
    const uchar* f = from.constBits();
    const uchar* t = to.constBits();
    uchar* o = out.bits();
    const uint32_t wa = uint32_t(a), wb = uint32_t(32 - a);
    qsizetype i = 0;
    // Four bytes at a time, two channels per multiplication: each 16-bit lane
    // holds at most 255 x 32, so the lanes never carry into each other.
    for (; i + 4 <= n; i += 4) {
        uint32_t x, y;
        std::memcpy(&x, f + i, 4);
        std::memcpy(&y, t + i, 4);
        uint32_t lo = ((x & 0x00FF00FFu) * wb + (y & 0x00FF00FFu) * wa) >> 5;
        uint32_t hi = (((x >> 8) & 0x00FF00FFu) * wb + ((y >> 8) & 0x00FF00FFu) * wa) >> 5;
        uint32_t r = (lo & 0x00FF00FFu) | ((hi & 0x00FF00FFu) << 8);
        std::memcpy(o + i, &r, 4);
    }
    for (; i < n; ++i)
        o[i] = uchar((f[i] * (32 - a) + t[i] * a) / 32);
}

} // namespace pelm
