/*
 * Checks the picture effects against the plain loops of the oracle namespace on seeded random
 * pictures, against small results worked out by hand, and, for effects with SIMD loops, path
 * against path. The oracle comparisons take a Picture of the input before the effect runs, apply
 * the effect to the QImage and the plain loop to the Picture with the same parameter, and compare
 * the bytes. The tables hold a name with its functions, and SCOPED_TRACE names the failing row.
 * Seeds move on from run to run, so the pictures differ but come out the same next time.
 */
#include "menugen/ImageFilters.h"
#include "FilterOracle.h"
#include "menugen/InnerSmoothing.h"
#include "platform/Clock.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace pelm::testing {
namespace {

using oracle::Picture;

// The same seed gives the same picture on each call, as the generator is local. About a quarter of
// the pixels are (10, 20, 30), the colour the Extract and Exclude cases ask for.
QImage RandomPicture(int w, int h, unsigned seed) {
    std::mt19937 gen(seed);
    // Mostly noise, with runs of a few values so that colour matches and
    // thresholds are hit too.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int pick = gen() % 4;
            if (pick == 0) {
                img.setPixel(x, y, qRgb(10, 20, 30));
            } else {
                img.setPixel(x, y, qRgb(gen() % 256, gen() % 256, gen() % 256));
            }
        }
    }
    return img;
}

// All three channels are equal, so a check may read any one of them, as Row does.
QImage Grey(int w, int h, int v) {
    QImage img(w, h, QImage::Format_BGR888);
    img.fill(QColor(v, v, v));
    return img;
}

// A picture whose channels are all `values[y][x]`.
QImage FromRows(const std::vector<std::vector<int>>& values) {
    // Needs at least one row, and every row at least as long as the first, which sets the width.
    QImage img(static_cast<int>(values[0].size()), static_cast<int>(values.size()),
               QImage::Format_BGR888);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const int v = values[y][x];
            img.setPixel(x, y, qRgb(v, v, v));
        }
    }
    return img;
}

// Reads the blue channel only, which is enough for pictures whose channels are equal.
std::vector<int> Row(const QImage& img, int y) {
    std::vector<int> out;
    for (int x = 0; x < img.width(); ++x) {
        out.push_back(qBlue(img.pixel(x, y)));
    }
    return out;
}

// Runs an effect that writes a second picture on a copy and keeps the copy.
std::function<void(QImage&)> IntoCopy(std::function<void(const QImage&, QImage&)> effect) {
    // The lambda holds its own copy of effect, since the parameter is gone by the time the
    // returned function is called.
    return [effect](QImage& p) {
        // A deep copy, so the effect reads an untouched p while it writes d. The assignment
        // afterwards makes a two-picture effect look like an in-place one to the tables.
        QImage d = p.copy();
        effect(p, d);
        p = d;
    };
}

// One effect beside its plain counterpart. Each value of params is passed to both functions, so a
// fixed argument such as a weight must be the same in the two lambdas.
struct OracleCase {
    const char* name;
    std::vector<int> params;
    std::function<void(QImage&, int)> effect;
    std::function<void(Picture&, int)> expected;
};

