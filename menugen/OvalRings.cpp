#include "menugen/OvalRings.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelm {

namespace {

// The same pixels as Qt means the same arithmetic, step for step: the arc
// becomes cubic curves as QPainterPath::arcTo makes them, the curves become
// lines as the raster engine's one-pixel stroker cuts them, and each line's
// pixels are stepped in the stroker's fixed point (26.6 ends, 16.16 steps)
// with its rules for the pixel where two lines meet. Anything rounded
// differently moves a pixel now and then, which the tests compare against
// QPainter on every ring of many sizes. Sums are 64-bit so that pictures
// wider or taller than 32767 pixels get sane rings too.

// The control-point distance that makes a cubic curve a quarter ellipse.
constexpr double kKappa = 0.5522847498;

struct PointF {
    double x;
    double y;
};

// qFuzzyCompare and qFuzzyIsNull as QPointF's comparison uses them.
bool SameCoordinate(double a, double b) {
    return (a == 0 || b == 0) ? qFuzzyIsNull(a - b) : qFuzzyCompare(a, b);
}

bool SamePoint(PointF a, PointF b) {
    return SameCoordinate(a.x, b.x) && SameCoordinate(a.y, b.y);
}

// The parameter of a quarter's cubic at `angle` degrees into the quarter,
// found by Newton's method on the curve's x and on its y, then averaged.
double CurveParameterAt(double angle) {
    if (qFuzzyIsNull(angle)) {
        return 0;
    }
    if (qFuzzyCompare(angle, 90.0)) {
        return 1;
    }
    const double radians = angle * (M_PI / 180);
    const double cosAngle = std::cos(radians);
    const double sinAngle = std::sin(radians);
    const double k = kKappa;
    double tc = angle / 90;
    for (int step = 0; step < 2; ++step) {
        tc -= ((((2 - 3 * k) * tc + 3 * (k - 1)) * tc) * tc + 1 - cosAngle) /
              (((6 - 9 * k) * tc + 6 * (k - 1)) * tc);
    }
    double ts = tc;
    for (int step = 0; step < 2; ++step) {
        ts -= ((((3 * k - 2) * ts - 6 * k + 3) * ts + 3 * k) * ts - sinAngle) /
              (((9 * k - 6) * ts + 12 * k - 6) * ts + 3 * k);
    }
    return 0.5 * (tc + ts);
}

// An arc asks for the parameter at the same few angles again and again.
class CurveParameters {
public:
    double at(double angle) {
        for (int k = 0; k < count_; ++k) {
            if (angles_[k] == angle) {
                return parameters_[k];
            }
        }
        const double t = CurveParameterAt(angle);
        if (count_ < kKept) {
            angles_[count_] = angle;
            parameters_[count_++] = t;
        }
        return t;
    }

private:
    static constexpr int kKept = 4;
    double angles_[kKept] = {};
    double parameters_[kKept] = {};
    int count_ = 0;
};

// The point of the ellipse inscribed in `r` at `angle` degrees, on the cubic
// curves rather than the true ellipse.
PointF EllipsePoint(const QRect& r, double angle, CurveParameters& parameters) {
    const double theta = angle - 360 * std::floor(angle / 360);
    double t = theta / 90;
    const int quadrant = int(t);
    t = parameters.at(90 * (t - quadrant));
    if (quadrant & 1) {
        t = 1 - t;
    }
    // The Bernstein weights, each product in Qt's order.
    const double mt = 1 - t;
    const double mt2 = mt * mt;
    const double t2 = t * t;
    const double a = mt2 * mt;
    const double b = mt2 * (3 * t);
    const double c = t2 * (3 * mt);
    const double d = t2 * t;
    PointF p{a + b + c * kKappa, d + c + b * kKappa};
    if (quadrant == 1 || quadrant == 2) {
        p.x = -p.x;
    }
    if (quadrant == 0 || quadrant == 1) {
        p.y = -p.y;
    }
    const double w2 = r.width() / 2.0;
    const double h2 = r.height() / 2.0;
    return {r.x() + w2 + w2 * p.x, r.y() + h2 + h2 * p.y};
}

struct Cubic {
    PointF p1;
    PointF p2;
    PointF p3;
    PointF p4;
};

// Cuts `c` at `t` by de Casteljau's steps: `left` gets the part before `t`,
// `c` keeps the part after it.
void SplitLeft(Cubic& c, double t, Cubic& left) {
    auto towards = [t](PointF a, PointF b) {
        return PointF{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    };
    left.p1 = c.p1;
    left.p2 = towards(c.p1, c.p2);
    const PointF middle = towards(c.p2, c.p3);
    c.p3 = towards(c.p3, c.p4);
    c.p2 = towards(middle, c.p3);
    left.p3 = towards(left.p2, middle);
    left.p4 = c.p1 = towards(left.p3, c.p2);
}

Cubic Interval(const Cubic& c, double t0, double t1) {
    if (t0 == 0 && t1 == 1) {
        return c;
    }
    Cubic rest = c;
    Cubic part;
    SplitLeft(rest, t0, part);
    SplitLeft(rest, (t1 - t0) / (1 - t0), part);
    return part;
}

// The arc of `degrees` from `startAngle` as a path: its first point and up to
// five cubic curves (their last three points each). False when it is empty.
struct ArcPath {
    PointF start;
    PointF points[15];
    int count = 0;
};

bool MakeArcPath(const QRect& rect, double startAngle, double degrees, ArcPath& path) {
    const double x = rect.x();
    const double y = rect.y();
    const double w = rect.width();
    const double w2 = w / 2;
    const double w2k = w2 * kKappa;
    const double h = rect.height();
    const double h2 = h / 2;
    const double h2k = h2 * kKappa;
    // The four quarters' control points, counter-clockwise from 0 degrees
    // (y grows downwards).
    const PointF quarters[13] = {{x + w, y + h2}, {x + w, y + h2 + h2k}, {x + w2 + w2k, y + h},
                                 {x + w2, y + h}, {x + w2 - w2k, y + h}, {x, y + h2 + h2k},
                                 {x, y + h2},     {x, y + h2 - h2k},     {x + w2 - w2k, y},
                                 {x + w2, y},     {x + w2 + w2k, y},     {x + w, y + h2 - h2k},
                                 {x + w, y + h2}};
    const double sweep = std::clamp(degrees, -360.0, 360.0);
    int startSegment = int(std::floor(startAngle / 90));
    int endSegment = int(std::floor((startAngle + sweep) / 90));
    double startT = (startAngle - startSegment * 90) / 90;
    double endT = (startAngle + sweep - endSegment * 90) / 90;
    const int delta = sweep > 0 ? 1 : -1;
    if (delta < 0) {
        startT = 1 - startT;
        endT = 1 - endT;
    }
    if (qFuzzyIsNull(startT - 1)) {
        startT = 0;
        startSegment += delta;
    }
    if (qFuzzyIsNull(endT)) {
        endT = 1;
        endSegment -= delta;
    }
    CurveParameters parameters;
    startT = parameters.at(startT * 90);
    endT = parameters.at(endT * 90);
    const bool splitAtStart = !qFuzzyIsNull(startT);
    const bool splitAtEnd = !qFuzzyIsNull(endT - 1);
    const int end = endSegment + delta;
    if (startSegment == end || (startSegment == endSegment && qFuzzyCompare(startT, endT))) {
        return false;
    }
    path.start = EllipsePoint(rect, startAngle, parameters);
    path.count = 0;
    for (int i = startSegment; i != end; i += delta) {
        const int j = 3 * (3 - ((i % 4) + 4) % 4);
        Cubic c = delta > 0 ? Cubic{quarters[j + 3], quarters[j + 2], quarters[j + 1], quarters[j]}
                            : Cubic{quarters[j], quarters[j + 1], quarters[j + 2], quarters[j + 3]};
        if (i == startSegment) {
            if (i == endSegment && splitAtEnd) {
                c = Interval(c, startT, endT);
            } else if (splitAtStart) {
                c = Interval(c, startT, 1);
            }
        } else if (i == endSegment && splitAtEnd) {
            c = Interval(c, 0, endT);
        }
        path.points[path.count++] = c.p2;
        path.points[path.count++] = c.p3;
        path.points[path.count++] = c.p4;
    }
    path.points[path.count - 1] = EllipsePoint(rect, startAngle + sweep, parameters);
    return true;
}

enum Caps { NoCaps = 0, CapBegin = 1, CapEnd = 2 };

enum Direction {
    NoDirection = 0,
    TopToBottom = 1,
    BottomToTop = 2,
    VerticalMask = 3,
    LeftToRight = 4,
    RightToLeft = 8,
    HorizontalMask = 12
};

// Writes pixels straight into the vector's memory, which it grows ahead by
// an estimate of the pixels to come: growing it line by line would fill each
// line's room with zeros first, and a line writes a few pixels beyond its end.
class PixelWriter {
public:
    PixelWriter(std::vector<QPoint>& pixels, size_t expected) : pixels_(pixels) {
        const size_t used = pixels_.size();
        pixels_.resize(used + expected);
        out_ = pixels_.data() + used;
        limit_ = pixels_.data() + pixels_.size();
    }

    PixelWriter(const PixelWriter&) = delete;
    PixelWriter& operator=(const PixelWriter&) = delete;

    // Room for `n` more pixels after the ones written.
    QPoint* room(size_t n) {
        if (size_t(limit_ - out_) < n) {
            const size_t used = size_t(out_ - pixels_.data());
            pixels_.resize(std::max(2 * pixels_.size(), used + n));
            out_ = pixels_.data() + used;
            limit_ = pixels_.data() + pixels_.size();
        }
        return out_;
    }

    void advance(size_t n) { out_ += n; }

    // Gives the room not written back.
    void finish() { pixels_.resize(size_t(out_ - pixels_.data())); }

private:
    std::vector<QPoint>& pixels_;
    QPoint* out_;
    QPoint* limit_;
};

// Strokes the lines of one open path, remembering where and which way the
// last line ended, as the next line's first pixel depends on it. The path is
// cut into all its lines first and the lines stepped after, each part in a
// tight loop of its own. `T` holds the fixed-point sums: int while every
// coordinate is well inside 32767 pixels, 64-bit beyond.
template <typename T> class ArcStroker {
public:
    ArcStroker(int w, int h) : w_(w), h_(h) {}

    // `expected` is a guess at the number of pixels, to make room for them.
    void strokeArc(const ArcPath& path, size_t expected, std::vector<QPoint>& pixels) {
        // A curve whose points all sit on the current point is left out of
        // the path, and the caps go on the first and last curves kept.
        const PointF* kept[5];
        int count = 0;
        PointF current = path.start;
        for (int k = 0; k < path.count; k += 3) {
            const PointF* c = path.points + k;
            if (SamePoint(current, c[0]) && SamePoint(c[0], c[1]) && SamePoint(c[1], c[2])) {
                continue;
            }
            kept[count++] = c;
            current = c[2];
        }
        if (count == 0) {
            return;
        }
        const PointF last = kept[count - 1][2];
        const bool closed = path.start.x == last.x && path.start.y == last.y;
        int caps = closed ? NoCaps : CapBegin;
        PointF from = path.start;
        for (int k = 0; k < count; ++k) {
            if (!closed && k == count - 1) {
                caps |= CapEnd;
            }
            flattenCubic(from, kept[k][0], kept[k][1], kept[k][2], caps);
            from = kept[k][2];
            caps = NoCaps;
        }
        PixelWriter writer(pixels, expected + kOverrun);
        for (int k = 0; k < lineCount_; ++k) {
            strokeLine(lines_[k], writer);
        }
        writer.finish();
    }

private:
    static constexpr int kMaxSplits = 6;
    // The most lines an arc cuts into: five curves of 2^kMaxSplits lines.
    static constexpr int kMaxLines = 5 << kMaxSplits;
    // A line writes at least kUnasked pixels, and then four at a time: up
    // to kOverrun beyond its end.
    static constexpr int kUnasked = 8;
    static constexpr size_t kOverrun = kUnasked - 1;

    struct Pixel {
        T x;
        T y;
    };

    struct Line {
        T x1;
        T y1;
        T x2;
        T y2;
        int caps;
    };

    template <bool Vertical> static Pixel pixelOf(T a, T b) {
        return Vertical ? Pixel{b, a} : Pixel{a, b};
    }

    static int swapCaps(int caps) { return ((caps & CapBegin) << 1) | ((caps & CapEnd) >> 1); }

    static T toFixed(double v) { return T(v * 64.); }

    // 16.16 quotient truncated. The double quotient of these exact values is
    // off by less than the distance of a non-integer quotient to the next
    // integer, so it truncates alike and is quicker than an integer divide.
    static T fixedDiv(T x, T y) {
        if constexpr (sizeof(T) == sizeof(int)) {
            return T(double(x) * 65536 / double(y));
        } else {
            if (x >= INT_MIN / 65536 && x <= INT_MAX / 65536 && y >= INT_MIN && y <= INT_MAX) {
                return T(int(x) * 65536 / int(y));
            }
            return x * 65536 / y;
        }
    }

    // Negative coordinates compare as large unsigned ones.
    bool inside(const Pixel& p) const {
        using U = std::make_unsigned_t<T>;
        return (U(p.x) < U(w_)) & (U(p.y) < U(h_));
    }

    // Points are kept last first, so that a split writes both halves in place.
    static void splitCubic(PointF* points) {
        auto split = [points](double PointF::*axis) {
            points[6].*axis = points[3].*axis;
            double c = points[1].*axis;
            const double d = points[2].*axis;
            double a = points[1].*axis = (points[0].*axis + c) * .5;
            double b = points[5].*axis = (points[3].*axis + d) * .5;
            c = (c + d) * .5;
            a = points[2].*axis = (a + c) * .5;
            b = points[4].*axis = (b + c) * .5;
            points[3].*axis = (a + b) * .5;
        };
        split(&PointF::x);
        split(&PointF::y);
    }

    // Whether both inner control points lie close to the chord (points last
    // first). Both distances are found at once, each as it would be alone.
    static bool flat(const PointF* points) {
#if defined(__SSE2__)
        const __m128d p0 = _mm_loadu_pd(&points[0].x);
        const __m128d chord = _mm_sub_pd(_mm_loadu_pd(&points[3].x), p0);
        const __m128d to2 = _mm_sub_pd(p0, _mm_loadu_pd(&points[2].x));
        const __m128d to1 = _mm_sub_pd(p0, _mm_loadu_pd(&points[1].x));
        const __m128d sign = _mm_set1_pd(-0.0);
        const __m128d size = _mm_andnot_pd(sign, chord);
        const __m128d len =
            _mm_set1_pd(.25 * (_mm_cvtsd_f64(size) + _mm_cvtsd_f64(_mm_unpackhi_pd(size, size))));
        const __m128d dx = _mm_unpacklo_pd(chord, chord);
        const __m128d dy = _mm_unpackhi_pd(chord, chord);
        const __m128d cross = _mm_sub_pd(_mm_mul_pd(dx, _mm_unpackhi_pd(to2, to1)),
                                         _mm_mul_pd(dy, _mm_unpacklo_pd(to2, to1)));
        return _mm_movemask_pd(_mm_cmpge_pd(_mm_andnot_pd(sign, cross), len)) == 0;
#else
        const double dx = points[3].x - points[0].x;
        const double dy = points[3].y - points[0].y;
        const double len = .25 * (std::abs(dx) + std::abs(dy));
        return !(
            std::abs(dx * (points[0].y - points[2].y) - dy * (points[0].x - points[2].x)) >= len ||
            std::abs(dx * (points[0].y - points[1].y) - dy * (points[0].x - points[1].x)) >= len);
#endif
    }

    // Halves the curve until both inner control points lie close to the
    // chord, then takes the chord, the part before a split first. The part
    // after it waits below on the stack of points with its level and caps.
    void flattenCubic(PointF p1, PointF p2, PointF p3, PointF p4, int caps) {
        PointF points[3 * kMaxSplits + 4];
        points[3] = p1;
        points[2] = p2;
        points[1] = p3;
        points[0] = p4;
        int waitingLevel[kMaxSplits];
        int waitingCaps[kMaxSplits];
        int waiting = 0;
        PointF* top = points;
        int level = kMaxSplits;
        for (;;) {
            if (level > 0 && !flat(top)) {
                splitCubic(top);
                --level;
                waitingLevel[waiting] = level;
                waitingCaps[waiting++] = caps & CapEnd;
                caps &= CapBegin;
                top += 3;
                continue;
            }
            lines_[lineCount_++] = Line{toFixed(top[3].x), toFixed(top[3].y), toFixed(top[0].x),
                                        toFixed(top[0].y), caps};
            if (waiting == 0) {
                return;
            }
            top -= 3;
            level = waitingLevel[--waiting];
            caps = waitingCaps[waiting];
        }
    }

    // The pixels of a line inside the picture: `count` steps along from
    // `a`, across from `b` in steps of `inc`. Four pixels a step, and the
    // steps most lines need without asking when to stop: a wrong guess at
    // that costs more than the pixels written in vain.
    template <bool Vertical> static void writeRun(QPoint* out, T a, T b, T inc, T count) {
#if defined(__SSE2__)
        if constexpr (sizeof(T) == sizeof(int)) {
            // Two pixels to a register, both coordinates in 16.16: one
            // shift gives the pair of points as QPoint lays them out. The
            // coordinates along fit 16 bits, as they stay below kIntLimit.
            const int along = a * 65536;
            const __m128i first = Vertical ? _mm_setr_epi32(b, along, b + inc, along + 65536)
                                           : _mm_setr_epi32(along, b, along + 65536, b + inc);
            const __m128i two = Vertical ? _mm_setr_epi32(2 * inc, 2 * 65536, 2 * inc, 2 * 65536)
                                         : _mm_setr_epi32(2 * 65536, 2 * inc, 2 * 65536, 2 * inc);
            const __m128i four = _mm_add_epi32(two, two);
            __m128i pair0 = first;
            __m128i pair1 = _mm_add_epi32(first, two);
            auto step = [&](T k) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_srai_epi32(pair0, 16));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 2),
                                 _mm_srai_epi32(pair1, 16));
                pair0 = _mm_add_epi32(pair0, four);
                pair1 = _mm_add_epi32(pair1, four);
            };
            T k = 0;
            for (; k < kUnasked; k += 4) {
                step(k);
            }
            for (; k < count; k += 4) {
                step(k);
            }
            return;
        }
