/*
 * Runs the grey and invert effects on tiny pictures, mostly of one colour so that a single pixel
 * speaks for the whole result, and checks the fixed-width text made from frame numbers.
 * GrayscaleBitmap changes the picture it is given and returns a reference to it, while
 * InvertBitmap builds a new one, so the checks look at the source as well as at the result.
 */
#include "menugen/ColourEffects.h"
#include "menugen/FrameFiles.h"
#include "platform/HandlerGuard.h"

#include <QImage>
#include <gtest/gtest.h>

namespace pelm::testing {
namespace {

QImage Solid(QRgb c, int w = 3, int h = 2) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

TEST(ColourEffects, GreyRoundsTheWeightedSumWithHalvesToEven) {
    struct Case {
        QRgb in;
        int grey;
    };
    // 76.5 -> 76, 25.5 -> 26, 0.5 -> 0, 1.5 -> 2: the half goes to the even side.
    const Case cases[] = {{qRgb(255, 0, 0), 76},  {qRgb(0, 0, 255), 26},      {qRgb(1, 0, 2), 0},
                          {qRgb(0, 0, 15), 2},    {qRgb(255, 255, 255), 255}, {qRgb(0, 0, 0), 0},
                          {qRgb(90, 90, 90), 90}, {qRgb(0, 255, 0), 153}};
    // The expected greys are (3 * red + 6 * green + blue) / 10: pure green gives 1530 / 10 = 153,
    // and equal channels keep their value because the weights add up to 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.in);
        QImage img = Solid(c.in);
        QImage& same = GrayscaleBitmap(img);
        EXPECT_EQ(&same, &img);
        EXPECT_EQ(img.pixel(2, 1), qRgb(c.grey, c.grey, c.grey));
    }
}

TEST(ColourEffects, InvertMakesANewPictureAndLeavesTheSource) {
    const QImage red = Solid(qRgb(255, 0, 0));
    const QImage inv = InvertBitmap(red);
    EXPECT_EQ(inv.size(), red.size());
    EXPECT_EQ(inv.pixel(0, 0), qRgb(0, 255, 255));
    EXPECT_EQ(red.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(InvertBitmap(inv).pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(InvertBitmap(Solid(qRgb(255, 255, 255))).pixel(0, 0), qRgb(0, 0, 0));
}

TEST(ColourEffects, OtherPixelFormatsAreTakenAsRgb) {
    QImage img(2, 2, QImage::Format_RGB888);
    img.fill(QColor(10, 20, 30));
    img.setPixel(1, 1, qRgb(255, 0, 0));
    const QImage inv = InvertBitmap(img);
    EXPECT_EQ(inv.pixel(0, 0), qRgb(245, 235, 225));
    // Has to follow the inversion, since it overwrites the colours that inv is made from.
    GrayscaleBitmap(img);
    EXPECT_EQ(img.pixel(1, 1), qRgb(76, 76, 76));
    EXPECT_EQ(img.pixel(0, 0), qRgb(18, 18, 18)); // (30 + 120 + 30) / 10
}

TEST(FrameNumbers, SevenDigitsWithLeadingZeros) {
    EXPECT_EQ(PadFrameNo(0), "0000000");
    EXPECT_EQ(PadFrameNo(123), "0000123");
    EXPECT_EQ(PadFrameNo(9999999), "9999999");
    EXPECT_THROW(PadFrameNo(-1), EConvertError);
    EXPECT_THROW(PadFrameNo(10000000), EConvertError);
}

} // namespace
} // namespace pelm::testing