TEST(ImageFilters, EveryPixelLoopEffectEqualsThePlainLoopsOnRandomPictures) {
    // 256 has a low byte of 0 and must act like depth 0, 255 is the largest depth that byte can
    // hold, and 30 is past the middle of the small pictures.
    const std::vector<int> depths = {0, 1, 2, 3, 30, 255, 256};
    // 5 is the smallest size Triangles works with and 6 is made odd to 7. 3200 is beyond half the
    // height of every size below, so it tests the cap on the ripples.
    const std::vector<int> amounts = {0, 1, 5, 6, 50, 3200};
    // The weights of 3200 push sums far outside a byte, so those rows test the clamping as well as
    // the loops.
    const std::vector<OracleCase> cases = {
        {"Buttonize weight 128", depths, [](QImage& p, int d) { Buttonize(p, d, 128); },
         [](Picture& p, int d) { oracle::Buttonize(p, d, 128); }},
        {"Buttonize weight 3200", depths, [](QImage& p, int d) { Buttonize(p, d, 3200); },
         [](Picture& p, int d) { oracle::Buttonize(p, d, 3200); }},
        {"Buttonize Oval round weight 128", depths,
         [](QImage& p, int d) { ButtonizeOval(p, d, 128, QStringLiteral("round")); },
         [](Picture& p, int d) { oracle::ButtonizeOval(p, d, 128, QStringLiteral("round")); }},
        {"Buttonize Oval doubleround weight 200", depths,
         [](QImage& p, int d) { ButtonizeOval(p, d, 200, QStringLiteral("doubleround")); },
         [](Picture& p, int d) {
             oracle::ButtonizeOval(p, d, 200, QStringLiteral("doubleround"));
         }},
        {"Buttonize Oval rimmed weight 3200", depths,
         [](QImage& p, int d) { ButtonizeOval(p, d, 3200, QStringLiteral("rimmed")); },
         [](Picture& p, int d) { oracle::ButtonizeOval(p, d, 3200, QStringLiteral("rimmed")); }},
        {"Buttonize Oval flat", depths,
         [](QImage& p, int d) { ButtonizeOval(p, d, 128, QStringLiteral("flat")); },
         [](Picture& p, int d) { oracle::ButtonizeOval(p, d, 128, QStringLiteral("flat")); }},
        {"Seamless", depths, [](QImage& p, int d) { Seamless(p, d); },
         [](Picture& p, int d) { oracle::Seamless(p, d); }},
        {"Height Map", amounts, [](QImage& p, int a) { HeightMap(p, a); },
         [](Picture& p, int a) { oracle::HeightMap(p, a); }},
        {"Ripple Tooth", amounts, [](QImage& p, int a) { RippleTooth(p, a); },
         [](Picture& p, int a) { oracle::RippleTooth(p, a); }},
        {"Ripple Triangle", amounts, [](QImage& p, int a) { RippleTriangle(p, a); },
         [](Picture& p, int a) { oracle::RippleTriangle(p, a); }},
        {"Triangles", amounts, [](QImage& p, int a) { Triangles(p, a); },
         [](Picture& p, int a) { oracle::Triangles(p, a); }},
        {"Emboss",
         {0},
         [](QImage& p, int) { Emboss(p); },
         [](Picture& p, int) { oracle::Emboss(p); }},
        {"MandelBrot",
         {-1, 0, 3, 65},
         [](QImage& p, int f) { MandelBrot(p, f); },
         [](Picture& p, int f) { oracle::MandelBrot(p, f); }},
        {"Gaussian Blur",
         {-1, 0, 3},
         [](QImage& p, int f) { GaussianBlur(p, f); },
         [](Picture& p, int f) { oracle::GaussianBlur(p, f); }},
        {"Solorize",
         {0, 1, 5, 50, 128, 255},
         [](QImage& p, int t) {
             IntoCopy([t](const QImage& s, QImage& d) { Solorize(s, d, t); })(p);
         },
         [](Picture& p, int t) {
             // May start empty, because the plain Solorize assigns the source to it first and so
             // sets its size.
             Picture d;
             oracle::Solorize(p, d, t);
             p = d;
         }},
        {"Posterize", amounts,
         [](QImage& p, int a) {
             IntoCopy([a](const QImage& s, QImage& d) { Posterize(s, d, a); })(p);
         },
         [](Picture& p, int a) {
             Picture d;
             oracle::Posterize(p, d, a);
             p = d;
         }},
        {"Extract Color",
         {0},
         [](QImage& p, int) { ExtractColor(p, QColor(10, 20, 30)); },
         [](Picture& p, int) { oracle::ExtractColor(p, 10, 20, 30, true); }},
        {"Exclude Color",
         {0},
         [](QImage& p, int) { ExcludeColor(p, QColor(10, 20, 30)); },
         [](Picture& p, int) { oracle::ExtractColor(p, 10, 20, 30, false); }},
        // A colour the picture lacks: whole runs of pixels without a match.
        {"Extract Color that is absent",
         {0},
         [](QImage& p, int) { ExtractColor(p, QColor(1, 2, 3)); },
         [](Picture& p, int) { oracle::ExtractColor(p, 1, 2, 3, true); }},
        {"Exclude Color that is absent",
         {0},
         [](QImage& p, int) { ExcludeColor(p, QColor(1, 2, 3)); },
         [](Picture& p, int) { oracle::ExtractColor(p, 1, 2, 3, false); }},
    };
    std::vector<OracleCase> convolve;
    // Each lambda copies k, as the loop variable is gone when the cases run. Kernel 9 and edge
    // mode 3 are one past the last valid ones, and the picture must then stay as it is.
    for (int k = 0; k <= 9; ++k) {
        convolve.push_back({"Convolve",
                            {0, 1, 2, 3},
                            [k](QImage& p, int e) { ConvolveFilter(k, e, p); },
                            [k](Picture& p, int e) { oracle::Convolve(p, k, e); }});
    }
    // 1x1 and 2x3 have no pixel with eight neighbours, so border handling does all the work there;
    // 249x201 has a large inner area and an odd number of pixels each way.
    const QSize sizes[] = {{1, 1}, {2, 3}, {4, 4}, {7, 5}, {249, 201}};
    unsigned seed = 1;
    const std::vector<OracleCase>* lists[] = {&cases, &convolve};
    for (const std::vector<OracleCase>* list : lists) {
        for (const OracleCase& c : *list) {
            for (const QSize& size : sizes) {
                for (int param : c.params) {
                    // The message is built before seed++ below, so it shows the seed that the
                    // failing picture was made with.
                    SCOPED_TRACE(::testing::Message()
                                 << c.name << " on " << size.width() << "x" << size.height()
                                 << " with " << param << " (seed " << seed << ")");
                    QImage actual = RandomPicture(size.width(), size.height(), seed++);
                    // Has to be taken before the effect runs, as the effect changes actual in
                    // place.
                    Picture expected = Picture::from(actual);
                    c.effect(actual, param);
                    c.expected(expected, param);
                    // The comparison goes through Picture, so an effect may change the image's
                    // format and still pass if the colours agree.
                    ASSERT_EQ(Picture::from(actual).bytes, expected.bytes);
                }
            }
        }
    }
}

