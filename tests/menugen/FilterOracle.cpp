/*
 * Recomputes the picture effects one pixel and one channel at a time, to give bytes another
 * implementation can be compared with. A QImage enters through Picture::from, an effect changes
 * the Picture in place (Solorize and Posterize write a second one), and the caller reads bytes or
 * goes back through toImage. Loops may run past the border, because get clamps coordinates and set
 * drops outside writes. Several effects read pixels they have already changed, so the order of
 * loops and steps is part of the result.
 */
#include "FilterOracle.h"
#include "menugen/ImageFilters.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pelm::testing::oracle {

namespace {

// Halves go to the even neighbour in the default rounding mode: 1.5 and 2.5 both give 2.
long long RoundEven(double v) {
    return static_cast<long long>(std::nearbyint(v));
}

int Clamped(long long v) {
    return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v));
}

// Moves v towards 255 by k / 255 of the gap, cut to a whole number: v = 100, k = 128 gives 100 +
// 19840 / 255 = 177. A negative k darkens instead.
int Lighten(int v, long long k) {
    return Clamped(v + ((255 - v) * k) / 255);
}

// The mirror of Lighten, towards 0: v = 100, k = 128 gives 100 - 12800 / 255 = 50.
int Darken(int v, long long k) {
    return Clamped(v - (v * k) / 255);
}

void LightenAt(Picture& p, int x, int y, int k) {
    for (int c = 0; c < 3; ++c) {
        if (p.inside(x, y)) {
            p.set(x, y, c, Lighten(p.get(x, y, c), k));
        }
    }
}

void DarkenAt(Picture& p, int x, int y, int k) {
    for (int c = 0; c < 3; ++c) {
        if (p.inside(x, y)) {
            p.set(x, y, c, Darken(p.get(x, y, c), k));
        }
    }
}

} // namespace

Picture Picture::from(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_BGR888);
    Picture p;
    p.w = img.width();
    p.h = img.height();
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const QRgb c = img.pixel(x, y);
            // The push order sets the layout that get and set index: channel 0 is blue, 2 is red.
            p.bytes.push_back(qBlue(c));
            p.bytes.push_back(qGreen(c));
            p.bytes.push_back(qRed(c));
        }
    }
    return p;
}

QImage Picture::toImage() const {
    QImage img(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            img.setPixel(x, y, qRgb(get(x, y, 2), get(x, y, 1), get(x, y, 0)));
        }
    }
    return img;
}

int Picture::get(int x, int y, int c) const {
    // Needs at least one pixel; with w or h at 0 the clamp range would be upside down.
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return bytes[(static_cast<size_t>(y) * w + x) * 3 + c];
}

