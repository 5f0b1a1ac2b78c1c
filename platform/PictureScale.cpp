#include "platform/PictureScale.h"

#include <QColorSpace>
#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelm {

namespace {

#if defined(__SSE2__)

// Which source pixels make each target pixel along one direction, and how
// much of each: from `first` on, `count` pixels whose weights (in `weights`
// from `weightAt` on) add up to 1 << 14. This is Qt's arithmetic for
// shrinking `s` pixels to `d`: a target pixel starts at the source pixel its
// 16.16 position falls in, with the part of that pixel the position leaves,
// and takes whole steps of `d / s` of the next ones until it is full.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> weightAt;
    std::vector<int> weights;
    int most = 0;
};

// False when the arithmetic would read past the source's last pixel (Qt would
// read memory beyond the picture there; that case stays Qt's).
bool PlanTaps(int s, int d, Taps& t) {
    const qint64 inc = (qint64(s) << 16) / d;
    const qint64 step = ((qint64(d) << 14) + s - 1) / s;
    t.first.reserve(size_t(d));
    t.count.reserve(size_t(d));
    t.weightAt.reserve(size_t(d));
    qint64 val = 0;
    for (int i = 0; i < d; ++i, val += inc) {
        const int pos = int(val >> 16);
        const qint64 part = ((0x10000 - (val & 0xffff)) * step) >> 16;
        t.first.push_back(pos);
        t.weightAt.push_back(int(t.weights.size()));
        t.weights.push_back(int(part));
        int n = 1;
        qint64 left = (1 << 14) - part;
        while (step < left) {
            t.weights.push_back(int(step));
            left -= step;
            ++n;
        }
        t.weights.push_back(int(left));
        ++n;
        if (pos < 0 || qint64(pos) + n > s) {
            return false;
        }
        t.count.push_back(n);
        t.most = std::max(t.most, n);
    }
    return true;
}

// A 128-bit value as a vector element (the vector keeps its alignment).
struct Lanes {
    __m128i v;
};

// Two neighbouring pixels' channels side by side as 16-bit values
// (b0 b1 g0 g1 r0 r1 a0 a1), ready for one multiply-add with their weights.
inline __m128i PixelPair(const uchar* at) {
    const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(two, _mm_srli_si128(two, 4)), _mm_setzero_si128());
}

// The taps of every column as pairs of neighbouring source pixels, the same
// number of pairs for each column (missing ones weigh nothing), so that the
// loop over a row has no branches: each pair's byte offset in the row and its
// two weights as the multiply-add takes them.
struct PairPlan {
    int pairs = 0;
    std::vector<int> offsets;
    std::vector<Lanes> weights;
};

PairPlan PlanPairs(const Taps& x, int s) {
    PairPlan plan;
    plan.pairs = (x.most + 1) / 2;
    const int dw = int(x.first.size());
    plan.offsets.reserve(size_t(dw) * size_t(plan.pairs));
    plan.weights.reserve(size_t(dw) * size_t(plan.pairs));
    for (int i = 0; i < dw; ++i) {
        const int first = x.first[size_t(i)];
        const int n = x.count[size_t(i)];
        const int* w = x.weights.data() + x.weightAt[size_t(i)];
        for (int k = 0; k < 2 * plan.pairs; k += 2) {
            // Pixels `at` and `at` + 1 with weights a and b; a pair never
            // reaches past the row's last pixel.
            int at = std::min(first + k, s - 2);
            int a = k < n ? w[k] : 0;
            int b = k + 1 < n ? w[k + 1] : 0;
            if (k < n && first + k > s - 2) {
                b = a;
                a = 0;
            }
            if (k >= n) {
                at = std::min(first, s - 2);
            }
            plan.offsets.push_back(at * 4);
            plan.weights.push_back({_mm_set1_epi32(int((unsigned(b) << 16) | unsigned(a)))});
        }
    }
    return plan;
}

