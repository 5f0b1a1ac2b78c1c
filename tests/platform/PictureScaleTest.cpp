// Shrinking pictures on the calling thread gives Qt's smooth scaling pixel for
// pixel: the frames of a menu and the thumbnails grabbed from a movie must not
// change by a bit.
#include "platform/PictureScale.h"

#include <QColorSpace>
#include <gtest/gtest.h>
#include <random>

using namespace pelm;

namespace {

QImage Noise(int w, int h, QImage::Format format, std::mt19937& random) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The alpha byte of a 32-bit RGB picture is not always 0xff.
            row[x] = quint32(random());
        }
    }
    return format == QImage::Format_RGB32 ? image : image.convertToFormat(format);
}

void ExpectAsQt(const QImage& source, const QSize& size) {
    SCOPED_TRACE(testing::Message()
                 << source.width() << "x" << source.height() << " -> " << size.width() << "x"
                 << size.height() << " format " << int(source.format()));
    const QImage qt = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Every path this processor runs, forced (the plain one is Qt's own).
    for (const SimdPath path : SimdPathsThatRun()) {
        SCOPED_TRACE(SimdPathName(path));
        const QImage ours = SmoothScaledWith(path, source, size);
        ASSERT_EQ(ours.size(), qt.size());
        ASSERT_EQ(ours.format(), qt.format());
        for (int y = 0; y < qt.height(); ++y) {
            for (int x = 0; x < qt.width(); ++x) {
                if (ours.pixel(x, y) != qt.pixel(x, y)) {
                    FAIL() << "pixel " << x << "," << y << ": " << std::hex << ours.pixel(x, y)
                           << " instead of " << qt.pixel(x, y);
                }
            }
        }
    }
}

} // namespace

TEST(PictureScale, ShrinkingGivesQtsSmoothScalingPixelForPixel) {
    std::mt19937 random(20261213);
    struct Case {
        int sw, sh, dw, dh;
    };
    const Case cases[] = {
        // A page made into a VCD frame (PAL, NTSC), an SVCD page halved, a
        // movie frame into a thumbnail, odd halves, the smallest pictures.
        {704, 576, 352, 288},
        {704, 480, 352, 240},
        {480, 576, 240, 288},
        {352, 288, 169, 121},
        {352, 240, 170, 122},
        {14, 6, 7, 3},
        {10, 2, 5, 1},
        {2, 2, 1, 1},
        {7, 5, 3, 2},
        {3, 3, 2, 2},
        {9, 4, 8, 3},
        {1000, 3, 999, 2},
        // Large reductions (many taps a pixel) and one way only.
        {3000, 40, 7, 3},
        {40, 3000, 3, 7},
        {640, 480, 1, 1},
        {701, 577, 350, 288},
    };
    for (const Case& c : cases) {
        ExpectAsQt(Noise(c.sw, c.sh, QImage::Format_RGB32, random), QSize(c.dw, c.dh));
    }
    for (int i = 0; i < 60; ++i) {
        const int sw = 2 + int(random() % 500);
        const int sh = 2 + int(random() % 500);
        ExpectAsQt(Noise(sw, sh, QImage::Format_RGB32, random),
                   QSize(1 + int(random() % (sw - 1)), 1 + int(random() % (sh - 1))));
    }
}

TEST(PictureScale, WhatItDoesNotShrinkItselfIsQtsScaling) {
    std::mt19937 random(7);
    // Larger one way or both, the same size, other formats.
    ExpectAsQt(Noise(100, 80, QImage::Format_RGB32, random), QSize(200, 40));
    ExpectAsQt(Noise(100, 80, QImage::Format_RGB32, random), QSize(50, 160));
    ExpectAsQt(Noise(100, 80, QImage::Format_RGB32, random), QSize(100, 80));
    ExpectAsQt(Noise(100, 80, QImage::Format_RGB32, random), QSize(100, 40));
    ExpectAsQt(Noise(100, 80, QImage::Format_ARGB32, random), QSize(50, 40));
    ExpectAsQt(Noise(100, 80, QImage::Format_RGB888, random), QSize(50, 40));
    // So much lower that the rows one target row takes would fill memory.
    ExpectAsQt(Noise(2000, 2000, QImage::Format_RGB32, random), QSize(1000, 2));
    EXPECT_TRUE(SmoothScaled(QImage(), QSize(10, 10)).isNull());
    EXPECT_TRUE(SmoothScaled(Noise(10, 10, QImage::Format_RGB32, random), QSize(0, 5)).isNull());
}

TEST(PictureScale, KeepsWhatQtKeepsBesidesThePixels) {
    std::mt19937 random(3);
    QImage source = Noise(64, 48, QImage::Format_RGB32, random);
    source.setDotsPerMeterX(5000);
    source.setDotsPerMeterY(4000);
    source.setDevicePixelRatio(2.0);
    source.setText("Title", "menu");
    source.setColorSpace(QColorSpace::SRgb);
    const QImage qt = source.scaled(QSize(32, 24), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage ours = SmoothScaled(source, QSize(32, 24));
    EXPECT_EQ(ours.dotsPerMeterX(), qt.dotsPerMeterX());
    EXPECT_EQ(ours.dotsPerMeterY(), qt.dotsPerMeterY());
    EXPECT_EQ(ours.devicePixelRatio(), qt.devicePixelRatio());
    EXPECT_EQ(ours.text("Title"), qt.text("Title"));
    EXPECT_EQ(ours.colorSpace(), qt.colorSpace());
    EXPECT_EQ(ours, qt);
}
