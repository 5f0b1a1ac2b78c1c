// Pixels and values of the graphic progress bar.
#include "frame/ALProgressBar.h"
#include "frame/ALProgressBarWidget.h"
#include "platform/HandlerGuard.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

const QColor kBar{0, 0, 128};
const QColor kBack{10, 20, 30};

// A solid bar without text, so every pixel is either bar, background or border.
void solid(ProgressBarPainter& p, int w, int h, bool border) {
    // Text is drawn over the bar and would add colours that the pixel checks do not expect.
    p.SetShowPosText(false);
    p.SetBarColorStyle(cs1Color);
    p.SetBarColor1(kBar);
    p.SetBackgroundColor(kBack);
    p.SetShowBorder(border);
    p.SetSize(w, h);
}

QColor px(const ProgressBarPainter& p, int x, int y) {
    return p.Image().pixelColor(x, y);
}

} // namespace

TEST(ALProgressBar, DefaultsAndHalfFilledWithBorder) {
    ProgressBarPainter p;
    EXPECT_EQ(p.Width(), 200);
    EXPECT_EQ(p.Height(), 20);
    EXPECT_EQ(p.Min(), 0);
    EXPECT_EQ(p.Max(), 100);
    EXPECT_EQ(p.BarColorStyle(), cs3Colors);
    EXPECT_EQ(p.BarColor1(), QColor(0, 128, 0));

    // The border takes one pixel on each side, so 102 columns leave 100 inside, and position 50 of
    // 0..100 fills columns 1 to 50.
    solid(p, 102, 10, true);
    p.SetPosition(50);
    EXPECT_EQ(p.InnerLength(), 100);
    EXPECT_EQ(p.FilledLength(), 50);
    for (int x = 1; x <= 100; ++x)
        EXPECT_EQ(px(p, x, 5), x <= 50 ? kBar : kBack) << "column " << x;
    // Sunken frame: top and left in the first colour, bottom and right in the second.
    EXPECT_EQ(px(p, 0, 0), clBtnShadow);
    // The top and left lines own the corners they share with the other two, so the highlight
    // starts at column 1 below and at row 1 on the right.
    EXPECT_EQ(px(p, 101, 0), clBtnShadow);
    EXPECT_EQ(px(p, 0, 9), clBtnShadow);
    EXPECT_EQ(px(p, 1, 9), clBtnHighlight);
    EXPECT_EQ(px(p, 101, 9), clBtnHighlight);
    EXPECT_EQ(px(p, 101, 1), clBtnHighlight);
}

TEST(ALProgressBar, DirectionsCoverTheUnreachedSide) {
    struct Case {
        TProgressDirection dir;
        QPoint reached, unreached;
    };
    // At half position the fill ends in the middle, so points at 10 and 90 along the bar's
    // direction lie well clear of the edge on either side.
    const Case cases[] = {
        {pdLeftToRight, {10, 50}, {90, 50}},
        {pdRightToLeft, {90, 50}, {10, 50}},
        {pdBottomToTop, {50, 90}, {50, 10}},
        {pdTopToBottom, {50, 10}, {50, 90}},
    };
    for (const Case& c : cases) {
        ProgressBarPainter p;
        solid(p, 100, 100, false);
        p.SetDirection(c.dir);
        p.SetPosition(50);
        EXPECT_EQ(p.Image().pixelColor(c.reached), kBar) << c.dir;
        EXPECT_EQ(p.Image().pixelColor(c.unreached), kBack) << c.dir;
    }
}

