#include "platform/PictureScale.h"

#include <QColorSpace>
#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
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

// The taps of every column as pairs of neighbouring source pixels, the same
// number of pairs for each column (missing ones weigh nothing), so that the
// loop over a row has no branches: each pair's byte offset in the row and its
// two weights as one multiply-add takes them, (b << 16) | a.
struct PairPlan {
    int pairs = 0;
    std::vector<int> offsets;
    std::vector<int> weights;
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
            plan.weights.push_back(int((unsigned(b) << 16) | unsigned(a)));
        }
    }
    return plan;
}

// Each channel's sum of a narrowed column shifted right by 4 (at most 255 <<
// 10) is kept as (value >> 9) << 16 | (value & 511), so that the rows can be
// weighted with 16-bit multiply-adds and no sum overflows.
inline __m128i Split(__m128i sum) {
    const __m128i value = _mm_srli_epi32(sum, 4);
    return _mm_or_si128(_mm_slli_epi32(_mm_srli_epi32(value, 9), 16),
                        _mm_and_si128(value, _mm_set1_epi32(511)));
}

// Two neighbouring pixels' channels side by side as 16-bit values
// (b0 b1 g0 g1 r0 r1 a0 a1), ready for one multiply-add with their weights.
inline __m128i PixelPair(const uchar* at) {
    const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(two, _mm_srli_si128(two, 4)), _mm_setzero_si128());
}

// One column of a source row made narrow: the weighted sum of its pixels, as
// Qt keeps it between the two directions.
template <int Pairs>
inline __m128i NarrowColumn(const uchar* row, const int* off, const int* w, int pairs) {
    __m128i sum = _mm_setzero_si128();
    for (int k = 0; k < (Pairs > 0 ? Pairs : pairs); ++k) {
        sum = _mm_add_epi32(sum, _mm_madd_epi16(PixelPair(row + off[k]), _mm_set1_epi32(w[k])));
    }
    return Split(sum);
}

template <int Pairs> void NarrowRow(const uchar* row, const PairPlan& plan, Lanes* out, int dw) {
    const int pairs = plan.pairs;
    for (int i = 0; i < dw; ++i) {
        const size_t at = size_t(i) * size_t(pairs);
        out[i].v =
            NarrowColumn<Pairs>(row, plan.offsets.data() + at, plan.weights.data() + at, pairs);
    }
}

// One target row from its narrowed source rows: the sum of each row's values
// times its weight, shifted right by 24.
inline quint32 Weigh(__m128i low, __m128i high) {
    const __m128i bytes = _mm_srli_epi32(_mm_add_epi32(_mm_slli_epi32(high, 9), low), 24);
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), bytes);
    return quint32(_mm_cvtsi128_si32(packed)) | 0xff000000u;
}

template <int Rows>
inline quint32 WeighColumn(const Lanes* const* rows, const int* weights, int n, int i) {
    __m128i low = _mm_setzero_si128();
    __m128i high = _mm_setzero_si128();
    for (int k = 0; k < (Rows > 0 ? Rows : n); ++k) {
        const __m128i v = rows[k][i].v;
        low = _mm_add_epi32(low, _mm_madd_epi16(v, _mm_set1_epi32(weights[k])));
        high = _mm_add_epi32(high, _mm_madd_epi16(v, _mm_set1_epi32(weights[k] << 16)));
    }
    return Weigh(low, high);
}

template <int Rows>
void WeighRows(const Lanes* const* rows, const int* weights, int n, quint32* out, int dw) {
    for (int i = 0; i < dw; ++i) {
        out[i] = WeighColumn<Rows>(rows, weights, n, i);
    }
}

// The same two steps two columns at a time where the processor has AVX2:
// column i in the low half of each register, i + 1 in the high half.
__attribute__((target("avx2"))) inline __m256i Split(__m256i sum) {
    const __m256i value = _mm256_srli_epi32(sum, 4);
    return _mm256_or_si256(_mm256_slli_epi32(_mm256_srli_epi32(value, 9), 16),
                           _mm256_and_si256(value, _mm256_set1_epi32(511)));
}

template <int Pairs>
__attribute__((target("avx2"))) void NarrowRowWide(const uchar* row, const PairPlan& plan,
                                                   Lanes* out, int dw) {
    const int pairs = Pairs > 0 ? Pairs : plan.pairs;
    // b0 g0 r0 a0 b1 g1 r1 a1 -> b0 b1 g0 g1 r0 r1 a0 a1, in both halves.
    const __m128i order = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const int* off = plan.offsets.data();
    const int* w = plan.weights.data();
    int i = 0;
    for (; i + 2 <= dw; i += 2, off += 2 * pairs, w += 2 * pairs) {
        __m256i sum = _mm256_setzero_si256();
        for (int k = 0; k < pairs; ++k) {
            long long first = 0;
            long long second = 0;
            std::memcpy(&first, row + off[k], 8);
            std::memcpy(&second, row + off[pairs + k], 8);
            const __m256i two =
                _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_set_epi64x(second, first), order));
            const __m256i weight = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_set1_epi32(w[k])), _mm_set1_epi32(w[pairs + k]), 1);
            sum = _mm256_add_epi32(sum, _mm256_madd_epi16(two, weight));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Split(sum));
    }
    if (i < dw) {
        out[i].v = NarrowColumn<Pairs>(row, off, w, pairs);
    }
}