// These numbers don't come from the oracle, so a mistake made alike in both sets of loops would
// pass the test above but fail here.
TEST(ImageFilters, WorkedValues) {
    {
        SCOPED_TRACE("Buttonize 4x4 grey 128, depth 1, weight 255");
        QImage p = Grey(4, 4, 128);
        Buttonize(p, 1, 255);
        // Weight 255 turns a lightened pixel to 255 and a darkened one to 0, so each number tells
        // which step came last. The top right corner is lightened and then darkened to 0, the
        // bottom left darkened and then lightened to 255.
        EXPECT_EQ(Row(p, 0), (std::vector<int>{255, 255, 255, 0}));
        EXPECT_EQ(Row(p, 1), (std::vector<int>{255, 255, 0, 0}));
        EXPECT_EQ(Row(p, 2), (std::vector<int>{255, 255, 0, 0}));
        EXPECT_EQ(Row(p, 3), (std::vector<int>{255, 0, 0, 0}));
    }
    {
        SCOPED_TRACE("Seamless depth 1");
        QImage p = FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        Seamless(p, 1);
        // At depth 1, ring 0 is copied in full and ring 1 has weight 0. The top row 1, 2, 3 lands
        // on the bottom row, the left column replaces the right one, and the centre 5 stays.
        EXPECT_EQ(Row(p, 0), (std::vector<int>{1, 2, 1}));
        EXPECT_EQ(Row(p, 1), (std::vector<int>{4, 5, 4}));
        EXPECT_EQ(Row(p, 2), (std::vector<int>{1, 2, 1}));
    }
    {
        SCOPED_TRACE("Convolve kernel 3, frame untouched");
        QImage p = FromRows({{10, 10, 10}, {10, 50, 10}, {10, 10, 10}});
        ConvolveFilter(3, 2, p);
        EXPECT_EQ(Row(p, 0), (std::vector<int>{10, 10, 10}));
        // (16 * 50 - 8 * 10) / 8 = 90. Edge mode 2 changes inner pixels only, and in a 3x3 picture
        // that is just the centre.
        EXPECT_EQ(Row(p, 1), (std::vector<int>{10, 90, 10}));
        EXPECT_EQ(Row(p, 2), (std::vector<int>{10, 10, 10}));
    }
    {
        SCOPED_TRACE("Solorize");
        QImage s(1, 1, QImage::Format_BGR888);
        s.setPixel(0, 0, qRgb(10, 20, 30));
        QImage d = s.copy();
        Solorize(s, d, 15);
        // The mean of 10, 20 and 30 is 20, which is above 15, so each channel is taken from 255.
        // The comparison is strict, which is why threshold 20 leaves the pixel alone below.
        EXPECT_EQ(d.pixel(0, 0), qRgb(245, 235, 225));
        Solorize(s, d, 20);
        EXPECT_EQ(d.pixel(0, 0), qRgb(10, 20, 30));
    }
    {
        SCOPED_TRACE("Posterize 10");
        QImage s = FromRows({{5, 15, 25, 255}});
        QImage d = s.copy();
        Posterize(s, d, 10);
        // Divided by 10 the values are 0.5, 1.5, 2.5 and 25.5, which round to the even 0, 2, 2 and
        // 26; the last gives 260 and is clamped to 255.
        EXPECT_EQ(Row(d, 0), (std::vector<int>{0, 20, 20, 255}));
    }
    {
        SCOPED_TRACE("Height Map amount 1");
        QImage p = FromRows({{0}, {255}, {0}});
        HeightMap(p, 1);
        // White rises by the whole amount, here one row, and its old place isn't cleared, so rows
        // 0 and 1 are both white. Black has offset 0 and writes itself.
        EXPECT_EQ(qBlue(p.pixel(0, 0)), 255);
        EXPECT_EQ(qBlue(p.pixel(0, 1)), 255);
        EXPECT_EQ(qBlue(p.pixel(0, 2)), 0);
    }
    {
        SCOPED_TRACE("Triangles 5 on 8x3 of 10x + y");
        std::vector<std::vector<int>> rows(3, std::vector<int>(8));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 8; ++x) {
                rows[y][x] = 10 * x + y;
            }
        }
        QImage p = FromRows(rows);
        Triangles(p, 5);
        // Row 0 samples where x % 5 is 0 or x % 4 is 1, that is at 0, 1 and 5, and repeats those
        // colours in between. Row 1 has step 1, and row 2 samples even x by one rule and odd x by
        // the other, so both stay as they were.
        EXPECT_EQ(Row(p, 0), (std::vector<int>{0, 10, 10, 10, 10, 50, 50, 50}));
        EXPECT_EQ(Row(p, 1), rows[1]);
        EXPECT_EQ(Row(p, 2), rows[2]);
    }
    {
        SCOPED_TRACE("Emboss 5x2 of 100");
        QImage p = Grey(5, 2, 100);
        Emboss(p);
        // (100 + 255 - 100) >> 1 = 127. Only x = 0 and 1 of the first row have a partner three to
        // the right and one down.
        EXPECT_EQ(Row(p, 0), (std::vector<int>{127, 127, 100, 100, 100}));
        EXPECT_EQ(Row(p, 1), (std::vector<int>{100, 100, 100, 100, 100}));
    }
    {
        SCOPED_TRACE("MandelBrot 8x4, factor 4, row 1");
        QImage p = Grey(8, 4, 7);
        MandelBrot(p, 4);
        // White marks the pixels whose count in the list below is more than 4: the 5s and 65s, but
        // not 1, 2 or 3.
        EXPECT_EQ(Row(p, 1), (std::vector<int>{0, 0, 0, 255, 255, 255, 255, 0}));
        // 65 is the iteration limit, met by the points that haven't escaped by then. The first
        // point, -2 - 0.625i, is past distance 2 after a single step and so counts 1.
        const std::vector<int> counts = {1, 3, 3, 5, 65, 65, 5, 2};
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(MandelIterations(-2.0 + x * 3.25 / 8, -1.25 + 2.5 / 4), counts[x]) << x;
        }
    }
}

