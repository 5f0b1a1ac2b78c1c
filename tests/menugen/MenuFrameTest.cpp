// The frame compositor on solid-colour panels: the grab, the wipes, the outline,
// scrolling text, the delivery files and the layers of one frame.
#include "menugen/MenuFrame.h"
#include "menugen/FrameFiles.h"
#include "menugen/MenuGenState.h"
#include "platform/PictureFiles.h"
#include "production/StillMenu.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iterator>

namespace pelm::testing {
namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// A panel of PicWidth x PicHeight: `inner` inside the rectangle the grab takes
// ((2, 2) to (PicWidth - 4, PicHeight - 3)), `outer` around it.
QImage Panel(QRgb inner, QRgb outer = kBlue, int w = 174, int h = 126) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(outer);
    QPainter p(&img);
    p.fillRect(QRect(QPoint(2, 2), QPoint(w - 4, h - 3) - QPoint(1, 1)), QColor(inner));
    return img;
}

// True when `c` is within `tol` of `want` in every channel (for JPEG files).
bool Near(QRgb c, QRgb want, int tol = 24) {
    return std::abs(qRed(c) - qRed(want)) <= tol && std::abs(qGreen(c) - qGreen(want)) <= tol &&
           std::abs(qBlue(c) - qBlue(want)) <= tol;
}

class MenuFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.reset();
        pChapter& c = state.ChapterItems[0];
        c.Visible = true;
        c.MenuPage = 1;
        c.XPos = 100;
        c.YPos = 200;
        c.PicWidth = 174;
        c.PicHeight = 126;
        c.Style = "Normal";
        view.pageColour = Qt::black;
    }
    QString frame(int f) const { return dir.filePath("seq-" + PadFrameNo(f) + ".bmp"); }
    ComposedFrame compose(int item, int f, int n, std::vector<int> earlier, bool delivers,
                          QRgb inner = kRed) {
        MenuFrameCall call;
        call.outFile = frame(f);
        call.earlier = std::move(earlier);
        call.frameIndex = f;
        call.frameCount = n;
        call.itemIndex = item;
        call.delivers = delivers;
        return ComposeMenuFrame(state, view, Panel(inner), call, cache);
    }

    MenuGenState state;
    MenuFrameView view;
    PictureCache cache;
    QTemporaryDir dir;
};

TEST_F(MenuFrameTest, TheGrabTakesThePanelsInnerPictureStretched) {
    const ComposedFrame r = compose(0, 0, 1, {}, true);
    ASSERT_EQ(r.grab.size(), QSize(170, 122));
    for (int y = 0; y < r.grab.height(); ++y) {
        for (int x = 0; x < r.grab.width(); ++x) {
            ASSERT_EQ(r.grab.pixel(x, y), kRed) << x << "," << y;
        }
    }
    EXPECT_EQ(r.grabRect, QRect(100, 200, 170, 122));
    EXPECT_EQ(r.page.pixel(100, 200), kRed);
    EXPECT_EQ(r.page.pixel(269, 321), kRed);
    EXPECT_EQ(r.page.pixel(270, 321), qRgb(0, 0, 0));
    EXPECT_EQ(r.page.pixel(269, 322), qRgb(0, 0, 0));
}

TEST_F(MenuFrameTest, FadeFromTopAppearsAndLeavesOverTheWholeMovie) {
    const QSize grab(170, 122);
    const QRect place(100, 200, 170, 122);
    struct Case {
        int f;
        int rows; // 0: nothing drawn
    };
    // Step 122 div 5 = 24; phase 1 is 4 < f < 95.
    for (const Case& c : {Case{0, 24}, Case{4, 120}, Case{5, 122}, Case{94, 122}, Case{95, 96},
                          Case{98, 24}, Case{99, 0}}) {
        SCOPED_TRACE(c.f);
        const auto w = MenuWipe("Fade From Top", 4, true, 100, c.f, grab, place);
        if (c.rows == 0) {
            EXPECT_FALSE(w.has_value());
            continue;
        }
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(w->target, QRect(100, 200, 170, c.rows));
        EXPECT_EQ(w->source, QRect(0, 122 - c.rows, 170, c.rows));
    }
    // Without fade out the picture stays whole to the end.
    EXPECT_EQ(MenuWipe("Fade From Top", 4, false, 100, 99, grab, place)->target, place);
    // A negative count of appearing frames is taken as none.
    EXPECT_EQ(MenuWipe("Fade From Top", -1, false, 100, 0, grab, place)->target.height(), 122);
}

