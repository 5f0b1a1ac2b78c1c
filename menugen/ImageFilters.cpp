#include "menugen/ImageFilters.h"

#include "menugen/InnerSmoothing.h"
#include "menugen/OvalRings.h"
#include "platform/Clock.h"
#include "platform/StrUtils.h"

#include <QPainter>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace pelm {

namespace {

const char kTransparentKey[] = "TransparentColor";

void To24(QImage& picture) {
    if (picture.format() != kFilterFormat) {
        picture = picture.convertToFormat(kFilterFormat);
    }
}

uchar Clamp(qint64 v) {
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

// Applies a 256-entry table to the three channels of pixel (x, y), if inside.
void MapPixel(Pixels& px, int x, int y, const uchar* table) {
    if (!px.inside(x, y)) {
        return;
    }
    uchar* p = px.at(x, y);
    p[0] = table[p[0]];
    p[1] = table[p[1]];
    p[2] = table[p[2]];
}

// (1 - a) * target + a * other, halves to even, per channel, written to `out`.
void BlendInto(uchar* out, const uchar* target, const uchar* other, double a) {
    for (int c = 0; c < 3; ++c) {
        out[c] = Clamp(Round((1 - a) * target[c] + a * other[c]));
    }
}

// Blends pixel (tx, ty) towards (ox, oy) when the target is inside.
void BlendPixel(Pixels& px, int tx, int ty, int ox, int oy, double a) {
    if (!px.inside(tx, ty)) {
        return;
    }
    uchar other[3];
    std::memcpy(other, px.read(ox, oy), 3);
    uchar* t = px.at(tx, ty);
    BlendInto(t, t, other, a);
}

// Copies pixel (x, y) onto (x, y + offset) when the target is inside.
void ShiftDown(Pixels& px, int x, int y, int offset) {
    if (!px.inside(x, y + offset)) {
        return;
    }
    uchar from[3];
    std::memcpy(from, px.read(x, y), 3);
    std::memcpy(px.at(x, y + offset), from, 3);
}

template <typename NextOffset> void Ripple(QImage& picture, int amount, NextOffset next) {
    To24(picture);
    Pixels px(picture);
    const int a = std::min(px.h / 2, amount);
    for (int y = px.h - 1 - a; y >= 0; --y) {
        typename NextOffset::State state;
        next.startRow(px.w, a);
        for (int x = 0; x < px.w; ++x) {
            ShiftDown(px, x, y, state.offset);
            next(state, a);
        }
    }
}

struct ToothStep {
    struct State {
        quint8 offset = 0;
    };
    void startRow(int, int) {}
    void operator()(State& s, int a) const {
        ++s.offset;
        if (s.offset > a) {
            s.offset = 0;
        }
    }
};

struct TriangleStep {
    struct State {
        quint8 offset = 0;
        bool rising = true;
    };
    void startRow(int, int) {}
    void operator()(State& s, int a) const {
        if (s.rising) {
            ++s.offset;
            if (s.offset > a) {
                s.offset = static_cast<quint8>(a - 1);
                s.rising = false;
            }
        } else {
            if (s.offset == 0) {
                s.offset = 2;
                s.rising = true;
            }
            --s.offset;
        }
    }
};

// A draw from the clock after every pixel, the row's draws asked for at once.
struct RandomStep {
    struct State {
        quint8 offset = 0;
    };
    std::vector<int> draws;
    size_t drawn = 0;
    void startRow(int w, int a) {
        draws.resize(static_cast<size_t>(w));
        clocks().randoms(a, draws.data(), w);
        drawn = 0;
    }
    void operator()(State& s, int) { s.offset = static_cast<quint8>(draws[drawn++]); }
};

void DrawTiles(QImage& picture, int size, int step) {
    if (size <= 0 || step <= 0) {
        return;
    }
    // Painting straight onto a 24-bit picture makes Qt convert it in place under
    // the painter; draw on a native copy and hand back the picture's own format.
    const QImage::Format format = picture.format();
    QImage canvas = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const QImage tile = canvas.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int y = 0; y < canvas.height(); y += step) {
            for (int x = 0; x < canvas.width(); x += step) {
                painter.drawImage(x, y, tile);
            }
        }
    }
    picture = canvas.convertToFormat(format);
}