// check gets the untouched input as well as the result, so one table can hold fixed colours,
// borders that must stay and comparisons with another call.
struct EdgeCase {
    const char* name;
    QImage input;
    std::function<void(QImage&)> effect;
    std::function<void(const QImage& in, const QImage& out)> check;
};

void ExpectSame(const QImage& in, const QImage& out) {
    // Both sides go through the same format, so an effect may convert its picture and still count
    // as changing nothing. The cases that compare out with in directly also require the format to
    // stay.
    EXPECT_EQ(out.convertToFormat(kFilterFormat), in.convertToFormat(kFilterFormat));
}

void ExpectAll(const QImage& out, QRgb colour) {
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            // ASSERT leaves only this helper, at the first wrong pixel; the check that called it
            // goes on.
            ASSERT_EQ(out.pixel(x, y), colour) << x << "," << y;
        }
    }
}

TEST(ImageFilters, EdgeCases) {
    // Nine rows make half the height 4, the amount that the two capped ripple cases are compared
    // with.
    const QImage noise = RandomPicture(12, 9, 77);
    // On a flat colour a kernel's result depends only on the sum of its weights over its divisor:
    // kernel 8 has 6 / 6 and changes nothing, kernel 0 sums to 0 and gives black.
    const QImage flat = Grey(6, 5, 90);
    const auto unchanged = [](const QImage& in, const QImage& out) { ExpectSame(in, out); };
    // Makes a check that runs another call on a fresh copy of the input and expects the same
    // picture. This states that two parameter values are equivalent without spelling out pixels.
    const auto sameAs = [](std::function<void(QImage&)> other) {
        return [other](const QImage& in, const QImage& out) {
            QImage expected = in.copy();
            other(expected);
            ExpectSame(expected, out);
        };
    };
    const std::vector<EdgeCase> cases = {
        {"Emboss keeps the last row and last three columns", noise, [](QImage& p) { Emboss(p); },
         [](const QImage& in, const QImage& out) {
             const QImage a = in.convertToFormat(kFilterFormat);
             // Emboss reads three columns to the right and one row down, so the pixels compared
             // here and in the next loop have no partner inside the picture.
             for (int x = 0; x < a.width(); ++x) {
                 EXPECT_EQ(out.pixel(x, a.height() - 1), a.pixel(x, a.height() - 1));
             }
             for (int y = 0; y < a.height(); ++y) {
                 for (int x = a.width() - 3; x < a.width(); ++x) {
                     EXPECT_EQ(out.pixel(x, y), a.pixel(x, y));
                 }
             }
         }},
        {"Convolve mode 2 keeps the frame", noise, [](QImage& p) { ConvolveFilter(0, 2, p); },
         [](const QImage& in, const QImage& out) {
             const QImage a = in.convertToFormat(kFilterFormat);
             for (int x = 0; x < a.width(); ++x) {
                 EXPECT_EQ(out.pixel(x, 0), a.pixel(x, 0));
                 EXPECT_EQ(out.pixel(x, a.height() - 1), a.pixel(x, a.height() - 1));
             }
         }},
        {"Convolve kernel 8 on flat colour, wrap", flat, [](QImage& p) { ConvolveFilter(8, 0, p); },
         unchanged},
        {"Convolve kernel 8 on flat colour, repeat", flat,
         [](QImage& p) { ConvolveFilter(8, 1, p); }, unchanged},
        {"Convolve kernel 0 on flat colour gives black", flat,
         [](QImage& p) { ConvolveFilter(0, 1, p); },
         [](const QImage&, const QImage& out) { ExpectAll(out, qRgb(0, 0, 0)); }},
        {"Convolve kernel 9 does nothing", noise, [](QImage& p) { ConvolveFilter(9, 0, p); },
         [](const QImage& in, const QImage& out) { EXPECT_EQ(out, in); }},
        {"Gaussian Blur -1 does nothing", noise, [](QImage& p) { GaussianBlur(p, -1); },
         [](const QImage& in, const QImage& out) { EXPECT_EQ(out, in); }},
        {"Gaussian Blur 0 is one pass", noise, [](QImage& p) { GaussianBlur(p, 0); },
         sameAs([](QImage& p) { GaussianBlurPass(p, 3); })},
        {"MandelBrot 0 is all white", noise, [](QImage& p) { MandelBrot(p, 0); },
         [](const QImage&, const QImage& out) { ExpectAll(out, qRgb(255, 255, 255)); }},
        {"MandelBrot 65 is all black", noise, [](QImage& p) { MandelBrot(p, 65); },
         [](const QImage&, const QImage& out) { ExpectAll(out, qRgb(0, 0, 0)); }},
        {"Triangles 0 behaves as 5", noise, [](QImage& p) { Triangles(p, 0); },
         sameAs([](QImage& p) { Triangles(p, 5); })},
        {"Triangles 6 behaves as 7", noise, [](QImage& p) { Triangles(p, 6); },
         sameAs([](QImage& p) { Triangles(p, 7); })},
        {"Ripple Tooth above half the height behaves as half", noise,
         [](QImage& p) { RippleTooth(p, 50); }, sameAs([](QImage& p) { RippleTooth(p, 4); })},
        {"Ripple Triangle above half the height behaves as half", noise,
         [](QImage& p) { RippleTriangle(p, 50); }, sameAs([](QImage& p) { RippleTriangle(p, 4); })},
        {"Ripple Triangle on one row stays inside", RandomPicture(9, 1, 3),
         [](QImage& p) { RippleTriangle(p, 5); }, unchanged},
        {"Seamless joins rows and columns", noise, [](QImage& p) { Seamless(p, 3); },
         [](const QImage&, const QImage& out) {
             // The outermost ring is blended with weight 1, a plain copy, so opposite borders must
             // match exactly and not just nearly.
             for (int x = 0; x < out.width(); ++x) {
                 EXPECT_EQ(out.pixel(x, 0), out.pixel(x, out.height() - 1)) << x;
             }
             for (int y = 0; y < out.height(); ++y) {
                 EXPECT_EQ(out.pixel(0, y), out.pixel(out.width() - 1, y)) << y;
             }
         }},
        {"Buttonize weight 0 changes nothing", noise, [](QImage& p) { Buttonize(p, 3, 0); },
         unchanged},
        {"Buttonize depth 256 is depth 0", noise, [](QImage& p) { Buttonize(p, 256, 200); },
         unchanged},
        {"Posterize 1 changes nothing", noise,
         IntoCopy([](const QImage& s, QImage& d) { Posterize(s, d, 1); }), unchanged},
        {"Posterize 0 counts as 1", noise,
         IntoCopy([](const QImage& s, QImage& d) { Posterize(s, d, 0); }), unchanged},
        {"Solorize 255 changes nothing", noise,
         IntoCopy([](const QImage& s, QImage& d) { Solorize(s, d, 255); }), unchanged},
        {"Extract Color of an absent colour is all black and transparent", noise,
         [](QImage& p) { ExtractColor(p, QColor(1, 2, 3)); },
         [](const QImage&, const QImage& out) {
             ExpectAll(out, qRgb(0, 0, 0));
             // The pixel values alone can't show this: the image must also report its black as
             // transparent.
             EXPECT_TRUE(HasTransparentBlack(out));
         }},
        {"Exclude Color of an absent colour changes no pixel but marks black", noise,
         [](QImage& p) { ExcludeColor(p, QColor(1, 2, 3)); },
         [](const QImage& in, const QImage& out) {
             // The mark is expected although no pixel was blackened, so it must follow from the
             // call and not from a match being found.
             ExpectSame(in, out);
             EXPECT_TRUE(HasTransparentBlack(out));
         }},
        {"Texturize Tile with a tile of 0 does nothing", RandomPicture(1, 7, 5),
         [](QImage& p) { TexturizeTile(p, 10); },
         [](const QImage& in, const QImage& out) { EXPECT_EQ(out, in); }},
        {"Texturize Overlap with amount 0 does nothing", noise,
         [](QImage& p) { TexturizeOverlap(p, 0); },
         [](const QImage& in, const QImage& out) { EXPECT_EQ(out, in); }},
        {"Buttonize Oval depth 0 does nothing", noise,
         [](QImage& p) { ButtonizeOval(p, 0, 100, QStringLiteral("round")); },
         [](const QImage& in, const QImage& out) { EXPECT_EQ(out, in); }},
        {"Gaussian Blur on a 3x2 picture stays inside", RandomPicture(3, 2, 9),
         [](QImage& p) { GaussianBlur(p, 2); }, sameAs([](QImage& p) {
             // At this size the sampling distance of 3 reaches past both borders, so the expected
             // picture comes from the plain loops, where get clamps the coordinates.
             Picture o = Picture::from(p);
             oracle::GaussianBlur(o, 2);
             p = o.toImage();
         })},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A deep copy, so that c.input is still the original when check compares the two.
        QImage out = c.input.copy();
        c.effect(out);
        c.check(c.input, out);
    }
}

