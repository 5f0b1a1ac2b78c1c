// The effects that change each pixel by its own colour: Solorize, Posterize,
// Extract Color and Exclude Color, with their SSE2 and AVX2 loops.
#include "menugen/ImageFilters.h"

#include "menugen/ImageFilterPixels.h"
#include "platform/StrUtils.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace pelm {

using filters::Clamp;
using filters::To24;

namespace {

const char kTransparentKey[] = "TransparentColor";

} // namespace

bool HasTransparentBlack(const QImage& picture) {
    return picture.text(QLatin1String(kTransparentKey)) == QLatin1String("#000000");
}

namespace {

#if defined(__SSE2__)
// Sixteen 3-byte pixels (48 bytes) at a time with SSE2. A pixel's three bytes
// are compared or summed at its first byte by reading the row again one and
// two bytes further on; the answer at a pixel's first byte is then spread to
// its other two bytes. A group reads two bytes past its end, so rows are done
// in groups while 50 bytes are left and the rest pixel by pixel.
constexpr int kGroupBytes = 48;
constexpr int kGroupReach = kGroupBytes + 2;

struct Group {
    __m128i v[3];
};

// The three bytes `pixel` repeated over a group, starting `phase` bytes into a pixel.
Group RepeatPixel(const uchar pixel[3], int phase) {
    alignas(16) uchar bytes[kGroupBytes];
    for (int i = 0; i < kGroupBytes; ++i) {
        bytes[i] = pixel[(i + phase) % 3];
    }
    Group g;
    for (int r = 0; r < 3; ++r) {
        g.v[r] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16 * r));
    }
    return g;
}

// 255 at the first byte of every pixel of a group.
Group PixelStarts() {
    const uchar on[3] = {0xFF, 0, 0};
    return RepeatPixel(on, 0);
}

__m128i Load(const uchar* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Copies each pixel's first byte over its other two bytes.
Group SpreadOverPixels(Group starts) {
    Group out;
    __m128i previous = _mm_setzero_si128();
    for (int r = 0; r < 3; ++r) {
        const __m128i x = starts.v[r];
        const __m128i one = _mm_or_si128(_mm_slli_si128(x, 1), _mm_srli_si128(previous, 15));
        const __m128i two = _mm_or_si128(_mm_slli_si128(x, 2), _mm_srli_si128(previous, 14));
        out.v[r] = _mm_or_si128(x, _mm_or_si128(one, two));
        previous = x;
    }
    return out;
}
#endif

// Looks every byte of `from` up in `table`, eight at a time: one load and one
// store per eight bytes instead of per byte.
void MapBytes(const uchar* from, uchar* to, int n, const uchar* table) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 in;
        std::memcpy(&in, from + i, 8);
        quint64 out = 0;
        for (int k = 0; k < 8; ++k) {
            out |= quint64(table[(in >> (8 * k)) & 0xFF]) << (8 * k);
        }
        std::memcpy(to + i, &out, 8);
    }
    for (; i < n; ++i) {
        to[i] = table[from[i]];
    }
}

// Makes `destination` a 24-bit picture of `source`'s size for the two effects
// that write a second picture.
QImage PrepareDestination(const QImage& source, QImage& destination) {
    QImage src = source.convertToFormat(kFilterFormat);
    if (destination.size() != src.size()) {
        destination = src;
    } else {
        To24(destination);
    }
    return src;
}

} // namespace

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

constexpr int kWideBytes = 96;

// 255 where a byte is the pixel's first, second or third, per register; made
// once rather than for every row.
struct PixelPlaces {
    alignas(32) uchar at[3][kWideBytes] = {};
    constexpr PixelPlaces() {
        for (int place = 0; place < 3; ++place) {
            for (int i = 0; i < kWideBytes; ++i) {
                at[place][i] = i % 3 == place ? 0xFF : 0;
            }
        }
    }
};
constexpr PixelPlaces kPixelPlaces;