int TileSize(const QImage& picture, int amount) {
    return std::min({picture.width() / 2, amount, picture.height() / 2});
}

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

void DrawOvalRingHalf(QPainter& painter, int w, int h, int i, const QColor& colour,
                      bool lowerRight) {
    const OvalRingArc arc = OvalRingHalf(w, h, i, lowerRight);
    if (!arc.drawn) {
        return;
    }
    painter.setPen(QPen(colour, 1, Qt::SolidLine));
    painter.drawArc(arc.rect, arc.startAngle, 180 * 16);
}

bool HasTransparentBlack(const QImage& picture) {
    return picture.text(QLatin1String(kTransparentKey)) == QLatin1String("#000000");
}

void OvalMask(QImage& picture, const QColor& colour) {
    const int w = picture.width();
    const int h = picture.height();
    To24(picture);
    if (picture.isNull()) {
        return;
    }
    QImage mask(w, h, QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter painter(&mask);
        painter.setPen(QPen(Qt::red, 1));
        painter.setBrush(Qt::red);
        painter.drawEllipse(QRect(0, 0, w - 1, h - 1));
    }
    const uchar fill[3] = {static_cast<uchar>(colour.blue()), static_cast<uchar>(colour.green()),
                           static_cast<uchar>(colour.red())};
    for (int y = 0; y < h; ++y) {
        const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        uchar* p = picture.scanLine(y);
        for (int x = 0; x < w; ++x) {
            if (qRed(m[x]) == 0) {
                std::memcpy(p + 3 * x, fill, 3);
            }
        }
    }
}

void Buttonize(QImage& picture, int depth, int weight) {
    To24(picture);
    const int d = depth & 0xFF;
    if (d == 0 || picture.isNull()) {
        return;
    }
    uchar light[256];
    uchar dark[256];
    for (int v = 0; v < 256; ++v) {
        light[v] = Clamp(v + (qint64(255 - v) * weight) / 255);
        dark[v] = Clamp(v - (qint64(v) * weight) / 255);
    }
    Pixels px(picture);
    const int w = px.w;
    const int h = px.h;
    for (int y = 0; y <= d; ++y) {
        const int top = y;
        const int bottom = h - 1 - y;
        for (int x = y; x <= w - 1 - y; ++x) {
            MapPixel(px, x, top, light);
            MapPixel(px, x, bottom, dark);
        }
        for (int x = 0; x <= y; ++x) {
            MapPixel(px, x, top, light);
            MapPixel(px, w - 1 - x, top, dark);
            MapPixel(px, x, bottom, light);
            MapPixel(px, w - 1 - x, bottom, dark);
        }
    }
    for (int y = d + 1; y <= h - 2 - d; ++y) {
        for (int x = 0; x <= d; ++x) {
            MapPixel(px, x, y, light);
            MapPixel(px, w - 1 - x, y, dark);
        }
    }
}

