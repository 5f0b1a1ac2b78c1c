// The print rectangle, the work file and the page drawing of a cover print.
#include "cover/CoverPrint.h"
#include "platform/HandlerGuard.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

// Both sizes are far edges measured from zero, so the rectangle loses the 300 offset: height 3060
// and width 3810 give 3810 - 300 = 3510 across and 3060 - 300 = 2760 down.
TEST(CoverPrint, RectangleRunsFromThreeHundredToThePrintSize) {
    struct Case {
        const char* height;
        const char* width;
        QRect rect;
    };
    // The texts follow the argument order, height before width, while QRect takes width first. The
    // last case shows that a leading blank and hexadecimal are accepted: $C26 is 3110.
    const Case cases[] = {
        {"3110", "3110", QRect(300, 300, 2810, 2810)},
        {"3060", "3810", QRect(300, 300, 3510, 2760)},
        {"3110", "2000", QRect(300, 300, 1700, 2810)},
        {" 3110", "$C26", QRect(300, 300, 2810, 2810)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(CoverPrintRect(QString::fromLatin1(c.height), QString::fromLatin1(c.width)),
                  c.rect);
    }
    // (height, width, the text the message names): the height is read first.
    const char* const bad[][3] = {{"abc", "3110", "abc"}, {"3110", "", ""}, {"1.5", "x", "1.5"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c[0]);
        try {
            CoverPrintRect(QString::fromLatin1(c[0]), QString::fromLatin1(c[1]));
            // A missing exception is recorded without leaving the loop, so the remaining texts are
            // still tried.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("'%1' is not a valid integer value").arg(QLatin1String(c[2])));
        }
    }
}

TEST(CoverPrint, WorkFileIsABitmapReadBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage cover(625, 585, QImage::Format_RGB32);
    cover.fill(qRgb(10, 200, 30));
    // One white pixel in the last corner makes a flipped, shifted or cropped picture compare
    // unequal.
    cover.setPixel(624, 584, qRgb(255, 255, 255));
    const QString work = dir.filePath(QStringLiteral("pelm.tmp"));
    const QImage back = PassThroughWorkFile(cover, work);
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), cover);
    QFile file(work);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The name ends in .tmp, so the bitmap format cannot have come from the suffix; these two
    // bytes open every BMP file.
    EXPECT_EQ(file.read(2), QByteArray("BM"));

    // The directory does not exist, so the work file cannot be created and the call must throw.
    EXPECT_THROW(PassThroughWorkFile(cover, dir.filePath(QStringLiteral("no/such/pelm.tmp"))),
                 EInOutError);
}

TEST(CoverPrint, PageHasTheCoverStretchedIntoTheFrame) {
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QImage cover(2, 2, QImage::Format_RGB32);
    cover.fill(qRgb(0, 0, 255));
    cover.setPixel(1, 1, qRgb(255, 0, 0));
    {
        // The inner block ends the painter before the page's pixels are read.
        QPainter painter(&page);
        // QRect includes both corner points, so the frame is 200 by 200 pixels and each cover
        // pixel fills a block of 100 by 100.
        DrawCoverPage(painter, QRect(QPoint(100, 50), QPoint(299, 249)), cover);
    }
    EXPECT_EQ(page.pixel(99, 60), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(300, 60), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(150, 49), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(150, 250), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(100, 50), qRgb(0, 0, 255));
    // The last pixel of the first block and the first of the last block are pure colours, so the
    // stretch must not blend neighbours.
    EXPECT_EQ(page.pixel(199, 149), qRgb(0, 0, 255));
    EXPECT_EQ(page.pixel(200, 150), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(299, 249), qRgb(255, 0, 0));
}
