// The effects that work on a picture's border by a depth: Buttonize, Buttonize
// Oval (its rings kept between calls), Oval Mask and Seamless.
#include "menugen/ImageFilters.h"

#include "menugen/ImageFilterPixels.h"
#include "menugen/InnerSmoothing.h"
#include "menugen/OvalRings.h"
#include "platform/StrUtils.h"

#include <QPainter>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelm {

using filters::Clamp;
using filters::Pixels;
using filters::To24;

namespace {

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

} // namespace pelm