// Solorize on 32 pixels (96 bytes) at a time where the processor has AVX2,
// from the row's second pixel on: every byte sums its own pixel's three
// bytes, read one or two bytes before or after it by its place in the pixel,
// so nothing needs spreading over the pixel afterwards. Returns the first
// byte not done (a pixel's first byte).
__attribute__((target("avx2"))) int SolorizeRowWide(const uchar* s, uchar* d, int n, short below) {
    const auto& places = kPixelPlaces.at;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i limit = _mm256_set1_epi16(below);
    int x = 3;
    // The last register reads two bytes past its end.
    for (; x + kWideBytes + 2 <= n; x += kWideBytes) {
        for (int r = 0; r < 3; ++r) {
            const uchar* at = s + x + 32 * r;
            const __m256i first =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(places[0] + 32 * r));
            const __m256i second =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(places[1] + 32 * r));
            const __m256i third =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(places[2] + 32 * r));
            const __m256i back2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 2));
            const __m256i back1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
            const __m256i own = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
            const __m256i next1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
            const __m256i next2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 2));
            const __m256i one = _mm256_or_si256(
                _mm256_or_si256(_mm256_and_si256(next1, first), _mm256_and_si256(back1, second)),
                _mm256_and_si256(back2, third));
            const __m256i two = _mm256_or_si256(
                _mm256_or_si256(_mm256_and_si256(next2, first), _mm256_and_si256(next1, second)),
                _mm256_and_si256(back1, third));
            const __m256i low = _mm256_add_epi16(
                _mm256_add_epi16(_mm256_unpacklo_epi8(own, zero), _mm256_unpacklo_epi8(one, zero)),
                _mm256_unpacklo_epi8(two, zero));
            const __m256i high = _mm256_add_epi16(
                _mm256_add_epi16(_mm256_unpackhi_epi8(own, zero), _mm256_unpackhi_epi8(one, zero)),
                _mm256_unpackhi_epi8(two, zero));
            const __m256i invert =
                _mm256_packs_epi16(_mm256_cmpgt_epi16(low, limit), _mm256_cmpgt_epi16(high, limit));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x + 32 * r),
                                _mm256_xor_si256(own, invert));
        }
    }
    return x;
}

} // namespace
#endif

void Solorize(const QImage& source, QImage& destination, int threshold) {
    SolorizeWith(WidestSimdPath(), source, destination, threshold);
}

void SolorizeWith(SimdPath path, const QImage& source, QImage& destination, int threshold) {
    path = RunnableSimdPath(path);
    const QImage src = PrepareDestination(source, destination);
    const int w = src.width();
    // A pixel whose channel mean (rounded down) is above the threshold is
    // inverted: its channel sum is at least 3 * (threshold + 1). Inverting a
    // byte is an exclusive or with 255, so a per-sum mask replaces the branch.
    uchar invert[3 * 255 + 1];
    const qint64 least = 3 * (qint64(threshold) + 1);
    for (int sum = 0; sum <= 3 * 255; ++sum) {
        invert[sum] = sum >= least ? 0xFF : 0;
    }
    const auto one = [&invert](const uchar* s, uchar* d, int x) {
        const uchar m = invert[s[x] + s[x + 1] + s[x + 2]];
        d[x] = s[x] ^ m;
        d[x + 1] = s[x + 1] ^ m;
        d[x + 2] = s[x + 2] ^ m;
    };
    const int n = 3 * w;
    // The greatest channel sum that is left as it is.
    const short limit = short(std::clamp<qint64>(least - 1, -1, 3 * 255));
#if defined(__SSE2__)
    const Group starts = PixelStarts();
    const __m128i zero = _mm_setzero_si128();
    const __m128i below = _mm_set1_epi16(limit);
#endif
    for (int y = 0; y < src.height(); ++y) {
        const uchar* s = src.constScanLine(y);
        uchar* d = destination.scanLine(y);
        int x = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        if (path == SimdPath::Avx2 && n >= 3) {
            one(s, d, 0);
            x = SolorizeRowWide(s, d, n, limit);
        }
#endif
#if defined(__SSE2__)
        for (; path != SimdPath::Plain && x + kGroupReach <= n; x += kGroupBytes) {
            Group over;
            for (int r = 0; r < 3; ++r) {
                const uchar* at = s + x + 16 * r;
                const __m128i a = Load(at);
                const __m128i b = Load(at + 1);
                const __m128i c = Load(at + 2);
                const __m128i low = _mm_add_epi16(
                    _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                    _mm_unpacklo_epi8(c, zero));
                const __m128i high = _mm_add_epi16(
                    _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)),
                    _mm_unpackhi_epi8(c, zero));
                over.v[r] = _mm_and_si128(
                    _mm_packs_epi16(_mm_cmpgt_epi16(low, below), _mm_cmpgt_epi16(high, below)),
                    starts.v[r]);
            }
            const Group mask = SpreadOverPixels(over);
            for (int r = 0; r < 3; ++r) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 16 * r),
                                 _mm_xor_si128(Load(s + x + 16 * r), mask.v[r]));
            }
        }