namespace {

// A half ring as the effect draws it, and what it does to the pixels it
// covers: lighten or darken them by its strength.
struct RingHalf {
    int ring;
    bool lowerRight;
    bool lighter;
    int strength;
};

// The half rings of a depth and style in the order they are drawn: where two
// halves share a pixel, the later one has it.
std::vector<RingHalf> RingHalves(int d, const QString& style) {
    const bool rimmed = style == QLatin1String("rimmed");
    const bool round = style == QLatin1String("round") || style == QLatin1String("doubleround");
    std::vector<RingHalf> halves;
    if (!rimmed && !round) {
        return halves;
    }
    for (int i = 0; i < d; ++i) {
        const int strength = rimmed ? i : d - 1 - i;
        halves.push_back({i, true, rimmed, strength});
        halves.push_back({i, false, !rimmed, strength});
    }
    if (style == QLatin1String("doubleround")) {
        for (int i = d; i < 2 * d; ++i) {
            halves.push_back({i, true, true, i % 256});
            halves.push_back({i, false, false, i % 256});
        }
    }
    return halves;
}

// What a ring pixel's byte `v` becomes: lightened towards 255 or darkened
// towards 0 by `amount` / 255 of the way.
void FillRingTable(uchar* table, bool lighter, qint64 amount, SimdPath path) {
#if defined(__SSE2__)
    if (path != SimdPath::Plain && amount >= 0 && amount <= 257) {
        // The usual amounts, eight bytes at a time: a byte times the amount
        // fits 16 bits, and x / 255 is (x * 0x8081) >> 23 for every 16-bit x.
        const __m128i a = _mm_set1_epi16(short(amount));
        const __m128i magic = _mm_set1_epi16(short(0x8081));
        const __m128i top = _mm_set1_epi16(255);
        const __m128i eight = _mm_set1_epi16(8);
        __m128i bytes = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
        for (int v = 0; v < 256; v += 8) {
            const __m128i base = lighter ? _mm_sub_epi16(top, bytes) : bytes;
            const __m128i part =
                _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(base, a), magic), 7);
            // Past 255 or below 0 the pack and the unsigned subtraction clamp.
            const __m128i out = lighter ? _mm_add_epi16(bytes, part) : _mm_subs_epu16(bytes, part);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(table + v), _mm_packus_epi16(out, out));
            bytes = _mm_add_epi16(bytes, eight);
        }
        return;
    }
#endif
    if (amount >= 0 && amount <= (1 << 23)) {
        // The same values in unsigned 32-bit arithmetic.
        const quint32 a = quint32(amount);
        for (quint32 v = 0; v < 256; ++v) {
            const quint32 part = (lighter ? 255 - v : v) * a / 255;
            table[v] = uchar(lighter ? std::min(255u, v + part) : (part >= v ? 0 : v - part));
        }
        return;
    }
    for (qint64 v = 0; v < 256; ++v) {
        table[v] = lighter ? Clamp(v + ((255 - v) * amount) / 255) : Clamp(v - (v * amount) / 255);
    }
}

// The pixels the rings of one size, depth and style change, each once, by
// the half that has it: `counts` holds how many of them each half has, from
// the last half drawn back to the first.
struct RingCover {
    std::vector<QPoint> pixels;
    std::vector<int> counts;
};

// Finding the rings costs as much as the rest of the effect, and a preview
// asks for the same rings again and again while only the weight changes: the
// last rings found are kept.
struct KeptRingCover {
    int w = -1;
    int h = -1;
    int d = -1;
    QString style;
    std::shared_ptr<RingCover> cover;
};

std::mutex& KeptRingsLock() {
    static std::mutex lock;
    return lock;
}

KeptRingCover& KeptRingsSlot() {
    static KeptRingCover kept;
    return kept;
}

std::shared_ptr<const RingCover> KeptRings(int w, int h, int d, const QString& style) {
    const std::lock_guard<std::mutex> hold(KeptRingsLock());
    const KeptRingCover& kept = KeptRingsSlot();
    if (kept.cover && kept.w == w && kept.h == h && kept.d == d && kept.style == style) {
        return kept.cover;
    }
    return {};
}

// An empty cover to fill: the kept one when no call is reading it, as its
// room is there already.
std::shared_ptr<RingCover> EmptyRings() {
    std::shared_ptr<RingCover> cover;
    {
        const std::lock_guard<std::mutex> hold(KeptRingsLock());
        KeptRingCover& kept = KeptRingsSlot();
        if (kept.cover && kept.cover.use_count() == 1) {
            cover = std::move(kept.cover);
            kept = KeptRingCover{};
        }
    }
    if (!cover) {
        return std::make_shared<RingCover>();
    }
    cover->pixels.clear();
    cover->counts.clear();
    return cover;
}

