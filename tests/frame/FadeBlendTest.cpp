/*
 * Pins the two halves of a fade: FadeWeight turns a step and a step count into a weight from 0 to
 * 32, and BlendImages mixes two images by such a weight. The weights are compared with literal
 * values, while the blend is compared byte by byte with the scalar formula worked out again in the
 * test.
 */
#include "frame/FadeBlend.h"

#include <QList>
#include <gtest/gtest.h>

using namespace pelm;

TEST(FadeBlend, WeightsOfTheSteps) {
    QList<int> w32, w80;
    for (int k = 0; k <= 32; ++k)
        w32 << FadeWeight(k, 32);
    for (int k = 0; k <= 80; ++k)
        w80 << FadeWeight(k, 80);
    for (int k = 0; k <= 32; ++k)
        EXPECT_EQ(w32[k], k);
    // With 80 steps the weight is k * 32 / 80 rounded down: k = 2 gives 0.8 and so 0, k = 5 gives
    // exactly 2.
    EXPECT_EQ(w80.mid(0, 6), QList<int>({0, 0, 0, 1, 1, 2}));
    EXPECT_EQ(w80.last(), 32);
    EXPECT_EQ(FadeWeight(255, 255), 32);
    EXPECT_EQ(FadeWeight(1, 255), 0);
}

TEST(FadeBlend, BlendsEveryByteLikeTheScalarFormula) {
    // 7 pixels of 3 bytes: rows padded to 24 bytes, so the tail is handled too
    QImage from(7, 3, QImage::Format_RGB888), to(7, 3, QImage::Format_RGB888);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            from.setPixel(x, y, qRgb(255 - x * 30, y * 80, 255));
            to.setPixel(x, y, qRgb(x * 35, 255 - y * 70, 0));
        }
    for (int a : {1, 7, 16, 31, 32}) {
        QImage out(7, 3, QImage::Format_RGB888);
        out.fill(Qt::black);
        BlendImages(from, to, out, a);
        for (qsizetype i = 0; i < out.sizeInBytes(); ++i)
            ASSERT_EQ(out.constBits()[i],
                      (from.constBits()[i] * (32 - a) + to.constBits()[i] * a) / 32)
                << "a=" << a << " byte " << i;
    }
    // weight 0 leaves the output untouched; 32 is the target exactly
    QImage out(7, 3, QImage::Format_RGB888);
    out.fill(Qt::red);
    const QImage before = out.copy();
    BlendImages(from, to, out, 0);
    EXPECT_EQ(out, before);
    BlendImages(from, to, out, 32);
    EXPECT_EQ(out, to);
}