#endif
        for (; x < n; x += 3) {
            one(s, d, x);
        }
    }
}

#if defined(__SSE2__)
namespace {

// Posterizing sixteen bytes by arithmetic: q = (v + a / 2) / a by a
// multiplication, less one where an even amount meets a half exactly and q is
// odd (halves go to the even neighbour), times a, saturated at 255.
class PosterizeStep {
public:
    explicit PosterizeStep(int a)
        : a_(_mm_set1_epi16(short(a))), half_(_mm_set1_epi16(short(a / 2))),
          reciprocal_(_mm_set1_epi16(short(65536 / a + 1))),
          evenAmount_(_mm_set1_epi16(a % 2 == 0 ? 1 : 0)) {}
    __m128i operator()(__m128i v) const {
        const __m128i zero = _mm_setzero_si128();
        return _mm_packus_epi16(half(_mm_unpacklo_epi8(v, zero)), half(_mm_unpackhi_epi8(v, zero)));
    }

private:
    __m128i half(__m128i v) const {
        const __m128i x = _mm_add_epi16(v, half_);
        const __m128i q = _mm_mulhi_epu16(x, reciprocal_);
        const __m128i tie =
            _mm_cmpeq_epi16(_mm_sub_epi16(x, _mm_mullo_epi16(q, a_)), _mm_setzero_si128());
        const __m128i down = _mm_and_si128(_mm_and_si128(tie, q), evenAmount_);
        return _mm_mullo_epi16(_mm_sub_epi16(q, down), a_);
    }
    __m128i a_;
    __m128i half_;
    __m128i reciprocal_;
    __m128i evenAmount_;
};

#if defined(__x86_64__) && defined(__GNUC__)
// The same arithmetic on 32 bytes at a time where the processor has AVX2;
// returns how many bytes of the row it did.
__attribute__((target("avx2"))) int PosterizeRowWide(const uchar* s, uchar* d, int n, int a) {
    const __m256i amount = _mm256_set1_epi16(short(a));
    const __m256i half = _mm256_set1_epi16(short(a / 2));
    const __m256i reciprocal = _mm256_set1_epi16(short(65536 / a + 1));
    const __m256i evenAmount = _mm256_set1_epi16(a % 2 == 0 ? 1 : 0);
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        // Unpacking and packing both work within each 16-byte half, so the
        // bytes come back in their order.
        __m256i halves[2] = {_mm256_unpacklo_epi8(v, zero), _mm256_unpackhi_epi8(v, zero)};
        for (__m256i& h : halves) {
            const __m256i x = _mm256_add_epi16(h, half);
            const __m256i q = _mm256_mulhi_epu16(x, reciprocal);
            const __m256i tie =
                _mm256_cmpeq_epi16(_mm256_sub_epi16(x, _mm256_mullo_epi16(q, amount)), zero);
            const __m256i down = _mm256_and_si256(_mm256_and_si256(tie, q), evenAmount);
            h = _mm256_mullo_epi16(_mm256_sub_epi16(q, down), amount);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_packus_epi16(halves[0], halves[1]));
    }
    return i;
}
#endif