// A source row made narrow: for each target column the weighted sum of its
// pixels shifted right by 4, as Qt keeps it between the two directions. Each
// channel's value (at most 255 << 10) is kept as (value >> 9) << 16 |
// (value & 511), so that the rows can be weighted with 16-bit multiply-adds
// and no sum overflows.
template <int Pairs> void NarrowRow(const uchar* row, const PairPlan& plan, Lanes* out, int dw) {
    const __m128i low9 = _mm_set1_epi32(511);
    const int* off = plan.offsets.data();
    const Lanes* w = plan.weights.data();
    for (int i = 0; i < dw; ++i, off += Pairs, w += Pairs) {
        __m128i sum = _mm_madd_epi16(PixelPair(row + off[0]), w[0].v);
        for (int k = 1; k < Pairs; ++k) {
            sum = _mm_add_epi32(sum, _mm_madd_epi16(PixelPair(row + off[k]), w[k].v));
        }
        const __m128i value = _mm_srli_epi32(sum, 4);
        out[i].v =
            _mm_or_si128(_mm_slli_epi32(_mm_srli_epi32(value, 9), 16), _mm_and_si128(value, low9));
    }
}

void NarrowAnyRow(const uchar* row, const PairPlan& plan, Lanes* out, int dw) {
    switch (plan.pairs) {
    case 1:
        NarrowRow<1>(row, plan, out, dw);
        return;
    case 2:
        NarrowRow<2>(row, plan, out, dw);
        return;
    case 3:
        NarrowRow<3>(row, plan, out, dw);
        return;
    default:
        break;
    }
    const __m128i low9 = _mm_set1_epi32(511);
    const int* off = plan.offsets.data();
    const Lanes* w = plan.weights.data();
    for (int i = 0; i < dw; ++i) {
        __m128i sum = _mm_setzero_si128();
        for (int k = 0; k < plan.pairs; ++k, ++off, ++w) {
            sum = _mm_add_epi32(sum, _mm_madd_epi16(PixelPair(row + *off), w->v));
        }
        const __m128i value = _mm_srli_epi32(sum, 4);
        out[i].v =
            _mm_or_si128(_mm_slli_epi32(_mm_srli_epi32(value, 9), 16), _mm_and_si128(value, low9));
    }
}

// One target row from its narrowed source rows: the sum of each row's values
// times its weight, shifted right by 24.
template <int Rows>
void WeighRows(const Lanes* const* rows, const Lanes* lowWeight, const Lanes* highWeight, int n,
               quint32* out, int dw) {
    for (int i = 0; i < dw; ++i) {
        __m128i low = _mm_setzero_si128();
        __m128i high = _mm_setzero_si128();
        for (int k = 0; k < (Rows > 0 ? Rows : n); ++k) {
            const __m128i v = rows[k][i].v;
            low = _mm_add_epi32(low, _mm_madd_epi16(v, lowWeight[k].v));
            high = _mm_add_epi32(high, _mm_madd_epi16(v, highWeight[k].v));
        }
        const __m128i sum = _mm_add_epi32(_mm_slli_epi32(high, 9), low);
        const __m128i bytes = _mm_srli_epi32(sum, 24);
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), bytes);
        out[i] = quint32(_mm_cvtsi128_si32(packed)) | 0xff000000u;
    }
}

// Four neighbouring pixels of two rows made into two target pixels' sums of
// their 2 x 2 source pixels, 16 bits a channel.
inline __m128i QuadSums(const uchar* a, const uchar* b) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    // Pixels 0, 1 and 2, 3 of the columns' sums.
    const __m128i low =
        _mm_add_epi16(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero));
    const __m128i high =
        _mm_add_epi16(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero));
    // Neighbouring columns added: 0 + 1 in the low half, 2 + 3 in the high.
    return _mm_add_epi16(_mm_unpacklo_epi64(low, high), _mm_unpackhi_epi64(low, high));
}

// Exactly half as wide and high: each target pixel is the mean of its 2 x 2
// source pixels, rounded down (what the weights come to at this size).
void Halve(const QImage& src, QImage& dest) {
    const int dw = dest.width();
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    for (int j = 0; j < dest.height(); ++j) {
        const uchar* a = src.constScanLine(2 * j);
        const uchar* b = src.constScanLine(2 * j + 1);
        auto* out = reinterpret_cast<quint32*>(dest.scanLine(j));
        int i = 0;
        for (; i + 4 <= dw; i += 4) {
            const __m128i first = _mm_srli_epi16(QuadSums(a + i * 8, b + i * 8), 2);
            const __m128i second = _mm_srli_epi16(QuadSums(a + i * 8 + 16, b + i * 8 + 16), 2);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_or_si128(_mm_packus_epi16(first, second), opaque));
        }
        for (; i < dw; ++i) {
            quint32 value = 0xff000000u;
            for (int c = 0; c < 3; ++c) {
                const int sum = a[i * 8 + c] + a[i * 8 + 4 + c] + b[i * 8 + c] + b[i * 8 + 4 + c];
                value |= quint32(sum >> 2) << (8 * c);
            }
            out[i] = value;
        }
    }
}

