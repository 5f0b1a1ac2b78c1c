// The effects that move pixels: the three Ripples, Height Map and Triangles.
#include "menugen/ImageFilters.h"

#include "menugen/ImageFilterPixels.h"
#include "platform/Clock.h"
#include "platform/StrUtils.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace pelm {

using filters::Pixels;
using filters::To24;

namespace {

// Copies pixel (x, y) onto (x, y + offset) when the target is inside.
// Called for every pixel by three Ripples: marked inline, as on its own the
// compiler calls it and the Ripples take a third longer.
inline void ShiftDown(Pixels& px, int x, int y, int offset) {
    if (!px.inside(x, y + offset)) {
        return;
    }
    // With offset 0 source and target are the same pixel, and memcpy must not be given overlapping
    // ranges.
    uchar from[3];
    std::memcpy(from, px.read(x, y), 3);
    std::memcpy(px.at(x, y + offset), from, 3);
}

// Rows run bottom to top because a copy lands on its own row or below: rows still to be read keep
// their original pixels, where top to bottom would smear copies of copies.
template <typename NextOffset> void Ripple(QImage& picture, int amount, NextOffset next) {
    To24(picture);
    Pixels px(picture);
    const int a = std::min(px.h / 2, amount);
    for (int y = px.h - 1 - a; y >= 0; --y) {
        // A new state per row starts every row at offset 0; `next` itself lives on across rows.
        typename NextOffset::State state;
        next.startRow(px.w, a);
        for (int x = 0; x < px.w; ++x) {
            ShiftDown(px, x, y, state.offset);
            next(state, a);
        }
    }
}

// With a = 3 the offsets run 0, 1, 2, 3, 0, 1.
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

// Turns without repeating either end: with a = 3 the offsets run 0, 1, 2, 3, 2, 1, 0, 1.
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
                // The decrement below turns this into 1, the first step up again.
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
    // Must run before a row's first step: it rewinds `drawn`, which each step advances unchecked.
    void startRow(int w, int a) {
        draws.resize(static_cast<size_t>(w));
        clocks().randoms(a, draws.data(), w);
        drawn = 0;
    }
    void operator()(State& s, int) { s.offset = static_cast<quint8>(draws[drawn++]); }
};

} // namespace

// Lifts pixels by brightness: bytes summing to 255 average 85, a third of full, so amount 30 moves
// that pixel up 10 rows. Where two land on one spot the lower source row, handled later, wins;
// spots nothing reaches keep their old pixel.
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
    // Makes the size odd, 8 becoming 9. From 5 up, `half` is at least 2, so m is too and x % m can
    // be 1.
    a = 2 * (a / 2) + 1;
    const int half = a / 2;
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        uchar* p = picture.scanLine(y);
        uchar held[3];
        std::memcpy(held, p, 3);
        int t = y % (a - 1);
        // Folds the row number into a rise and fall: for a = 5, rows 0 to 4 give 0, 1, 2, 1, 0.
        // The zeros then become a, as t divides x below.
        if (t > half) {
            t = 2 * half - t;
        }
        if (t == 0) {
            t = a;
        }
        const int m = std::abs(half - (y % a)) + half;
        for (int x = 0; x < w; ++x) {
            // Column 0 passes the first test, so no pixel carries over from the row above.
            if (x % t == 0 || x % m == 1) {
                std::memcpy(held, p + 3 * x, 3);
            }
            std::memcpy(p + 3 * x, held, 3);
        }
    }
}

} // namespace pelm
