#include "menugen/InnerSmoothing.h"

#include <algorithm>
#include <cstring>
#include <vector>

// AVX2 (two rows at a time) is chosen when the program runs; SSE2 is always
// there on x86-64.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelm {

namespace {

// One row, bytes 3 to n - 1 (the inner pixels' bytes), from the finished row
// above and the untouched row below.
//
// Only the left neighbour makes a row wait on itself. The sums of the other
// three neighbours are made for the whole row first; the left neighbour is
// carried along byte by byte (byte i of a row is channel i % 3 of pixel i / 3,
// so the left neighbour's byte is three back).
// `sse2`: eight bytes of the chain at a time, else one.
void SmoothRow(const uchar* above, uchar* p, const uchar* below, int n, quint16* sums, bool sse2) {
    for (int i = 3; i < n; ++i) {
        sums[i] = quint16(above[i] + below[i] + p[i + 3]);
    }
    int i = 3;
#if defined(__SSE2__)
    if (sse2) {
        // floor((a + floor(b / 4)) / 4) is floor((4a + b) / 16) in whole
        // numbers, so four steps of the chain fold into one, exactly:
        // p[i] = (64 s[i] + 16 s[i-3] + 4 s[i-6] + s[i-9] + p[i-12]) >> 8, at
        // most 85 * 765 + 255, which 16 bits hold. The chain then links bytes
        // twelve apart and eight bytes are made side by side, each group from
        // the two groups before it, kept at hand.
        constexpr int kFold = 12;
        for (; i < std::min(n, kFold); ++i) {
            p[i] = uchar((sums[i] + p[i - 3]) >> 2);
        }
        if (i + 8 <= n) {
            const __m128i zero = _mm_setzero_si128();
            auto s = [&](int at) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&sums[at]));
            };
            int first4;
            std::memcpy(&first4, p, 4);
            __m128i older = _mm_slli_si128(_mm_unpacklo_epi8(_mm_cvtsi32_si128(first4), zero), 8);
            __m128i old =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 4)), zero);
            for (; i + 8 <= n; i += 8) {
                const __m128i folded = _mm_add_epi16(
                    _mm_add_epi16(_mm_slli_epi16(s(i), 6), _mm_slli_epi16(s(i - 3), 4)),
                    _mm_add_epi16(_mm_slli_epi16(s(i - 6), 2), s(i - 9)));
                const __m128i back = _mm_or_si128(_mm_srli_si128(older, 8), _mm_slli_si128(old, 8));
                const __m128i b = _mm_srli_epi16(_mm_add_epi16(folded, back), 8);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(b, b));
                older = old;
                old = b;
            }
        }
    }
#else
    (void)sse2;