TEST_F(MenuFrameTest, SixStylesAtTheFirstFrame) {
    const QSize grab(170, 122);
    const QRect place(100, 200, 170, 122);
    struct Case {
        const char* style;
        QRect source, target;
    };
    // Frames 4: vertical step 24, horizontal step 34, flip step 12.
    const Case cases[] = {
        {"Normal", QRect(0, 0, 170, 122), place},
        {"Fade From Top", QRect(0, 98, 170, 24), QRect(100, 200, 170, 24)},
        {"Fade From Bottom", QRect(0, 0, 170, 24), QRect(100, 298, 170, 24)},
        {"Fade From Left", QRect(136, 0, 34, 122), QRect(100, 200, 34, 122)},
        {"Fade From Right", QRect(0, 0, 34, 122), QRect(236, 200, 34, 122)},
        {"Flip", QRect(0, 0, 170, 122), QRect(100, 249, 170, 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const auto w = MenuWipe(c.style, 4, true, 100, 0, grab, place);
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(w->source, c.source);
        EXPECT_EQ(w->target, c.target);
    }
    EXPECT_FALSE(MenuWipe("Spin", 4, true, 100, 50, grab, place).has_value());
}

TEST_F(MenuFrameTest, TheComposedWipeShowsTheBottomRowsAtTheTop) {
    state.ChapterItems[0].Style = "Fade From Top";
    state.ChapterItems[0].Frames = 4;
    const ComposedFrame r = compose(0, 0, 100, {}, true);
    EXPECT_EQ(r.page.pixel(150, 200), kRed);
    EXPECT_EQ(r.page.pixel(150, 223), kRed);
    EXPECT_EQ(r.page.pixel(150, 224), qRgb(0, 0, 0));
}

TEST_F(MenuFrameTest, TheOutlineFollowsThePicture) {
    pChapter& c = state.ChapterItems[0];
    c.Framed = true;
    c.FrameWidth = 3;
    c.FrameColor = 0x00FF00; // green as 0x00BBGGRR
    const ComposedFrame r = compose(0, 0, 1, {}, true);
    EXPECT_EQ(r.page.pixel(99, 250), kGreen);
    EXPECT_EQ(r.page.pixel(97, 250), kGreen);
    EXPECT_EQ(r.page.pixel(96, 250), qRgb(0, 0, 0));
    EXPECT_EQ(r.page.pixel(270, 250), kGreen);
    EXPECT_EQ(r.page.pixel(272, 250), kGreen);
    EXPECT_EQ(r.page.pixel(273, 250), qRgb(0, 0, 0));
    EXPECT_EQ(r.page.pixel(150, 197), kGreen);
    EXPECT_EQ(r.page.pixel(150, 324), kGreen);
    EXPECT_EQ(r.page.pixel(150, 325), qRgb(0, 0, 0));
    EXPECT_EQ(r.page.pixel(100, 200), kRed);
}

TEST_F(MenuFrameTest, ColourOptionsInvertFirstThenGrey) {
    state.ChapterItems[0].Inverted = true;
    state.ChapterItems[0].Grayscale = true;
    const ComposedFrame r = compose(0, 0, 1, {}, true, kRed);
    // Red inverted is (0, 255, 255): grey of (0 + 6 * 255 + 255) / 10 = 178.5 -> 178.
    EXPECT_EQ(r.grab.pixel(5, 5), qRgb(178, 178, 178));
}

TEST_F(MenuFrameTest, ScrollShiftWrapsIntoTheBox) {
    EXPECT_EQ(ScrollShift(3, 0, 100), 0);
    EXPECT_EQ(ScrollShift(3, 1, 100), 3);
    EXPECT_EQ(ScrollShift(3, 33, 100), 99);
    EXPECT_EQ(ScrollShift(3, 34, 100), 2);
    EXPECT_EQ(ScrollShift(50, 2, 100), 100);
    EXPECT_EQ(ScrollShift(50, 3, 100), 50);
    EXPECT_EQ(ScrollShift(3, 34, 0), 0); // no width: nothing moves (and nothing hangs)
    EXPECT_EQ(ScrollShift(3, 34, -5), 0);
    // Huge shifts wrap at once: (2 * 10^15 - 1) mod 7 + 1.
    EXPECT_EQ(ScrollShift(1000000, 2000000000, 7), int((2000000000000000LL - 1) % 7) + 1);
}

TEST_F(MenuFrameTest, AScrollingItemPaintsItsBoxAndMovesLeft) {
    pTexte& t = state.TextItems[0];
    state.TextCount = 1;
    t.Visible = true;
    t.MenuPage = 1;
    t.AllFrames = true;
    t.Scroll = true;
    t.PperF = 3;
    t.XPos = 10;
    t.YPos = 10;
    t.CWidth = 100;
    t.CHeight = 30;
    t.Lines = {"\u2588\u2588"}; // a solid block at the box's left edge
    t.Font = TMMFont(QStringLiteral("DejaVu Sans"), -20, 0xFFFFFF);
    view.pageColour = QColor(kBlue);
    const ComposedFrame at0 = compose(-1, 0, 100, {}, true);
    EXPECT_EQ(at0.page.pixel(11, 20), kWhite);
    const ComposedFrame at33 = compose(-1, 33, 100, {}, true);
    // Shifted by 99: the block's first columns now sit at the box's right end.
    EXPECT_EQ(at33.page.pixel(11, 20), kBlue);
    EXPECT_EQ(at33.page.pixel(10 + 100 - 99 + 1, 20), kWhite);
}

TEST_F(MenuFrameTest, DeliverySizes) {
    struct Case {
        TvSystem tv;
        DiscType disc;
        bool x, still;
        QList<DeliveryFile> files;
    };
    const QString f = "/w/seq/seq-0000012.bmp";
    const Case cases[] = {
        {TvSystem::Pal, DiscType::Svcd, false, true, {{"/w/seq/seq-0000012.jpg", {704, 576}}}},
        {TvSystem::Pal, DiscType::Svcd, true, true, {{"/w/seq/seq-0000012.jpg", {720, 576}}}},
        {TvSystem::Pal, DiscType::Svcd, false, false, {{"/w/seq/seq-0000012.jpg", {480, 576}}}},
        {TvSystem::Pal, DiscType::Svcd, true, false, {{"/w/seq/seq-0000012.jpg", {720, 576}}}},
        {TvSystem::Ntsc, DiscType::Svcd, false, true, {{"/w/seq/seq-0000012.jpg", {704, 480}}}},
        {TvSystem::Ntsc, DiscType::Svcd, false, false, {{"/w/seq/seq-0000012.jpg", {480, 480}}}},
        {TvSystem::Pal, DiscType::Vcd20, false, false, {{"/w/seq/seq-0000012.jpg", {352, 288}}}},
        {TvSystem::Ntsc, DiscType::Vcd20, false, false, {{"/w/seq/seq-0000012.jpg", {352, 240}}}},
        {TvSystem::Pal,
         DiscType::Vcd20,
         false,
         true,
         {{"/w/seq/hseq-0000012.jpg", {}}, {"/w/seq/lseq-0000012.jpg", {352, 288}}}},
        {TvSystem::Ntsc,
         DiscType::Vcd20,
         false,
         true,
         {{"/w/seq/hseq-0000012.jpg", {}}, {"/w/seq/lseq-0000012.jpg", {352, 240}}}},
    };
    for (const Case& c : cases) {
        StillMenuOptions o;
        o.tv = c.tv;
        o.disc = c.disc;
        o.xsvcd = c.x;
        EXPECT_EQ(DeliveryFiles(f, c.still, o), c.files);
    }
    // Written as such: a PAL SVCD motion frame with a bitmap copy.
    view.saveAlsoBmp = true;
    view.disc.disc = DiscType::Svcd;
    compose(0, 3, 10, {}, true);
    EXPECT_EQ(QImageReader(dir.filePath("seq-0000003.jpg")).size(), QSize(480, 576));
    EXPECT_EQ(QImageReader(dir.filePath("seq-0000003.bmp")).size(), QSize(704, 576));
    // A VCD still: the page to the H-name, the low picture to the L-name.
    view.disc.disc = DiscType::Vcd20;
    compose(0, 0, 1, {}, true);
    EXPECT_EQ(QImageReader(dir.filePath("hseq-0000000.jpg")).size(), QSize(704, 576));
    EXPECT_EQ(QImageReader(dir.filePath("lseq-0000000.jpg")).size(), QSize(352, 288));
}

TEST_F(MenuFrameTest, LowerLayersKeepTheirPictureAndTheLastDrawsThemBelowItself) {
    pChapter& second = state.ChapterItems[1];
    second = state.ChapterItems[0];
    second.XPos = 200; // overlaps the first item's right part
    second.YPos = 250;
    const ComposedFrame lower = compose(0, 0, 10, {}, false, kRed);
    EXPECT_TRUE(lower.page.isNull());
    EXPECT_EQ(QImageReader(LayerFile(frame(0), 0)).size(), QSize(170, 122));
    EXPECT_FALSE(QFile::exists(dir.filePath("seq-0000000.jpg")));
    const ComposedFrame r = compose(1, 0, 10, {0}, true, kGreen);
    EXPECT_EQ(r.page.pixel(120, 220), kRed);
    EXPECT_EQ(r.page.pixel(220, 270), kGreen);
    EXPECT_EQ(r.page.pixel(360, 360), kGreen);
    EXPECT_EQ(r.page.pixel(220, 240), kRed);
    EXPECT_FALSE(QFile::exists(LayerFile(frame(0), 0))) << "the layer file goes once used";
    EXPECT_EQ(QImageReader(dir.filePath("seq-0000000.jpg")).size(), QSize(352, 288));
    EXPECT_EQ(LayerFile("/w/seq/seq-0000012.bmp", 3), "/w/seq/seq-0000012-3.bmp");
}

// The page under the items is made once for the frames that share it: an
// item drawn in one frame never shows in the next, and a new background
// picture or page colour is drawn as soon as it is there.
TEST_F(MenuFrameTest, FramesShareTheirPageButNotWhatIsDrawnOnIt) {
    const QString bgFile = dir.filePath("back.bmp");
    QImage bg(704, 576, QImage::Format_RGB32);
    bg.fill(kBlue);
    ASSERT_TRUE(bg.save(bgFile));
    MenuFrameCall call;
    call.background = bgFile;
    call.frameCount = 10;
    call.delivers = true;
    struct Step {
        const char* what;
        int item;        // -1: a frame no item shows
        QRgb background; // a new background picture of this colour, or 0
        QColor colour;   // the page colour
        QRgb atItem;     // the page inside the item's place
        QRgb atCorner;   // the page at (1, 1)
    };
    const Step steps[] = {
        {"an item over the picture", 0, 0, Qt::black, kRed, kBlue},
        {"the next frame without it", -1, 0, Qt::black, kBlue, kBlue},
        {"a new, smaller picture", -1, kGreen, Qt::black, kGreen, qRgb(0, 0, 0)},
        {"another page colour", -1, 0, Qt::white, kGreen, kWhite},
        {"the item again", 0, 0, Qt::white, kRed, kWhite},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(s.what);
        if (s.background != 0) {
            QImage smaller(600, 500, QImage::Format_RGB32);
            smaller.fill(s.background);
            ASSERT_TRUE(smaller.save(bgFile));
        }
        view.pageColour = s.colour;
        call.outFile = frame(int(i));
        call.frameIndex = int(i);
        call.itemIndex = s.item;
        const ComposedFrame r =
            ComposeMenuFrame(state, view, s.item < 0 ? QImage() : Panel(kRed), call, cache);
        EXPECT_EQ(r.page.pixel(150, 250), s.atItem);
        EXPECT_EQ(r.page.pixel(1, 1), s.atCorner);
    }
}

// Every frame of a background sequence has its own picture, drawn in that
// frame only: a long menu does not keep them all in memory, while the page's
// one background picture is decoded once for all its frames.
TEST_F(MenuFrameTest, SequencePicturesAreNotKeptButThePagesBackgroundIs) {
    state.BackgroundFile = dir.filePath("back.bmp");
    QImage bg(704, 576, QImage::Format_RGB32);
    bg.fill(kBlue);
    ASSERT_TRUE(bg.save(state.BackgroundFile));
    MenuFrameCall call;
    call.frameCount = 10;
    call.delivers = true;
    for (int f = 0; f < 4; ++f) {
        QImage picture(704, 576, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 40 * f));
        call.background = dir.filePath(QStringLiteral("sequence-%1.bmp").arg(f));
        ASSERT_TRUE(picture.save(call.background));
        call.outFile = frame(f);
        call.frameIndex = f;
        EXPECT_EQ(ComposeMenuFrame(state, view, QImage(), call, cache).page.pixel(5, 5),
                  qRgb(0, 0, 40 * f));
    }
    EXPECT_EQ(cache.size(), 0);
    call.background = state.BackgroundFile;
    for (int f = 4; f < 6; ++f) {
        call.outFile = frame(f);
        call.frameIndex = f;
        EXPECT_EQ(ComposeMenuFrame(state, view, QImage(), call, cache).page.pixel(5, 5), kBlue);
    }
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(cache.decodes(), 1);
}

TEST_F(MenuFrameTest, AFrameWithoutItemIsBackgroundAndHeading) {
    QImage bg(704, 576, QImage::Format_RGB32);
    bg.fill(kBlue);
    const QString bgFile = dir.filePath("back.bmp");
    ASSERT_TRUE(bg.save(bgFile));
    MenuFrameCall call;
    call.outFile = frame(7);
    call.background = bgFile;
    call.frameIndex = 7;
    call.frameCount = 10;
    call.delivers = true;
    const ComposedFrame r = ComposeMenuFrame(state, view, QImage(), call, cache);
    EXPECT_TRUE(r.grab.isNull());
    EXPECT_EQ(r.page.pixel(150, 250), kBlue);
    const QImage written = LoadToBitmap(dir.filePath("seq-0000007.jpg"));
    EXPECT_EQ(written.size(), QSize(352, 288));
    EXPECT_TRUE(Near(written.pixel(100, 100), kBlue));
    // A missing background picture leaves the page colour, and nothing is
    // written beside it.
    call.background = dir.filePath("gone.bmp");
    EXPECT_EQ(ComposeMenuFrame(state, view, QImage(), call, cache).page.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_FALSE(QFile::exists(dir.filePath("gone.jpg")));
}

} // namespace
} // namespace pelm::testing