TEST(ALProgressBar, PositionSetterIgnoresOutOfRangeAndEqualValues) {
    ProgressBarPainter p;
    solid(p, 50, 10, false);
    p.SetPosition(40);
    // The count is taken after the setup, so only repaints caused by the calls below make a
    // difference.
    int paints = p.PaintCount();
    // 101 is above Max, -1 is below Min and 40 is the current value; each must leave both the
    // position and the picture alone.
    for (int v : {101, -1, 40}) {
        p.SetPosition(v);
        EXPECT_EQ(p.Position(), 40);
        EXPECT_EQ(p.PaintCount(), paints) << v;
    }
    p.SetPosition(100);
    EXPECT_EQ(p.PaintCount(), paints + 1);
    EXPECT_EQ(p.FilledLength(), p.InnerLength());
    p.SetPosition(0);
    EXPECT_EQ(p.FilledLength(), 0);
    EXPECT_EQ(px(p, 0, 5), kBack);
}

TEST(ALProgressBar, DegenerateRangesAreClampedAndNeverDivideByZero) {
    struct Case {
        int min, max, position; // position is set first within 0..100
        int filled;
        QString text;
    };
    const Case cases[] = {
        {0, 0, 50, 0, "0%"},      // Max 0: nothing filled, percentage 0
        {50, 50, 50, 0, "100%"},  // Min = Max
        {0, 20, 50, 100, "250%"}, // Max moved below Position: drawn full
        {80, 100, 50, 0, "50%"},  // Min moved above Position: drawn empty
        {0, 200, 50, 25, "25%"},  // percentage of Max
    };
    for (const Case& c : cases) {
        ProgressBarPainter p;
        solid(p, 100, 10, false);
        p.SetPercentage(true);
        p.SetPosTextSuffix("%");
        // The position has to come before the limits: with Max already at 20, the setter would
        // ignore 50.
        p.SetPosition(c.position);
        p.SetMin(c.min);
        p.SetMax(c.max);
        EXPECT_EQ(p.FilledLength(), c.filled) << c.min << ".." << c.max;
        // The percentage is taken of Max alone and leaves Min out: position 50 in 80..100 reads
        // 50% although the bar is empty, and 50 with Max 20 reads 250% although the fill stops at
        // the full length.
        EXPECT_EQ(p.PosText(), c.text) << c.min << ".." << c.max;
    }
    // Bars one or two pixels long make single-step gradients.
    for (TBarColorStyle style : {cs2Colors, cs3Colors})
        for (int w : {0, 1, 2}) {
            ProgressBarPainter p;
            p.SetBarColorStyle(style);
            p.SetShowBorder(false);
            EXPECT_NO_THROW(p.SetSize(w, 3));
            // Upright, the bar runs along its height of 3, an odd length that two gradient halves
            // cannot share equally.
            EXPECT_NO_THROW(p.SetDirection(pdBottomToTop));
        }
}

TEST(ALProgressBar, ThreeColourGradientRunsFromTheStartEdge) {
    const QColor c1(0, 0, 128), c2(0, 255, 255), c3(128, 0, 0);
    ProgressBarPainter p;
    p.SetShowPosText(false);
    p.SetShowBorder(false);
    p.SetBarColor1(c1);
    p.SetBarColor2(c2);
    p.SetBarColor3(c3);
    p.SetSize(100, 4);
    // At Max no background covers the bar, so both ends of the gradient can be read.
    p.SetPosition(100);
    EXPECT_EQ(px(p, 0, 0), c1);
    // The 100 columns split into two runs of 50, and each includes both of its end colours, so the
    // middle colour appears twice, in columns 49 and 50.
    EXPECT_EQ(px(p, 49, 3), c2);
    EXPECT_EQ(px(p, 50, 0), c2);
    EXPECT_EQ(px(p, 99, 0), c3);
    // Column 24 is step 25 of 50 from c1 to c2.
    EXPECT_EQ(px(p, 24, 0), QColor(0, 125, 190)); // 24 x 255 / 49 and 128 + 24 x 127 / 49, rounded

    p.SetDirection(pdRightToLeft);
    EXPECT_EQ(px(p, 99, 0), c1);
    EXPECT_EQ(px(p, 50, 0), c2);
    EXPECT_EQ(px(p, 0, 0), c3);

    // The direction is still right to left. With two colours the gradient spans the whole length,
    // so the second colour is now at column 0 and the third is unused.
    p.SetBarColorStyle(cs2Colors);
    EXPECT_EQ(px(p, 99, 0), c1);
    EXPECT_EQ(px(p, 0, 0), c2);
}