template <int Rows>
__attribute__((target("avx2"))) void WeighRowsWide(const Lanes* const* rows, const int* weights,
                                                   int n, quint32* out, int dw) {
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    int i = 0;
    for (; i + 2 <= dw; i += 2) {
        __m256i low = _mm256_setzero_si256();
        __m256i high = _mm256_setzero_si256();
        for (int k = 0; k < (Rows > 0 ? Rows : n); ++k) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + i));
            low = _mm256_add_epi32(low, _mm256_madd_epi16(v, _mm256_set1_epi32(weights[k])));
            high =
                _mm256_add_epi32(high, _mm256_madd_epi16(v, _mm256_set1_epi32(weights[k] << 16)));
        }
        const __m256i bytes =
            _mm256_srli_epi32(_mm256_add_epi32(_mm256_slli_epi32(high, 9), low), 24);
        const __m256i packed =
            _mm256_packus_epi16(_mm256_packs_epi32(bytes, bytes), _mm256_setzero_si256());
        const __m128i both =
            _mm_unpacklo_epi32(_mm256_castsi256_si128(packed), _mm256_extracti128_si256(packed, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(both, opaque));
    }
    if (i < dw) {
        out[i] = WeighColumn<Rows>(rows, weights, n, i);
    }
}

// The row steps for a plan, chosen once per picture: fixed counts of pairs
// and rows let the compiler unroll the inner loops.
using NarrowStep = void (*)(const uchar*, const PairPlan&, Lanes*, int);
using WeighStep = void (*)(const Lanes* const*, const int*, int, quint32*, int);

NarrowStep NarrowFor(int pairs, bool wide) {
    switch (pairs) {
    case 1:
        return wide ? NarrowRowWide<1> : NarrowRow<1>;
    case 2:
        return wide ? NarrowRowWide<2> : NarrowRow<2>;
    case 3:
        return wide ? NarrowRowWide<3> : NarrowRow<3>;
    default:
        return wide ? NarrowRowWide<0> : NarrowRow<0>;
    }
}

WeighStep WeighFor(int rows, bool wide) {
    switch (rows) {
    case 2:
        return wide ? WeighRowsWide<2> : WeighRows<2>;
    case 3:
        return wide ? WeighRowsWide<3> : WeighRows<3>;
    case 4:
        return wide ? WeighRowsWide<4> : WeighRows<4>;
    default:
        return wide ? WeighRowsWide<0> : WeighRows<0>;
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

QImage Shrunk(const QImage& src, int dw, int dh, bool wide) {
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
    const NarrowStep narrow = NarrowFor(plan.pairs, wide);
    const WeighStep weigh = WeighFor(y.most, wide);
    std::vector<Lanes> narrowed(size_t(ring) * size_t(dw));
    std::vector<int> held(size_t(ring), -1);
    std::vector<int> weights(size_t(y.most));
    std::vector<const Lanes*> rows(size_t(y.most));
    for (int j = 0; j < dh; ++j) {
        const int n = y.count[size_t(j)];
        const int* w = y.weights.data() + y.weightAt[size_t(j)];
        for (int k = 0; k < y.most; ++k) {
            // Rows past this target row's own weigh nothing.
            const int source = y.first[size_t(j)] + std::min(k, n - 1);
            const size_t slot = size_t(source % ring);
            Lanes* at = narrowed.data() + slot * size_t(dw);
            if (held[slot] != source) {
                narrow(src.constScanLine(source), plan, at, dw);
                held[slot] = source;
            }
            rows[size_t(k)] = at;
            weights[size_t(k)] = k < n ? w[k] : 0;
        }
        weigh(rows.data(), weights.data(), y.most, reinterpret_cast<quint32*>(dest.scanLine(j)),
              dw);
    }
    return dest;
}

QImage Scaled(const QImage& image, const QSize& size, bool wide) {
    const int dw = size.width();
    const int dh = size.height();
    if (image.format() == QImage::Format_RGB32 && dw > 0 && dh > 0 && dw < image.width() &&
        dh < image.height()) {
        QImage made = Shrunk(image, dw, dh, wide);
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
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

#endif

} // namespace

QImage SmoothScaled(const QImage& image, const QSize& size) {
    return SmoothScaledWith(WidestSimdPath(), image, size);
}

QImage SmoothScaledWith(SimdPath path, const QImage& image, const QSize& size) {
    path = RunnableSimdPath(path);
#if defined(__SSE2__)
    if (path != SimdPath::Plain) {
        return Scaled(image, size, path == SimdPath::Avx2);
    }
#endif
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace pelm