#endif
        for (T k = 0; k < count; ++k, b += inc) {
            const Pixel p = pixelOf<Vertical>(a + k, b >> 16);
            out[k] = QPoint(int(p.x), int(p.y));
        }
    }

    // One line, stepped along its longer axis; a line shorter than a step
    // in both directions draws nothing.
    void strokeLine(const Line& l, PixelWriter& writer) {
        if (std::abs(l.x2 - l.x1) < std::abs(l.y2 - l.y1)) {
            stepLine<true>(l.y1, l.x1, l.y2, l.x2, l.caps, writer);
        } else if (l.x2 != l.x1) {
            stepLine<false>(l.x1, l.y1, l.x2, l.y2, l.caps, writer);
        }
    }

    template <bool Vertical> void stepLine(T a1, T b1, T a2, T b2, int caps, PixelWriter& writer) {
        // `a` runs along the line, `b` across it.
        auto along = [](const Pixel& p) { return Vertical ? p.y : p.x; };
        auto pixelAt = [](T a, T b) { return pixelOf<Vertical>(a, b); };
        int dir = Vertical ? TopToBottom : LeftToRight;
        const int mask = Vertical ? VerticalMask : HorizontalMask;
        bool swapped = false;
        if (a1 > a2) {
            swapped = true;
            std::swap(a1, a2);
            std::swap(b1, b2);
            caps = swapCaps(caps);
            dir = Vertical ? BottomToTop : RightToLeft;
        }
        const T inc = fixedDiv(b2 - b1, a2 - a1);
        T b = b1 * 1024;
        if ((lastDir_ ^ mask) == dir) {
            caps |= swapped ? CapEnd : CapBegin;
        }
        if (caps & CapBegin) {
            a1 -= 32;
            b -= inc >> 1;
        }
        if (caps & CapEnd) {
            a2 += 32;
        }
        T a = (a1 + 32) >> 6;
        T as = (a2 + 32) >> 6;
        const T round = inc > 0 ? 32 : 0;
        // A begin cap may have rounded away from the last line's end.
        if ((caps & CapBegin) && along(lastPixel_) == a + 1) {
            ++a;
        }
        if (a == as) {
            return;
        }
        b += ((a * 64) + round - a1) * inc >> 6;
        Pixel first = pixelAt(a, b >> 16);
        Pixel last = pixelAt(as - 1, (b + (as - a - 1) * inc) >> 16);
        if (swapped) {
            std::swap(first, last);
        }
        const bool axisAligned = std::abs(inc) < (1 << 14);
        if (lastPixel_.x > std::numeric_limits<T>::min()) {
            const T gapX = std::abs(lastPixel_.x - first.x);
            const T gapY = std::abs(lastPixel_.y - first.y);
            if (gapX == 0 && gapY == 0) {
                // The last line drew this pixel already.
                if (swapped) {
                    --as;
                } else {
                    ++a;
                    b += inc;
                }
            } else if (lastDir_ != dir &&
                       ((axisAligned && lastAxisAligned_ && gapX != 0 && gapY != 0) || gapX > 1 ||
                        gapY > 1)) {
                // A turn left a gap: one more pixel closes it.
                if (swapped) {
                    ++as;
                } else {
                    --a;
                    b -= inc;
                }
            } else if (lastDir_ == dir && gapX <= 1 && gapY > 1) {
                b += inc >> 1;
                last = pixelAt(along(last), swapped ? b >> 16 : (b + (as - a - 1) * inc) >> 16);
            }
        }
        lastDir_ = dir;
        lastAxisAligned_ = axisAligned;
        lastPixel_ = last;
        // At least one pixel, even when leaving out the one the last line
        // drew took the line's only pixel: Qt then draws the next one.
        const T count = std::max<T>(as - a, 1);
        // Both coordinates move one way along a line, so when its end pixels
        // are inside the picture, all of them are.
        const Pixel from = pixelAt(a, b >> 16);
        const Pixel to = pixelAt(a + count - 1, (b + (count - 1) * inc) >> 16);
        if (inside(from) & inside(to)) {
            writeRun<Vertical>(writer.room(size_t(count) + kOverrun), a, b, inc, count);
            writer.advance(size_t(count));
        } else {
            for (T k = 0; k < count; ++k, b += inc) {
                const Pixel p = pixelAt(a + k, b >> 16);
                if (inside(p)) {
                    *writer.room(1) = QPoint(int(p.x), int(p.y));
                    writer.advance(1);
                }
            }
        }
    }

    const int w_;
    const int h_;
    Line lines_[kMaxLines];
    int lineCount_ = 0;
    Pixel lastPixel_{std::numeric_limits<T>::min(), std::numeric_limits<T>::min()};
    int lastDir_ = NoDirection;
    bool lastAxisAligned_ = false;
};

} // namespace