void Picture::set(int x, int y, int c, long long v) {
    if (inside(x, y)) {
        // Keeps the low byte, so 256 would become 0 and -1 would become 255; effects whose sums
        // can leave 0 to 255 use Clamped first.
        bytes[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<int>(v & 0xFF);
    }
}

void Buttonize(Picture& p, int depth, int weight) {
    const int D = depth & 0xFF;
    if (D == 0) {
        return;
    }
    const int W = p.w;
    const int H = p.h;
    // D is included, so the frame is D + 1 pixels wide. Pixels with x == y are touched by both
    // inner loops: the top right is lightened and then darkened, the bottom left the other way
    // round. Swapping the inner loops would change those bytes.
    for (int y = 0; y <= D; ++y) {
        for (int x = y; x <= W - 1 - y; ++x) {
            LightenAt(p, x, y, weight);
            DarkenAt(p, x, H - 1 - y, weight);
        }
        for (int x = 0; x <= y; ++x) {
            LightenAt(p, x, y, weight);
            DarkenAt(p, W - 1 - x, y, weight);
            LightenAt(p, x, H - 1 - y, weight);
            DarkenAt(p, W - 1 - x, H - 1 - y, weight);
        }
    }
    // The sides between the corner blocks; starting at D + 1 keeps rows shaded above from being
    // shaded again.
    for (int y = D + 1; y <= H - 2 - D; ++y) {
        for (int x = 0; x <= D; ++x) {
            LightenAt(p, x, y, weight);
            DarkenAt(p, W - 1 - x, y, weight);
        }
    }
}

void ButtonizeOval(Picture& p, int depth, int weight, const QString& style) {
    const int d = depth & 0xFF;
    if (d == 0 || p.w == 0 || p.h == 0) {
        return;
    }
    // Ring pixels, drawn as the effect draws its rings: green 2 lightens,
    // green 1 darkens, blue is the strength.
    QImage mask(p.w, p.h, QImage::Format_RGB32);
    // White has green 255, neither 1 nor 2, so pixels that no ring reaches are left unshaded.
    mask.fill(Qt::white);
    {
        QPainter painter(&mask);
        // The greens and blues are codes, and a blended edge pixel would be misread.
        painter.setRenderHint(QPainter::Antialiasing, false);
        const bool rimmed = style == QLatin1String("rimmed");
        const bool round = style == QLatin1String("round") || style == QLatin1String("doubleround");
        for (int i = 0; i < d && (rimmed || round); ++i) {
            const int strength = rimmed ? i : d - 1 - i;
            DrawOvalRingHalf(painter, p.w, p.h, i, QColor(0, rimmed ? 2 : 1, strength), true);
            DrawOvalRingHalf(painter, p.w, p.h, i, QColor(0, rimmed ? 1 : 2, strength), false);
        }
        if (style == QLatin1String("doubleround")) {
            // These rings have the two greens swapped against the first d rings. The remainder
            // keeps blue within 0 to 255, as i can reach 509.
            for (int i = d; i < 2 * d; ++i) {
                DrawOvalRingHalf(painter, p.w, p.h, i, QColor(0, 2, i % 256), true);
                DrawOvalRingHalf(painter, p.w, p.h, i, QColor(0, 1, i % 256), false);
            }
        }
    }
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const QRgb m = mask.pixel(x, y);
            // The ring's share of the weight: with d = 2 and weight 128, strength 1 gives 64, and
            // strength 3, from a doubleround ring, gives 192.
            const long long k = static_cast<long long>(double(qBlue(m)) / d * weight);
            if (qGreen(m) == 2) {
                LightenAt(p, x, y, int(k));
            } else if (qGreen(m) == 1) {
                DarkenAt(p, x, y, int(k));
            }
        }
    }
    // Every inner pixel becomes the mean of its four neighbours as they stand
    // in reading order.
    for (int y = 1; y + 1 < p.h; ++y) {
        // Runs for every style, also one that draws no ring. Pictures under three pixels wide or
        // high have no inner pixel.
        for (int x = 1; x + 1 < p.w; ++x) {
            for (int c = 0; c < 3; ++c) {
                p.set(x, y, c,
                      (p.get(x, y - 1, c) + p.get(x, y + 1, c) + p.get(x - 1, y, c) +
                       p.get(x + 1, y, c)) >>
                          2);
            }
        }
    }
}

namespace {

// Mixes the pixel at (ox, oy) into the one at (tx, ty): a = 1 copies it, a = 0 leaves the target,
// and 0.5 on 4 and 7 gives 5.5, rounded to 6.
void Blend(Picture& p, int tx, int ty, int ox, int oy, double a) {
    if (!p.inside(tx, ty)) {
        return;
    }
    for (int c = 0; c < 3; ++c) {
        const int t = p.get(tx, ty, c);
        const int o = p.get(ox, oy, c);
        p.set(tx, ty, c, Clamped(RoundEven((1 - a) * t + a * o)));
    }
}

} // namespace

void Seamless(Picture& p, int depth) {
    const int D = depth & 0xFF;
    if (D == 0) {
        return;
    }
    const int W = p.w;
    const int H = p.h;
    const double s = 1.0 / D;
    // The weight falls from 1 at the border to 0 at D. The bottom rows take from the top first,
    // because the bottom right corner then takes from bottom left pixels, of which the one at x ==
    // y is already blended.
    for (int y = 0; y <= D; ++y) {
        const double a = 1 - y * s;
        for (int x = y; x <= W - 1 - y; ++x) {
            Blend(p, x, H - 1 - y, x, y, a);
        }
        for (int x = 0; x <= y; ++x) {
            const double a2 = 1 - x * s;
            Blend(p, W - 1 - x, y, x, y, a2);
            Blend(p, W - 1 - x, H - 1 - y, x, H - 1 - y, a2);
        }
    }
    // Rows D and H - 1 - D were blended above and are blended once more here, so moving these
    // bounds can change bytes.
    for (int y = D; y <= H - 1 - D; ++y) {
        for (int x = 0; x <= D; ++x) {
            Blend(p, W - 1 - x, y, x, y, 1 - x * s);
        }
    }
}