TEST(ImageFilters, TexturizeTileDrawsFourHalfSizeCopiesAndKeepsTheFormat) {
    QImage p(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Red follows x and green follows y, so each pixel is unique and a shifted or mirrored
            // copy would be noticed. The largest value is 7 * 30 = 210, still within a byte.
            p.setPixel(x, y, qRgb(x * 30, y * 30, 7));
        }
    }
    // Fast scaling picks existing pixels and blends none, which makes an exact comparison
    // possible.
    const QImage half = p.scaled(4, 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (const QImage::Format format : {QImage::Format_RGB32, kFilterFormat}) {
        SCOPED_TRACE(format);
        QImage out = p.convertToFormat(format);
        TexturizeTile(out, 4);
        EXPECT_EQ(out.format(), format);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The remainders by 4 fold all four quadrants onto the one half-size copy.
                ASSERT_EQ(out.pixel(x, y), half.pixel(x % 4, y % 4)) << x << "," << y;
            }
        }
    }
}

TEST(ImageFilters, TexturizeOverlapDrawsLaterTilesOverEarlierOnes) {
    QImage p = RandomPicture(12, 12, 11);
    // Must be made before the effect, which draws over p.
    const QImage tile = p.scaled(6, 6, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    TexturizeOverlap(p, 6); // step 4: tiles at 0, 4, 8
    // (3, 3) lies in the first tile alone, since the next begins at 4. Likewise (11, 11) lies only
    // in the tile at (8, 8), three pixels in, because the tile at 4 ends at 9.
    EXPECT_EQ(p.pixel(3, 3), tile.pixel(3, 3));
    EXPECT_EQ(p.pixel(5, 5), tile.pixel(1, 1)); // the tile at (4, 4) covers the first
    EXPECT_EQ(p.pixel(11, 11), tile.pixel(3, 3));
}

TEST(ImageFilters, OvalMaskColoursTheCornersAndKeepsTheCentre) {
    QImage p = Grey(40, 30, 100);
    OvalMask(p, QColor(200, 10, 20));
    EXPECT_EQ(p.format(), kFilterFormat);
    for (const QPoint& corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29)}) {
        EXPECT_EQ(p.pixel(corner), qRgb(200, 10, 20));
    }
    EXPECT_EQ(p.pixel(20, 15), qRgb(100, 100, 100));
    EXPECT_EQ(p.pixel(20, 0), qRgb(100, 100, 100)); // on the outline
}