#endif
    for (; i < n; ++i) {
        p[i] = uchar((sums[i] + p[i - 3]) >> 2);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define PELM_SMOOTH_PAIRS 1

// Row by row, the folded chain above still waits on itself: each group of
// eight bytes needs the group before it, a few operations deep, and the
// processor idles between. Two rows go side by side instead, row y in the low
// half of a 256-bit register and row y + 1 in the high half, `kLag` groups
// behind: row y + 1's group needs only the group of row y straight above it,
// finished `kLag` steps earlier, far enough back not to wait on it.
constexpr int kLag = 3;
constexpr int kGroup = 8;
constexpr int kFirst = 12; // the first byte made in groups; bytes 3 to 11 one at a time
constexpr int kPad = kGroup * (kLag + 1);

// The state carried from group to group, as 16-bit lanes: the last group's
// three-neighbour sums and their first fold, and the last two groups' results.
struct PairChain {
    __m256i sums;
    __m256i fold;
    __m256i made;
    __m256i madeBefore;
};

__attribute__((target("avx2"))) inline __m128i Load8(const quint16* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

__attribute__((target("avx2"))) inline __m256i Halves(__m128i low, __m128i high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// 32 bytes as 16-bit values, the bytes at even places and at odd places
// apart: masks and shifts, no widening (see PairStep on why).
struct EvenOdd {
    __m256i even;
    __m256i odd;
};

__attribute__((target("avx2"))) inline EvenOdd Bytes32(const uchar* at) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    return {_mm256_and_si256(v, _mm256_set1_epi16(0xFF)), _mm256_srli_epi16(v, 8)};
}

// Stores 32 values, given as the even and odd places' values, in order.
__attribute__((target("avx2"))) inline void Store32(quint16* at, __m256i even, __m256i odd) {
    // Interleaving works within each 128-bit half: `first` holds values 0-7
    // and 16-23, `second` 8-15 and 24-31.
    const __m256i first = _mm256_unpacklo_epi16(even, odd);
    const __m256i second = _mm256_unpackhi_epi16(even, odd);
    auto* out = reinterpret_cast<__m128i*>(at);
    _mm_storeu_si128(out, _mm256_castsi256_si128(first));
    _mm_storeu_si128(out + 1, _mm256_castsi256_si128(second));
    _mm_storeu_si128(out + 2, _mm256_extracti128_si256(first, 1));
    _mm_storeu_si128(out + 3, _mm256_extracti128_si256(second, 1));
}

// One step: group `c` of row y (when `low`) and group c - kLag * kGroup of
// row y + 1 (when `high`), from `part0` and `part1`, each row's sums of its
// three other neighbours. Row y's sums are whole from the start; row y + 1's
// lack the neighbour above, which each step adds for the group it makes of
// row y, to be read kLag steps later.
//
// Moving values between the register's halves and widening bytes would take
// the one unit of the processor that also does the shifts across lanes, so
// none of that is done here: the sums are read whole, and row y + 1's result
// is stored with its eight bytes of garbage after it (`spill`), which its next
// group overwrites.
template <bool low, bool high, bool spill>
__attribute__((target("avx2"), always_inline)) inline void
PairStep(PairChain& chain, int c, uchar* r0, uchar* r1, const quint16* part0, quint16* part1) {
    const int c1 = c - kLag * kGroup;
    // Before row y + 1 starts, c1 lies before its first byte: nothing to read.
    const __m256i s = Halves(Load8(part0 + c), high ? Load8(part1 + c1) : _mm_setzero_si128());
    // 64 s[i] + 16 s[i-3] + 4 s[i-6] + s[i-9] + p[i-12], as in SmoothRow, as
    // 16 t[i] + t[i-6] with t[i] = 4 s[i] + s[i-3]: at most 65025 + 255.
    const __m256i t =
        _mm256_add_epi16(_mm256_slli_epi16(s, 2), _mm256_alignr_epi8(s, chain.sums, 10));
    const __m256i folded =
        _mm256_add_epi16(_mm256_slli_epi16(t, 4), _mm256_alignr_epi8(t, chain.fold, 4));
    const __m256i made = _mm256_srli_epi16(
        _mm256_add_epi16(folded, _mm256_alignr_epi8(chain.made, chain.madeBefore, 8)), 8);
    const __m256i bytes = _mm256_packus_epi16(made, made);
    if (low) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(r0 + c), _mm256_castsi256_si128(bytes));
        __m128i* up = reinterpret_cast<__m128i*>(part1 + c);
        _mm_storeu_si128(up, _mm_add_epi16(_mm_loadu_si128(up), _mm256_castsi256_si128(made)));
    }
    if (high) {
        if (spill) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(r1 + c1),
                             _mm256_extracti128_si256(bytes, 1));
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(r1 + c1),
                             _mm256_extracti128_si256(bytes, 1));
        }
    }
    chain.sums = s;
    chain.fold = t;
    chain.madeBefore = chain.made;
    chain.made = made;
}