QImage Shrunk(const QImage& src, int dw, int dh) {
    QImage dest(dw, dh, QImage::Format_RGB32);
    if (dest.isNull()) {
        return {};
    }
    if (2 * dw == src.width() && 2 * dh == src.height()) {
        Halve(src, dest);
        return dest;
    }
    Taps x;
    Taps y;
    if (!PlanTaps(src.width(), dw, x) || !PlanTaps(src.height(), dh, y)) {
        return {};
    }
    // The narrowed rows one target row needs, kept while the next ones need
    // them: rows are narrowed once each, in order. A picture made hundreds of
    // times lower would keep hundreds of rows: such sizes stay Qt's.
    const int ring = y.most + 1;
    if (size_t(ring) * size_t(dw) > (size_t(1) << 19)) {
        return {};
    }
    const PairPlan plan = PlanPairs(x, src.width());
    std::vector<Lanes> narrowed(size_t(ring) * size_t(dw));
    std::vector<int> held(size_t(ring), -1);
    std::vector<Lanes> lowWeight(size_t(y.most));
    std::vector<Lanes> highWeight(size_t(y.most));
    std::vector<const Lanes*> rows(size_t(y.most));
    for (int j = 0; j < dh; ++j) {
        const int n = y.count[size_t(j)];
        const int* w = y.weights.data() + y.weightAt[size_t(j)];
        for (int k = 0; k < y.most; ++k) {
            // Rows past this target row's own weigh nothing.
            const int source = y.first[size_t(j)] + std::min(k, n - 1);
            const int weight = k < n ? w[k] : 0;
            const size_t slot = size_t(source % ring);
            Lanes* at = narrowed.data() + slot * size_t(dw);
            if (held[slot] != source) {
                NarrowAnyRow(src.constScanLine(source), plan, at, dw);
                held[slot] = source;
            }
            rows[size_t(k)] = at;
            lowWeight[size_t(k)].v = _mm_set1_epi32(weight);
            highWeight[size_t(k)].v = _mm_set1_epi32(int(unsigned(weight) << 16));
        }
        auto* out = reinterpret_cast<quint32*>(dest.scanLine(j));
        switch (y.most) {
        case 2:
            WeighRows<2>(rows.data(), lowWeight.data(), highWeight.data(), 2, out, dw);
            break;
        case 3:
            WeighRows<3>(rows.data(), lowWeight.data(), highWeight.data(), 3, out, dw);
            break;
        case 4:
            WeighRows<4>(rows.data(), lowWeight.data(), highWeight.data(), 4, out, dw);
            break;
        default:
            WeighRows<0>(rows.data(), lowWeight.data(), highWeight.data(), y.most, out, dw);
            break;
        }
    }
    return dest;
}

#endif

} // namespace

QImage SmoothScaled(const QImage& image, const QSize& size) {
#if defined(__SSE2__)
    const int dw = size.width();
    const int dh = size.height();
    if (image.format() == QImage::Format_RGB32 && dw > 0 && dh > 0 && dw < image.width() &&
        dh < image.height()) {
        QImage made = Shrunk(image, dw, dh);
        if (!made.isNull()) {
            // What Qt's scaling keeps of the picture besides its pixels.
            made.setDotsPerMeterX(image.dotsPerMeterX());
            made.setDotsPerMeterY(image.dotsPerMeterY());
            made.setDevicePixelRatio(image.devicePixelRatio());
            made.setColorSpace(image.colorSpace());
            for (const QString& key : image.textKeys()) {
                made.setText(key, image.text(key));
            }
            return made;
        }
    }
#endif
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace pelm