// Mean brightness of the pixels of `p` whose distance from the border is
// `inset`, upper-left or lower-right of the anti-diagonal.
double RimBrightness(const QImage& p, bool upperLeft) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            // Pixel centres are scaled to -0.5 to 0.5 on both axes, so the oval that fills the
            // picture becomes a circle of radius 0.5 whatever the proportions.
            const double nx = (x + 0.5) / p.width() - 0.5;
            const double ny = (y + 0.5) / p.height() - 0.5;
            const double r = nx * nx + ny * ny;
            // r is a squared radius, so this is the band from 0.4 to 0.5. The strip where nx + ny
            // is within 0.1 of zero is left out below, as the light and dark halves meet there.
            const bool onRim = r > 0.16 && r < 0.25;
            const bool ul = nx + ny < -0.1;
            const bool lr = nx + ny > 0.1;
            if (onRim && (upperLeft ? ul : lr)) {
                sum += qBlue(p.pixel(x, y));
                ++n;
            }
        }
    }
    // Needs a picture large enough for the band to hold some pixels, or n would still be 0; 80x60
    // has plenty.
    return sum / n;
}

TEST(ImageFilters, ButtonizeOvalLightsAndShadesByStyle) {
    const struct {
        const char* style;
        int upperLeftSign; // +1 lighter than before, -1 darker, 0 unchanged
    } cases[] = {{"round", 1}, {"doubleround", 1}, {"rimmed", -1}, {"flat", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        QImage p = Grey(80, 60, 128);
        ButtonizeOval(p, 10, 200, QString::fromLatin1(c.style));
        const double ul = RimBrightness(p, true);
        const double lr = RimBrightness(p, false);
        if (c.upperLeftSign == 0) {
            // This style draws no ring, and the smoothing that still runs gives 128 again, as the
            // mean of four equal values.
            EXPECT_DOUBLE_EQ(ul, 128);
            EXPECT_DOUBLE_EQ(lr, 128);
        } else {
            // The sign lets one pair of checks serve both directions: round needs the upper left
            // above 133 and the lower right below 123, rimmed the reverse.
            EXPECT_GT((ul - 128) * c.upperLeftSign, 5);
            EXPECT_LT((lr - 128) * c.upperLeftSign, -5);
        }
    }
}

// The rings are drawn the quick way (a clipped painter, only the rows' outer
// stretches whitened and read); the plain loops draw them on a whole white
// mask. Sizes odd and even, tiny, one pixel wide or high and the pages', with
// depths up to past the middle: every style's rings land on the same pixels,
// also when the rings of another depth or style were drawn just before. A
// weight of 255 gives every strength but 0 its own shade; the small sizes also
// take weights below 0 and past 32 bits' reach of the quick shade tables.
TEST(ImageFilters, ButtonizeOvalRingsMatchQPainterOnEverySize) {
    const QSize sizes[] = {{1, 1},     {1, 9},     {9, 1},    {2, 2},   {3, 8},
                           {8, 3},     {16, 16},   {17, 12},  {64, 63}, {120, 16},
                           {249, 201}, {480, 576}, {704, 576}};
    const char* styles[] = {"round", "doubleround", "rimmed"};
    unsigned seed = 300;
    for (const QSize& size : sizes) {
        const int largest = std::max(size.width(), size.height());
        std::vector<int> depths;
        // The two largest sizes take depths 1, 8, 15 and so on to 57, the others each depth from
        // 1. 60 is added after the loop because steps of 7 miss it.
        for (int d = 1; d <= 60; d += largest > 300 ? 7 : 1) {
            depths.push_back(d);
        }
        depths.push_back(60);
        std::vector<int> weights = {255};
        if (largest <= 64) {
            // A negative weight turns lightening into darkening. A doubleround ring's share stays
            // below twice the weight, so even 1 << 30 keeps the plain loops' amounts within an
            // int.
            weights.insert(weights.end(), {-300, 1 << 30});
        }
        for (const char* style : styles) {
            for (int d : depths) {
                for (int weight : weights) {
                    SCOPED_TRACE(::testing::Message()
                                 << style << " depth " << d << " weight " << weight << " on "
                                 << size.width() << "x" << size.height());
                    QImage actual = RandomPicture(size.width(), size.height(), seed++);
                    Picture expected = Picture::from(actual);
                    ButtonizeOval(actual, d, weight, QString::fromLatin1(style));
                    oracle::ButtonizeOval(expected, d, weight, QString::fromLatin1(style));
                    ASSERT_EQ(Picture::from(actual).bytes, expected.bytes);
                }
            }
        }
    }
}

TEST(ImageFilters, ButtonizeOvalMatchesItsOracleForWeightsAroundAByte) {
    // A ring's amount is its share of the weight: one ring of "doubleround"
    // at depth 1 gets the whole weight, deeper rings every share below it.
    unsigned seed = 900;
    // 255 to 258 lie around the end of a byte and of the SSE2 ring tables, 70000 needs more than
    // 16 bits, and 0 leaves only the smoothing to compare.
    for (int weight : {0, 1, 128, 255, 256, 257, 258, 300, 1000, 70000}) {
        // At depth 1, round and rimmed have a single ring of strength 0, so only the smoothing
        // changes the picture; doubleround adds ring 1 with the share 1 / 1.
        for (int d : {1, 2, 30}) {
            for (const char* style : {"round", "doubleround", "rimmed"}) {
                SCOPED_TRACE(::testing::Message()
                             << style << " depth " << d << " weight " << weight);
                QImage actual = RandomPicture(64, 63, seed++);
                Picture expected = Picture::from(actual);
                ButtonizeOval(actual, d, weight, QString::fromLatin1(style));
                oracle::ButtonizeOval(expected, d, weight, QString::fromLatin1(style));
                ASSERT_EQ(Picture::from(actual).bytes, expected.bytes);
            }
        }
    }
}

// Buttonize Oval's last pass goes two rows side by side with AVX2, eight
// bytes of a row at a time with SSE2 and byte by byte plain: every path this
// processor runs, forced, must give the plain loop's bytes. Every width up to
// past where the side-by-side way starts (13 pixels) and its groups of eight
// bytes end, odd and even counts of inner rows, and the pages' sizes.
TEST(ImageFilters, InnerSmoothingEveryPathEqualsThePlainLoop) {
    std::vector<QSize> sizes;
    for (int w = 1; w <= 40; ++w) {
        // Heights 1 and 2 have no inner row, so the picture must come back unchanged. 3, 4, 5 and
        // 8 give 1, 2, 3 and 6 inner rows, which covers pairs of rows and a last row without a
        // partner.
        for (int h : {1, 2, 3, 4, 5, 8}) {
            sizes.emplace_back(w, h);
        }
    }
    sizes.insert(sizes.end(), {{249, 201}, {704, 576}, {703, 577}, {2000, 3}, {13, 200}});
    unsigned seed = 1700;
    for (const QSize& size : sizes) {
        // The list depends on the processor, so a pass on one machine says nothing about the paths
        // that machine lacks.
        for (const SimdPath path : SimdPathsThatRun()) {
            SCOPED_TRACE(::testing::Message()
                         << SimdPathName(path) << " on " << size.width() << "x" << size.height());
            // SmoothInnerWith is called directly and not through an effect, so the test puts the
            // picture into the filter format itself.
            QImage actual =
                RandomPicture(size.width(), size.height(), seed++).convertToFormat(kFilterFormat);
            Picture expected = Picture::from(actual);
            SmoothInnerWith(path, actual);
            // Any style but the three ring styles only smooths.
            oracle::ButtonizeOval(expected, 1, 0, QStringLiteral("flat"));
            ASSERT_EQ(Picture::from(actual).bytes, expected.bytes);
        }
    }
}

// The effects with SIMD loops take the widest path the processor has, and a
// wider path leaves the bytes past its last group to the narrower ones: each
// path this processor runs, forced, must give the plain loop's bytes, over
// every width from one pixel to past two AVX2 groups and their SSE2 and plain
// tails, and over values at and around the edges of the arithmetic (Posterize
// 171: the last amount it is exact for; Buttonize Oval weights up to 257 take
// the SSE2 ring tables).
TEST(ImageFilters, EveryPathOfTheFastEffectsEqualsThePlainLoop) {
    using Run = std::function<void(SimdPath, const QImage&, QImage&, int)>;
    const QColor key(10, 20, 30); // RandomPicture's runs are of this colour
    // Gives each effect the same shape: path, source, destination and value. SolorizeWith and
    // PosterizeWith fit as they are, while the in-place effects copy the source into d first. The
    // colour effects ignore the value, so they list a single 0.
    const struct {
        const char* name;
        std::vector<int> values;
        Run run;
    } effects[] = {
        {"Solorize", {-1, 0, 1, 84, 85, 127, 128, 170, 254, 255, 300}, SolorizeWith},
        {"Posterize", {0, 1, 2, 3, 7, 10, 64, 128, 170, 171, 172, 255, 256}, PosterizeWith},
        {"Extract Color",
         {0},
         [&](SimdPath path, const QImage& s, QImage& d, int) {
             d = s.copy();
             ExtractColorWith(path, d, key);
         }},
        {"Exclude Color",
         {0},
         [&](SimdPath path, const QImage& s, QImage& d, int) {
             d = s.copy();
             ExcludeColorWith(path, d, key);
         }},
        {"Buttonize Oval",
         {0, 128, 257, 258, 1000},
         [](SimdPath path, const QImage& s, QImage& d, int weight) {
             d = s.copy();
             // Depth 3 gives round rings with two thirds, one third and none of the weight.
             ButtonizeOvalWith(path, d, 3, weight, QStringLiteral("round"));
         }},
    };
    unsigned seed = 4100;
    for (const auto& effect : effects) {
        for (int w = 1; w <= 140; ++w) {
            // One source serves all paths and values of a width, so a difference can only come
            // from the path. Four rows give Buttonize Oval two inner rows to smooth.
            const QImage source = RandomPicture(w, 4, seed++).convertToFormat(kFilterFormat);
            for (const int value : effect.values) {
                // The reference here is the Plain path and not the oracle. It depends only on
                // source and value, so it is made once, outside the loop over the paths.
                QImage plain;
                effect.run(SimdPath::Plain, source, plain, value);
                for (const SimdPath path : SimdPathsThatRun()) {
                    SCOPED_TRACE(::testing::Message() << effect.name << " " << value << " by "
                                                      << SimdPathName(path) << ", width " << w);
                    // Starts as a null image for each path, so no bytes of an earlier result can
                    // stay in it and hide some that were not written.
                    QImage made;
                    effect.run(path, source, made, value);
                    ASSERT_EQ(Picture::from(made).bytes, Picture::from(plain).bytes);
                }
            }
        }
    }
}

TEST(ImageFilters, RippleRandomDrawsItsOffsetsFromTheClock) {
    const QImage input = RandomPicture(6, 8, 21);
    ManualClock clock;
    // Puts a clock with prepared numbers in place of the current one, which is kept to be put back
    // below.
    Clock* old = setClock(&clock);
    // Offsets of the bottom-most moved row (y = 3): 0 first, then the queued ones.
    for (int v : {2, 1, 3, 0, 2}) {
        clock.queueRandom(v);
    }
    QImage out = input.copy();
    // Eight rows with amount 4 start the walk at row 3. Of that row's six pixels, the first has
    // offset 0 and the other five use up the five queued numbers.
    RippleRandom(out, 4);
    Picture expected = Picture::from(input);
    const int offsets[] = {0, 2, 1, 3, 0, 2};
    // Goes from the bottom row up, as in the other ripples, so row 3 is copied down before the
    // rows above it are handled. The furthest target is row 3 + 3 = 6, inside the picture.
    for (int y = 3; y >= 0; --y) {
        for (int x = 0; x < 6; ++x) {
            const int o = y == 3 ? offsets[x] : 0; // the queue is empty after row 3
            for (int c = 0; c < 3; ++c) {
                expected.set(x, y + o, c, expected.get(x, y, c));
            }
        }
    }
    EXPECT_EQ(Picture::from(out).bytes, expected.bytes);
    // Must come before clock goes out of scope, or a pointer to a dead object would stay in use.
    // The check above is an EXPECT and not an ASSERT, so a failure there still reaches this line.
    setClock(old);

    QImage a = RandomPicture(60, 60, 4);
    QImage b = a.copy();
    RippleRandom(a, 20);
    RippleRandom(b, 20);
    // With the previous clock back, two runs on equal pictures must differ. 41 rows of 60 pixels
    // draw so many offsets that a chance match is practically ruled out.
    EXPECT_NE(a, b);
}

} // namespace
} // namespace pelm::testing
