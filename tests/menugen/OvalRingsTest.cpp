#include "menugen/OvalRings.h"
#include "menugen/ImageFilters.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace pelm::testing {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The pixels QPainter sets for a half ring, on a picture of the size.
PixelSet PaintedHalf(QImage& canvas, int i, bool lowerRight) {
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        DrawOvalRingHalf(painter, canvas.width(), canvas.height(), i, Qt::black, lowerRight);
    }
    PixelSet set;
    for (int y = 0; y < canvas.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            if (row[x] != qRgb(255, 255, 255)) {
                set.insert({x, y});
            }
        }
    }
    return set;
}

PixelSet FoundHalf(int w, int h, int i, bool lowerRight) {
    std::vector<QPoint> pixels;
    AppendOvalRingPixels(OvalRingHalf(w, h, i, lowerRight), w, h, pixels);
    PixelSet set;
    for (const QPoint& p : pixels) {
        EXPECT_TRUE(p.x() >= 0 && p.y() >= 0 && p.x() < w && p.y() < h) << p.x() << "," << p.y();
        set.insert({p.x(), p.y()});
    }
    return set;
}

// Every half of every ring that fits, or of every `step`th ring, on a size.
void ExpectHalvesAsPainted(int w, int h, int step) {
    QImage canvas(w, h, QImage::Format_RGB32);
    for (int i = 0; 2 * i < std::min(w, h) + 2; i += step) {
        for (bool lowerRight : {true, false}) {
            SCOPED_TRACE(::testing::Message() << w << "x" << h << " ring " << i
                                              << (lowerRight ? " lower right" : " upper left"));
            ASSERT_EQ(FoundHalf(w, h, i, lowerRight), PaintedHalf(canvas, i, lowerRight));
        }
    }
}

TEST(OvalRings, HalvesHaveQPaintersPixelsOnEverySmallSize) {
    // Small ellipses are where one rounding step more or less moves a pixel:
    // where two lines of a curve meet, at the caps, on one-pixel-wide rings.
    for (int w = 1; w <= 48; ++w) {
        for (int h = 1; h <= 48; ++h) {
            ExpectHalvesAsPainted(w, h, 1);
        }
    }
}

TEST(OvalRings, HalvesHaveQPaintersPixelsOnLargeAndNarrowPictures) {
    const QSize sizes[] = {{249, 201},  {704, 576}, {705, 577},   {480, 576}, {720, 480},
                           {1000, 100}, {100, 999}, {333, 17},    {17, 333},  {2, 700},
                           {701, 3},    {1024, 3},  {3000, 2000}, {4000, 301}};
    for (const QSize& size : sizes) {
        const int largest = std::max(size.width(), size.height());
        ExpectHalvesAsPainted(size.width(), size.height(), largest > 1000 ? 37 : 3);
    }
}

} // namespace
} // namespace pelm::testing