void KeepRings(int w, int h, int d, const QString& style, std::shared_ptr<RingCover> cover) {
    // Let go of the cover this one replaces after the lock, not under it.
    std::shared_ptr<RingCover> old;
    {
        const std::lock_guard<std::mutex> hold(KeptRingsLock());
        KeptRingCover& kept = KeptRingsSlot();
        old = std::move(kept.cover);
        kept = KeptRingCover{w, h, d, style, std::move(cover)};
    }
}

// The pixels each half changes, from the last half drawn back to the first.
// Each pixel takes the last half drawn over it: going from the last half back
// to the first, a pixel belongs to the first half that reaches it, and a byte
// per pixel marks it taken (bytes rather than bits: a ring's neighbouring
// pixels would share a word, each waiting for the last one's mark).
std::shared_ptr<const RingCover> FindRings(int w, int h, const std::vector<RingHalf>& halves) {
    std::shared_ptr<RingCover> cover = EmptyRings();
    std::vector<QPoint>& pixels = cover->pixels;
    std::vector<uchar> taken(size_t(w) * size_t(h));
    uchar* const marks = taken.data();
    for (auto half = halves.rbegin(); half != halves.rend(); ++half) {
        // The half's pixels go after the last half's; those not taken yet
        // move up to its front and the rest is cut off.
        const size_t from = pixels.size();
        AppendOvalRingPixels(OvalRingHalf(w, h, half->ring, half->lowerRight), w, h, pixels);
        QPoint* const first = pixels.data() + from;
        QPoint* const end = pixels.data() + pixels.size();
        QPoint* out = first;
        for (const QPoint* at = first; at != end; ++at) {
            uchar& mark = marks[size_t(at->y()) * size_t(w) + size_t(at->x())];
            if (!mark) {
                mark = 1;
                *out++ = *at;
            }
        }
        pixels.resize(from + size_t(out - first));
        cover->counts.push_back(int(out - first));
    }
    return cover;
}

} // namespace

void ButtonizeOval(QImage& picture, int depth, int weight, const QString& style) {
    ButtonizeOvalWith(WidestSimdPath(), picture, depth, weight, style);
}

void ButtonizeOvalWith(SimdPath path, QImage& picture, int depth, int weight,
                       const QString& style) {
    path = RunnableSimdPath(path);
    const int d = depth & 0xFF;
    if (d == 0 || picture.isNull()) {
        return;
    }
    To24(picture);
    const int w = picture.width();
    const int h = picture.height();
    const std::vector<RingHalf> halves = RingHalves(d, style);
    std::shared_ptr<const RingCover> cover = KeptRings(w, h, d, style);
    if (!cover) {
        cover = FindRings(w, h, halves);
        KeepRings(w, h, d, style, std::const_pointer_cast<RingCover>(cover));
    }
    // What a ring pixel of each strength and kind becomes, per byte value;
    // a table is made when a ring first needs it.
    std::vector<uchar> tables;
    tables.reserve(std::min<size_t>(halves.size(), 2 * 256) * 256);
    int tableAt[2][256];
    std::fill(&tableAt[0][0], &tableAt[0][0] + 2 * 256, -1);
    auto tableFor = [&](bool lighter, int strength) {
        int& at = tableAt[lighter ? 1 : 0][strength];
        if (at < 0) {
            at = int(tables.size());
            tables.resize(tables.size() + 256);
            FillRingTable(tables.data() + at, lighter,
                          static_cast<qint64>(double(strength) / d * weight), path);
        }
        return tables.data() + at;
    };
    uchar* const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    const QPoint* at = cover->pixels.data();
    for (size_t k = 0; k < cover->counts.size(); ++k) {
        const RingHalf& half = halves[halves.size() - 1 - k];
        const QPoint* end = at + cover->counts[k];
        if (at != end) {
            const uchar* table = tableFor(half.lighter, half.strength);
            for (; at != end; ++at) {
                uchar* p = bits + at->y() * stride + 3 * at->x();
                p[0] = table[p[0]];
                p[1] = table[p[1]];
                p[2] = table[p[2]];
            }
        }
    }
    SmoothInnerWith(path, picture);
}