// Rows r0 (y) and r1 (y + 1) of n inner bytes (n >= kFirst + kLag * kGroup),
// `above` finished, `below1` (y + 2) untouched. `part0` and `part1` have room
// for n + kPad values each.
__attribute__((target("avx2"))) void SmoothRowPair(const uchar* above, uchar* r0, uchar* r1,
                                                   const uchar* below1, int n, quint16* part0,
                                                   quint16* part1) {
    // The sums, but for row y + 1's neighbour above, while both rows are
    // untouched.
    int i = 3;
    for (; i + 32 <= n; i += 32) {
        const EvenOdd a = Bytes32(above + i);
        const EvenOdd b = Bytes32(r1 + i);
        const EvenOdd c = Bytes32(r0 + i + 3);
        Store32(part0 + i, _mm256_add_epi16(_mm256_add_epi16(a.even, b.even), c.even),
                _mm256_add_epi16(_mm256_add_epi16(a.odd, b.odd), c.odd));
        const EvenOdd d = Bytes32(below1 + i);
        const EvenOdd e = Bytes32(r1 + i + 3);
        Store32(part1 + i, _mm256_add_epi16(d.even, e.even), _mm256_add_epi16(d.odd, e.odd));
    }
    for (; i < n; ++i) {
        part0[i] = quint16(above[i] + r1[i] + r0[i + 3]);
        part1[i] = quint16(below1[i] + r1[i + 3]);
    }
    std::fill(part0 + n, part0 + n + kPad, quint16(0));
    std::fill(part1 + n, part1 + n + kPad, quint16(0));
    // Bytes 3 to 11 one at a time, each row's sums, first folds and results
    // kept as 16-bit values for the groups that follow (at index 8 + byte;
    // bytes 0 to 2 are the border and stay, so only their results count).
    alignas(16) quint16 sums0[24] = {};
    alignas(16) quint16 sums1[24] = {};
    alignas(16) quint16 fold0[24] = {};
    alignas(16) quint16 fold1[24] = {};
    alignas(16) quint16 made0[24] = {};
    alignas(16) quint16 made1[24] = {};
    for (int i = 0; i < 3; ++i) {
        made0[8 + i] = r0[i];
        made1[8 + i] = r1[i];
    }
    for (int i = 3; i < kFirst; ++i) {
        sums0[8 + i] = part0[i];
        r0[i] = uchar((sums0[8 + i] + r0[i - 3]) >> 2);
        made0[8 + i] = r0[i];
    }
    for (int i = 3; i < kFirst; ++i) {
        sums1[8 + i] = quint16(r0[i] + part1[i]);
        r1[i] = uchar((sums1[8 + i] + r1[i - 3]) >> 2);
        made1[8 + i] = r1[i];
    }
    for (int i = 6; i < kFirst; ++i) {
        fold0[8 + i] = quint16(4 * sums0[8 + i] + sums0[8 + i - 3]);
        fold1[8 + i] = quint16(4 * sums1[8 + i] + sums1[8 + i - 3]);
    }
    const __m128i none = _mm_setzero_si128();
    PairChain chain{Halves(Load8(sums0 + 12), none), Halves(Load8(fold0 + 12), none),
                    Halves(Load8(made0 + 12), none), Halves(Load8(made0 + 4), none)};
    const int groups = (n - kFirst) / kGroup;
    // Row y alone for its first kLag groups; then row y + 1 starts from its
    // own first bytes, put into the high halves.
    for (int g = 0; g < kLag; ++g) {
        PairStep<true, false, false>(chain, kFirst + kGroup * g, r0, r1, part0, part1);
    }
    chain.sums = _mm256_blend_epi32(chain.sums, Halves(none, Load8(sums1 + 12)), 0xF0);
    chain.fold = _mm256_blend_epi32(chain.fold, Halves(none, Load8(fold1 + 12)), 0xF0);
    chain.made = _mm256_blend_epi32(chain.made, Halves(none, Load8(made1 + 12)), 0xF0);
    chain.madeBefore = _mm256_blend_epi32(chain.madeBefore, Halves(none, Load8(made1 + 4)), 0xF0);
    for (int g = kLag; g < groups; ++g) {
        PairStep<true, true, true>(chain, kFirst + kGroup * g, r0, r1, part0, part1);
    }
    // Row y + 1's last kLag groups alone, without garbage past them.
    for (int g = groups; g < groups + kLag; ++g) {
        PairStep<false, true, false>(chain, kFirst + kGroup * g, r0, r1, part0, part1);
    }
    // The bytes past the last whole group, row y first.
    for (int i = kFirst + kGroup * groups; i < n; ++i) {
        r0[i] = uchar((part0[i] + r0[i - 3]) >> 2);
    }
    for (int i = kFirst + kGroup * groups; i < n; ++i) {
        r1[i] = uchar((r0[i] + part1[i] + r1[i - 3]) >> 2);
    }
}
#endif

} // namespace

void SmoothInnerWith(SimdPath path, QImage& picture) {
    path = RunnableSimdPath(path);
    const int w = picture.width();
    const int h = picture.height();
    const int n = 3 * (w - 1);
    if (n <= 3 || h <= 2) {
        return;
    }
    int y = 1;
#if defined(PELM_SMOOTH_PAIRS)
    if (path == SimdPath::Avx2 && n >= kFirst + kLag * kGroup) {
        std::vector<quint16> parts(2 * static_cast<size_t>(n + kPad));
        quint16* const part0 = parts.data();
        quint16* const part1 = part0 + n + kPad;
        for (; y + 1 <= h - 2; y += 2) {
            SmoothRowPair(picture.constScanLine(y - 1), picture.scanLine(y),
                          picture.scanLine(y + 1), picture.constScanLine(y + 2), n, part0, part1);
        }
    }
#endif
    // The rows a pair leaves over, or all: row by row, with SSE2 on a wider path.
    std::vector<quint16> sums(static_cast<size_t>(n));
    for (; y <= h - 2; ++y) {
        SmoothRow(picture.constScanLine(y - 1), picture.scanLine(y), picture.constScanLine(y + 1),
                  n, sums.data(), path != SimdPath::Plain);
    }
}

void SmoothInner(QImage& picture) {
    SmoothInnerWith(WidestSimdPath(), picture);
}

} // namespace pelm