OvalRingArc OvalRingHalf(int w, int h, int i, bool lowerRight) {
    const int rw = w - 2 * i - 1;
    const int rh = h - 2 * i - 1;
    if (rw < 0 || rh < 0) {
        return {};
    }
    // Angles on an ellipse are parametric: the point at angle t is
    // (rx cos t, ry sin t), so the radial towards (W, 0) sits where
    // tan t = (H / W) * (rx / ry).
    const double rx = rw / 2.0;
    const double ry = rh / 2.0;
    const double t = (rx <= 0 || ry <= 0) ? 45.0 : std::atan2(h * rx, w * ry) * 180.0 / M_PI;
    const double start = lowerRight ? 180.0 + t : t;
    return {true, QRect(i, i, rw, rh), qRound(start * 16)};
}

void AppendOvalRingPixels(const OvalRingArc& arc, int w, int h, std::vector<QPoint>& pixels) {
    // A rectangle with neither width nor height draws nothing.
    if (!arc.drawn || (arc.rect.width() == 0 && arc.rect.height() == 0)) {
        return;
    }
    ArcPath path;
    if (!MakeArcPath(arc.rect, arc.startAngle / 16.0, 180.0, path)) {
        return;
    }
    // Half a ring has about three pixels for every four of its rectangle's
    // width and height, and no more than the picture has rows and columns.
    const QRect& r = arc.rect;
    const size_t expected =
        std::min(size_t(r.width()) + size_t(r.height()), 2 * (size_t(w) + size_t(h))) * 3 / 4 + 64;
    // The arc's points stay within its rectangle; 16.16 sums of coordinates
    // up to 32000 pixels fit an int.
    constexpr int kIntLimit = 32000;
    if (std::max({-r.left(), -r.top(), r.left() + r.width(), r.top() + r.height()}) < kIntLimit) {
        ArcStroker<int>(w, h).strokeArc(path, expected, pixels);
    } else {
        ArcStroker<qint64>(w, h).strokeArc(path, expected, pixels);
    }
}

} // namespace pelm