void Seamless(QImage& picture, int depth) {
    To24(picture);
    const int d = depth & 0xFF;
    if (d == 0 || picture.isNull()) {
        return;
    }
    Pixels px(picture);
    const int w = px.w;
    const int h = px.h;
    const double s = 1.0 / d;
    for (int y = 0; y <= d; ++y) {
        const int top = y;
        const int bottom = h - 1 - y;
        const double a = 1 - y * s;
        for (int x = y; x <= w - 1 - y; ++x) {
            BlendPixel(px, x, bottom, x, top, a);
        }
        for (int x = 0; x <= y; ++x) {
            const double a2 = 1 - x * s;
            BlendPixel(px, w - 1 - x, top, x, top, a2);
            BlendPixel(px, w - 1 - x, bottom, x, bottom, a2);
        }
    }
    for (int y = d; y <= h - 1 - d; ++y) {
        for (int x = 0; x <= d; ++x) {
            BlendPixel(px, w - 1 - x, y, x, y, 1 - x * s);
        }
    }
}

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

void HeightMap(QImage& picture, int amount) {
    To24(picture);
    const QImage copy = picture.copy();
    const int w = picture.width();
    const int h = picture.height();
    for (int y = 0; y < h; ++y) {
        const uchar* c = copy.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const uchar* p = c + 3 * x;
            const qint64 d = Round(double(p[0] + p[1] + p[2]) / 3 / 255 * amount);
            const qint64 ty = y - d;
            if (ty >= 0 && ty < h) {
                std::memcpy(picture.scanLine(static_cast<int>(ty)) + 3 * x, p, 3);
            }
        }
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

void TexturizeTile(QImage& picture, int amount) {
    const int s = TileSize(picture, amount);
    DrawTiles(picture, s, s);
}

void TexturizeOverlap(QImage& picture, int amount) {
    const int s = TileSize(picture, amount);
    DrawTiles(picture, s, static_cast<int>(Round(2.0 * s / 3)));
}

void RippleRandom(QImage& picture, int amount) {
    Ripple(picture, amount, RandomStep{});
}

void RippleTooth(QImage& picture, int amount) {
    Ripple(picture, amount, ToothStep{});
}

void RippleTriangle(QImage& picture, int amount) {
    Ripple(picture, amount, TriangleStep{});
}

void Triangles(QImage& picture, int amount) {
    To24(picture);
    int a = std::max(amount, 5);
    a = 2 * (a / 2) + 1;
    const int half = a / 2;
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        uchar* p = picture.scanLine(y);
        uchar held[3];
        std::memcpy(held, p, 3);
        int t = y % (a - 1);
        if (t > half) {
            t = 2 * half - t;
        }
        if (t == 0) {
            t = a;
        }
        const int m = std::abs(half - (y % a)) + half;
        for (int x = 0; x < w; ++x) {
            if (x % t == 0 || x % m == 1) {
                std::memcpy(held, p + 3 * x, 3);
            }
            std::memcpy(p + 3 * x, held, 3);
        }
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

int MandelIterations(double re, double im) {
    double zr = 0;
    double zi = 0;
    int n = 0;
    do {
        const double nr = zr * zr - zi * zi + re;
        zi = 2 * zr * zi + im;
        zr = nr;
        ++n;
    } while (zr * zr + zi * zi < 4 && n != 65);
    return n;
}

void MandelBrot(QImage& picture, int factor) {
    To24(picture);
    const int w = picture.width();
    const int h = picture.height();
    for (int y = 0; y < h; ++y) {
        uchar* p = picture.scanLine(y);
        const double im = -1.25 + y * 2.5 / h;
        for (int x = 0; x < w; ++x) {
            const uchar v = MandelIterations(-2.0 + x * 3.25 / w, im) > factor ? 255 : 0;
            p[3 * x] = p[3 * x + 1] = p[3 * x + 2] = v;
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