void Convolve(Picture& p, int kernel, int edge) {
    static const int kernels[9][10] = {
        {-1, -1, -1, -1, 8, -1, -1, -1, -1, 1}, {-1, -1, -1, -1, 9, -1, -1, -1, -1, 1},
        {1, 1, 1, 1, -2, 1, -1, -1, -1, 1},     {-1, -1, -1, -1, 16, -1, -1, -1, -1, 8},
        {0, -1, 0, -1, 5, -1, 0, -1, 0, 1},     {1, 0, 1, 0, 0, 0, 1, 0, -2, 1},
        {2, 2, 2, 2, 0, 2, 2, 2, 2, 16},        {3, 3, 3, 3, 8, 3, 3, 3, 3, 32},
        {0, 1, 0, 1, 2, 1, 0, 1, 0, 6},
    };
    if (kernel < 0 || kernel > 8 || edge < 0 || edge > 2) {
        return;
    }
    // The sums read this copy, since p already holds results above and to the left.
    const Picture src = p;
    // The source pixel at (x, y), x and y from -1 to W or H, by the edge mode.
    auto source = [&](int x, int y, int c) {
        const bool outX = x < 0 || x >= src.w;
        const bool outY = y < 0 || y >= src.h;
        if (outX && outY) {
            return src.get(x, y, c); // nearest corner
        }
        // Mode 0 wraps to the opposite side, mode 1 leaves it to get to find the nearest pixel,
        // and mode 2 asks for no outside pixel, as its loop skips the frame.
        if (edge == 0) {
            if (outY) {
                y = y < 0 ? src.h - 1 : 0;
            }
            if (outX) {
                x = x < 0 ? src.w - 1 : 0;
            }
        }
        return src.get(x, y, c);
    };
    const int* k = kernels[kernel];
    const int from = edge == 2 ? 1 : 0;
    for (int y = from; y < p.h - from; ++y) {
        for (int x = from; x < p.w - from; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < 3; ++j) {
                    for (int i = 0; i < 3; ++i) {
                        sum += k[j * 3 + i] * source(x - 1 + i, y - 1 + j, c);
                    }
                }
                // Kernel 3 on a 50 among eight 10s: (16 * 50 - 80) / 8 = 90. The division cuts
                // towards zero before the clamp.
                p.set(x, y, c, Clamped(sum / k[9]));
            }
        }
    }
}

void Solorize(const Picture& s, Picture& d, int threshold) {
    d = s;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            // One mean decides for all three channels: 10, 20, 30 has mean 20, so threshold 15
            // inverts the pixel and 20 leaves it.
            const int m = (s.get(x, y, 0) + s.get(x, y, 1) + s.get(x, y, 2)) / 3;
            for (int c = 0; c < 3; ++c) {
                d.set(x, y, c, m > threshold ? 255 - s.get(x, y, c) : s.get(x, y, c));
            }
        }
    }
}

void Posterize(const Picture& s, Picture& d, int amount) {
    const int a = amount < 1 ? 1 : amount;
    d = s;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            for (int c = 0; c < 3; ++c) {
                // With a = 10, 15 and 25 both become 20, and 255 becomes 260, which the clamp
                // brings back to 255.
                d.set(x, y, c, Clamped(RoundEven(double(s.get(x, y, c)) / a) * a));
            }
        }
    }
}

// Copies each pixel up by its brightness, amount rows for white. Places that nothing lands on keep
// their old colour, and as rows go downwards, a lower row overwrites what an upper one put in the
// same place.
void HeightMap(Picture& p, int amount) {
    const Picture copy = p;
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const int sum = copy.get(x, y, 0) + copy.get(x, y, 1) + copy.get(x, y, 2);
            const long long d = RoundEven(double(sum) / 3 / 255 * amount);
            if (y - d >= 0) {
                for (int c = 0; c < 3; ++c) {
                    p.set(x, static_cast<int>(y - d), c, copy.get(x, y, c));
                }
            }
        }
    }
}

void ExtractColor(Picture& p, int r, int g, int b, bool keepMatches) {
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const bool match = p.get(x, y, 0) == b && p.get(x, y, 1) == g && p.get(x, y, 2) == r;
            if (match != keepMatches) {
                for (int c = 0; c < 3; ++c) {
                    p.set(x, y, c, 0);
                }
            }
        }
    }
}

namespace {

void Move(Picture& p, int x, int y, int o) {
    if (!p.inside(x, y + o)) {
        return;
    }
    for (int c = 0; c < 3; ++c) {
        p.set(x, y + o, c, p.get(x, y, c));
    }
}

} // namespace