// Whether the arithmetic gives the table's value for every byte.
bool StepMatchesTable(const PosterizeStep& step, const uchar* table) {
    for (int v = 0; v < 256; v += 16) {
        alignas(16) uchar in[16];
        alignas(16) uchar out[16];
        for (int i = 0; i < 16; ++i) {
            in[i] = uchar(v + i);
        }
        _mm_store_si128(reinterpret_cast<__m128i*>(out),
                        step(_mm_load_si128(reinterpret_cast<const __m128i*>(in))));
        if (std::memcmp(out, table + v, 16) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace
#endif

void Posterize(const QImage& source, QImage& destination, int amount) {
    PosterizeWith(WidestSimdPath(), source, destination, amount);
}

void PosterizeWith(SimdPath path, const QImage& source, QImage& destination, int amount) {
    path = RunnableSimdPath(path);
    const QImage src = PrepareDestination(source, destination);
    const int a = std::max(amount, 1);
    uchar table[256];
    for (int v = 0; v < 256; ++v) {
        table[v] = Clamp(Round(double(v) / a) * a);
    }
    const int n = 3 * src.width();
#if defined(__SSE2__)
    // The multiplication is exact for amounts up to 171; the table stays the
    // rule and is checked against before the arithmetic is used.
    if (path != SimdPath::Plain && a >= 2 && a <= 171) {
        const PosterizeStep step(a);
        if (StepMatchesTable(step, table)) {
            for (int y = 0; y < src.height(); ++y) {
                const uchar* s = src.constScanLine(y);
                uchar* d = destination.scanLine(y);
                int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
                if (path == SimdPath::Avx2) {
                    i = PosterizeRowWide(s, d, n, a);
                }
#endif
                for (; i + 16 <= n; i += 16) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), step(Load(s + i)));
                }
                MapBytes(s + i, d + i, n - i, table);
            }
            return;
        }
    }
#endif
    for (int y = 0; y < src.height(); ++y) {
        MapBytes(src.constScanLine(y), destination.scanLine(y), n, table);
    }
}

namespace {

void KeepOrBlackOut(SimdPath path, QImage& picture, const QColor& colour, bool keepMatches) {
    path = RunnableSimdPath(path);
    To24(picture);
    const uchar key[3] = {static_cast<uchar>(colour.blue()), static_cast<uchar>(colour.green()),
                          static_cast<uchar>(colour.red())};
    // Kept pixels are and-ed with 255, blacked out ones with 0: no branch on
    // the pixels' colours.
    const uchar keepIfMatch = keepMatches ? 0xFF : 0;
    const int n = 3 * picture.width();
#if defined(__SSE2__)
    const Group starts = PixelStarts();
    const Group at0 = RepeatPixel(key, 0);
    const Group at1 = RepeatPixel(key, 1);
    const Group at2 = RepeatPixel(key, 2);
#endif
    for (int y = 0; y < picture.height(); ++y) {
        uchar* p = picture.scanLine(y);
        int x = 0;
#if defined(__SSE2__)
        for (; path != SimdPath::Plain && x + kGroupReach <= n; x += kGroupBytes) {
            Group match;
            for (int r = 0; r < 3; ++r) {
                const uchar* at = p + x + 16 * r;
                const __m128i same =
                    _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(Load(at), at0.v[r]),
                                                _mm_cmpeq_epi8(Load(at + 1), at1.v[r])),
                                  _mm_cmpeq_epi8(Load(at + 2), at2.v[r]));
                match.v[r] = _mm_and_si128(same, starts.v[r]);
            }
            // Most groups hold no pixel of the colour: they stay as they are
            // or turn black whole.
            if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(match.v[0], match.v[1]), match.v[2])) ==
                0) {
                if (keepMatches) {
                    for (int r = 0; r < 3; ++r) {
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x + 16 * r),
                                         _mm_setzero_si128());
                    }
                }
                continue;
            }
            const Group mask = SpreadOverPixels(match);
            for (int r = 0; r < 3; ++r) {
                uchar* at = p + x + 16 * r;
                const __m128i kept = keepMatches ? _mm_and_si128(mask.v[r], Load(at))
                                                 : _mm_andnot_si128(mask.v[r], Load(at));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at), kept);
            }
        }
#endif
        for (; x < n; x += 3) {
            const bool match = ((p[x] ^ key[0]) | (p[x + 1] ^ key[1]) | (p[x + 2] ^ key[2])) == 0;
            const uchar keep = match ? keepIfMatch : uchar(~keepIfMatch);
            p[x] &= keep;
            p[x + 1] &= keep;
            p[x + 2] &= keep;
        }
    }
    picture.setText(QLatin1String(kTransparentKey), QStringLiteral("#000000"));
}

} // namespace

void ExtractColor(QImage& picture, const QColor& colour) {
    KeepOrBlackOut(WidestSimdPath(), picture, colour, true);
}

void ExcludeColor(QImage& picture, const QColor& colour) {
    KeepOrBlackOut(WidestSimdPath(), picture, colour, false);
}

void ExtractColorWith(SimdPath path, QImage& picture, const QColor& colour) {
    KeepOrBlackOut(path, picture, colour, true);
}

void ExcludeColorWith(SimdPath path, QImage& picture, const QColor& colour) {
    KeepOrBlackOut(path, picture, colour, false);
}

} // namespace pelm