TEST(ALProgressBar, BlendRejectsIndicesOutsideItsRange) {
    // The number of steps comes before the index, which counts from 1. Step 2 of 3 is halfway: 255
    // x 1 / 2 = 127.5, rounded to 128.
    EXPECT_EQ(BlendColor(Qt::black, Qt::white, 3, 2), QColor(128, 128, 128));
    try {
        // Index 8 is one past the 7 steps, and the message names that number of steps as its upper
        // limit.
        BlendColor(Qt::black, Qt::white, 7, 8);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "ColorIndex can't be less than 1 or greater than 7");
    }
}

TEST(ALProgressBar, BitmapIsTiledFromTheTopLeftCorner) {
    // Each tile pixel gets its own colour, so a tile drawn with an offset cannot match by chance.
    QImage tile(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            tile.setPixelColor(x, y, QColor(x * 16, y * 16, 7));
    ProgressBarPainter p;
    p.SetShowPosText(false);
    p.SetShowBorder(false);
    // Neither side is a multiple of 16, so the last tiles are cut: 100 is six tiles and 4 columns,
    // and the pixel at (99, 19) is tile pixel (3, 3).
    p.SetSize(100, 20);
    p.SetBarBitmap(tile);
    p.SetPosition(100);
    for (QPoint at : {QPoint(0, 0), QPoint(17, 3), QPoint(99, 19), QPoint(96, 16), QPoint(50, 10)})
        EXPECT_EQ(p.Image().pixelColor(at), tile.pixelColor(at.x() % 16, at.y() % 16)) << at.x();
    // A position change reuses the tiling and only covers the rest.
    p.SetPosition(50);
    // Column 49 is the last one filled, and 49 % 16 = 1 picks the tile's second column.
    EXPECT_EQ(px(p, 49, 0), tile.pixelColor(1, 0));
    EXPECT_EQ(px(p, 50, 0), p.BackgroundColor());
}

TEST(ALProgressBar, WidgetShowsCentredTextInItsFontColour) {
    TALProgressBar bar;
    bar.resize(120, 24);
    bar.show(); // a hidden widget gets its resize event when shown
    ProgressBarPainter& p = bar.Painter();
    p.SetShowBorder(false);
    // Bar and background share one colour, so any pixel that differs from it belongs to the text.
    p.SetBarColorStyle(cs1Color);
    p.SetBarColor1(kBack);
    p.SetBackgroundColor(kBack);
    bar.SetFontColor(Qt::white);
    bar.SetPercentage(true);
    bar.SetPosTextPrefix("done ");
    bar.SetPosTextSuffix("%");
    bar.SetPosition(100);
    // The expected text box is worked out from a width of 120, so the test stops here if the
    // resize has not reached the painter.
    ASSERT_EQ(p.Width(), 120);
    ASSERT_EQ(p.PosText(), "done 100%");

    QFontMetrics fm(bar.font());
    QRect box(60 - fm.horizontalAdvance("done 100%") / 2, 12 - fm.height() / 2,
              fm.horizontalAdvance("done 100%"), fm.height());
    // One pixel more on each side allows for the halved sizes being rounded and for glyph edges.
    box.adjust(-1, -1, 1, 1);
    int inside = 0, outside = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x)
            if (px(p, x, y) != kBack)
                (box.contains(x, y) ? inside : outside)++;
    // The number of text pixels depends on the font, so a low bound only proves that something was
    // drawn.
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
    // Grabbing renders the widget itself, which shows that the painter's picture reaches the
    // screen output; the corner pixel is clear of the text.
    EXPECT_EQ(bar.grab().toImage().convertToFormat(QImage::Format_RGB32).pixelColor(2, 2), kBack);
}