void RippleTooth(Picture& p, int amount) {
    const int a = std::min(p.h / 2, amount);
    // Going up from the bottom, each row is read before a row above is copied over it; the other
    // way round, moved pixels would be moved again. Starting a rows up leaves room for the largest
    // offset.
    for (int y = p.h - 1 - a; y >= 0; --y) {
        unsigned char o = 0;
        for (int x = 0; x < p.w; ++x) {
            Move(p, x, y, o);
            o = static_cast<unsigned char>(o + 1);
            if (o > a) {
                o = 0;
            }
        }
    }
}

void RippleTriangle(Picture& p, int amount) {
    const int a = std::min(p.h / 2, amount);
    for (int y = p.h - 1 - a; y >= 0; --y) {
        unsigned char o = 0;
        bool rising = true;
        for (int x = 0; x < p.w; ++x) {
            Move(p, x, y, o);
            if (rising) {
                o = static_cast<unsigned char>(o + 1);
                if (o > a) {
                    // With a = 2 the offsets run 0, 1, 2, 1, 0, 1, 2: the peak is used once.
                    o = static_cast<unsigned char>(a - 1);
                    rising = false;
                }
            } else {
                if (o == 0) {
                    o = 2;
                    rising = true;
                }
                o = static_cast<unsigned char>(o - 1);
            }
        }
    }
}

void Triangles(Picture& p, int amount) {
    int A = amount < 5 ? 5 : amount;
    A = 2 * (A / 2) + 1;
    const int h = A / 2;
    for (int y = 0; y < p.h; ++y) {
        int c[3] = {p.get(0, y, 0), p.get(0, y, 1), p.get(0, y, 2)};
        // Folds the row number into a step that climbs to h and falls again: for A = 5, rows 0 to
        // 4 give 0, 1, 2, 1, 0. Each 0 then becomes A, so x % t never divides by zero.
        int t = y % (A - 1);
        if (t > h) {
            t = 2 * h - t;
        }
        if (t == 0) {
            t = A;
        }
        const int m = std::abs(h - (y % A)) + h;
        for (int x = 0; x < p.w; ++x) {
            if (x % t == 0) {
                for (int k = 0; k < 3; ++k) {
                    c[k] = p.get(x, y, k);
                }
            }
            if (x % m == 1) {
                for (int k = 0; k < 3; ++k) {
                    c[k] = p.get(x, y, k);
                }
            }
            // Between samples the last colour is repeated; a sample at x is taken before x is
            // written.
            for (int k = 0; k < 3; ++k) {
                p.set(x, y, k, c[k]);
            }
        }
    }
}

void Emboss(Picture& p) {
    for (int y = 0; y <= p.h - 2; ++y) {
        for (int x = 0; x <= p.w - 4; ++x) {
            for (int c = 0; c < 3; ++c) {
                // The partner pixel comes later in reading order, so it still has its old value.
                // On flat 100 this gives (100 + 155) >> 1 = 127.
                p.set(x, y, c, (p.get(x, y, c) + (255 - p.get(x + 3, y + 1, c))) >> 1);
            }
        }
    }
}

void MandelBrot(Picture& p, int factor) {
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const double cr = -2.0 + x * 3.25 / p.w;
            const double ci = -1.25 + y * 2.5 / p.h;
            double re = 0;
            double im = 0;
            int n = 0;
            do {
                const double nr = re * re - im * im + cr;
                const double ni = 2 * re * im + ci;
                re = nr;
                im = ni;
                n = n + 1;
            } while (!(re * re + im * im >= 4 || n == 65));
            for (int c = 0; c < 3; ++c) {
                // n runs from 1 to 65, so factor 0 makes the picture white and 65 makes it black.
                p.set(x, y, c, n > factor ? 255 : 0);
            }
        }
    }
}

void GaussianBlur(Picture& p, int factor) {
    if (factor < 0) {
        return;
    }
    const int r = 3;
    for (int pass = 0; pass <= factor; ++pass) {
        for (int y = 0; y < p.h; ++y) {
            const int U = y - r >= 0 ? y - r : y;
            // Near the bottom the lower sample is row p.h - y. With three rows or fewer, y = 0
            // makes that p.h, one past the end, and get returns the last row.
            const int L = y + r < p.h ? y + r : p.h - y;
            for (int x = 0; x < p.w; ++x) {
                const int l = x - r >= 0 ? x - r : x;
                const int q = x + r < p.w ? x + r : p.w - x;
                for (int c = 0; c < 3; ++c) {
                    p.set(x, y, c,
                          (p.get(l, U, c) + p.get(l, L, c) + p.get(q, U, c) + p.get(q, L, c)) >> 2);
                }
            }
        }
    }
}

} // namespace pelm::testing::oracle
