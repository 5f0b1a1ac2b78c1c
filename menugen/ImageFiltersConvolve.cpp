// The effects that mix each pixel with its neighbours: the convolution
// kernels, Emboss and Gaussian Blur.
#include "menugen/ImageFilters.h"

#include "menugen/ImageFilterPixels.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace pelm {

using filters::Clamp;
using filters::To24;

namespace {

struct Kernel {
    int k[9];
    int divisor;
};

constexpr Kernel kKernels[9] = {
    {{-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1}, {{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1},
    {{1, 1, 1, 1, -2, 1, -1, -1, -1}, 1},     {{-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8},
    {{0, -1, 0, -1, 5, -1, 0, -1, 0}, 1},     {{1, 0, 1, 0, 0, 0, 1, 0, -2}, 1},
    {{2, 2, 2, 2, 0, 2, 2, 2, 2}, 16},        {{3, 3, 3, 3, 8, 3, 3, 3, 3}, 32},
    {{0, 1, 0, 1, 2, 1, 0, 1, 0}, 6},
};

// The source of a convolution with a one-pixel margin: mode 0 wraps rows and
// columns around, mode 1 repeats the edge; both corners take the nearest
// corner pixel of the picture.
std::vector<uchar> PaddedSource(const QImage& src, int edge) {
    const int w = src.width();
    const int h = src.height();
    const int pw = w + 2;
    std::vector<uchar> out(static_cast<size_t>(pw) * (h + 2) * 3);
    auto srcRow = [&](int y) {
        if (y >= 0 && y < h) {
            return y;
        }
        if (edge == 0) {
            return y < 0 ? h - 1 : 0;
        }
        return y < 0 ? 0 : h - 1;
    };
    auto srcCol = [&](int x) {
        if (x >= 0 && x < w) {
            return x;
        }
        if (edge == 0) {
            return x < 0 ? w - 1 : 0;
        }
        return x < 0 ? 0 : w - 1;
    };
    for (int py = 0; py < h + 2; ++py) {
        const int y = py - 1;
        const bool marginRow = y < 0 || y >= h;
        const uchar* row = src.constScanLine(marginRow ? std::clamp(srcRow(y), 0, h - 1) : y);
        uchar* dst = out.data() + static_cast<size_t>(py) * pw * 3;
        std::memcpy(dst + 3, row, static_cast<size_t>(w) * 3);
        for (int px : {0, pw - 1}) {
            const int x = px - 1;
            // A corner of the margin takes the picture's nearest corner.
            const uchar* from =
                marginRow ? src.constScanLine(std::clamp(y, 0, h - 1)) + 3 * std::clamp(x, 0, w - 1)
                          : row + 3 * srcCol(x);
            std::memcpy(dst + 3 * px, from, 3);
        }
    }
    return out;
}

} // namespace

namespace {

// One row of kernel K, bytes `first` to `last` - 1. With the kernel known
// when it is compiled, the division by its divisor is a multiplication and
// the row goes many bytes at a time; a divisor only known at run time costs
// a division per byte, most of the effect's time.
template <int K>
void ConvolveRow(const uchar* r0, const uchar* r1, const uchar* r2, uchar* out, int first,
                 int last) {
    constexpr Kernel k = kKernels[K];
    for (int i = first; i < last; ++i) {
        const int sum = k.k[0] * r0[i] + k.k[1] * r0[i + 3] + k.k[2] * r0[i + 6] + k.k[3] * r1[i] +
                        k.k[4] * r1[i + 3] + k.k[5] * r1[i + 6] + k.k[6] * r2[i] +
                        k.k[7] * r2[i + 3] + k.k[8] * r2[i + 6];
        out[i] = Clamp(sum / k.divisor);
    }
}

using ConvolveRowFunction = void (*)(const uchar*, const uchar*, const uchar*, uchar*, int, int);

template <int... K>
constexpr std::array<ConvolveRowFunction, sizeof...(K)>
ConvolveRows(std::integer_sequence<int, K...>) {
    return {ConvolveRow<K>...};
}

} // namespace

void ConvolveFilter(int kernel, int edge, QImage& picture) {
    if (kernel < 0 || kernel > 8) {
        return;
    }
    To24(picture);
    if (picture.isNull() || edge < 0 || edge > 2) {
        return;
    }
    static constexpr auto kRows = ConvolveRows(std::make_integer_sequence<int, 9>());
    const ConvolveRowFunction row = kRows[size_t(kernel)];
    const int w = picture.width();
    const int h = picture.height();
    const std::vector<uchar> src = PaddedSource(picture, edge);
    const size_t stride = static_cast<size_t>(w + 2) * 3;
    const int from = edge == 2 ? 1 : 0;
    for (int y = from; y < h - from; ++y) {
        // Padded rows y, y + 1 and y + 2 hold picture rows y - 1, y and y + 1;
        // padded column x is picture column x - 1.
        const uchar* r0 = src.data() + static_cast<size_t>(y) * stride;
        row(r0, r0 + stride, r0 + 2 * stride, picture.scanLine(y), 3 * from, 3 * (w - from));
    }
}

void Emboss(QImage& picture) {
    To24(picture);
    const int w = picture.width();
    for (int y = 0; y + 1 < picture.height(); ++y) {
        uchar* p = picture.scanLine(y);
        const uchar* below = picture.constScanLine(y + 1);
        for (int i = 0; i < 3 * (w - 3); ++i) {
            p[i] = static_cast<uchar>((p[i] + (255 - below[i + 9])) >> 1);
        }
    }
}

void GaussianBlurPass(QImage& picture, int radius) {
    To24(picture);
    const int w = picture.width();
    const int h = picture.height();
    for (int y = 0; y < h; ++y) {
        const int up = y - radius >= 0 ? y - radius : y;
        const int low = std::min(y + radius < h ? y + radius : h - y, h - 1);
        const uchar* u = picture.constScanLine(up);
        const uchar* l = picture.constScanLine(low);
        uchar* p = picture.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int left = 3 * (x - radius >= 0 ? x - radius : x);
            const int right = 3 * std::min(x + radius < w ? x + radius : w - x, w - 1);
            for (int c = 0; c < 3; ++c) {
                p[3 * x + c] = static_cast<uchar>(
                    (u[left + c] + l[left + c] + u[right + c] + l[right + c]) >> 2);
            }
        }
    }
}

void GaussianBlur(QImage& picture, int factor) {
    if (factor < 0) {
        return;
    }
    // A pass that changes nothing leaves every later pass nothing to change
    // either, so a large factor stops there with the same result.
    for (int i = 0; i <= factor; ++i) {
        const QImage before = picture.copy();
        GaussianBlurPass(picture, 3);
        if (picture == before) {
            break;
        }
    }
}

} // namespace pelm
