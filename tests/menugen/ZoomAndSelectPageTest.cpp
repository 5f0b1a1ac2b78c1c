// The select page and the zoom chapter frames on solid-colour panels: where
// the thumbnail goes and how big, the text items of a still page, the base,
// and the steps, sizes and files of a zoom movie.
#include "SolidPanel.h"
#include "TestFiles.h"
#include "menugen/FrameFiles.h"
#include "menugen/MenuItemModel.h"
#include "menugen/MoviePanel.h"
#include "menugen/SelectPage.h"
#include "menugen/ZoomFrames.h"
#include "platform/HandlerGuard.h"
#include "platform/MediaPlayer.h"
#include "project/Chapters.h"
#include "project/ProjectModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using pelm::testing::SolidPanel;

namespace {

// Renders menu pages and zoom frames from flat panels and checks single pixels of the images that
// come out. OneItem makes the state, Look the page and Panel the grabbed picture, and Load reads a
// result back. Blue page, red video and green base differ, so one pixel tells which layer is on
// top. The plan tests check the numbers of PlanZoom without drawing, while the ZoomMovie fixture
// runs MakeZoom on a SolidPanel and reads from it how it was driven. Frame files count from 0, but
// an item's FromFrame and ToFrame count zoom steps from 1.
const QColor kPage(0, 0, 255);
const QColor kVideo(255, 0, 0);

// Item 0: 174 x 126 at (x, y) on page 1.
MenuGenState OneItem(int x, int y, int w = 174, int h = 126) {
    // The range of frame 1 alone plays no part while AllFrames is true. A test that clears
    // AllFrames and leaves the range gets an item that belongs to step 0 of a zoom and to no later
    // step.
    MenuGenState s;
    pChapter& c = s.ChapterItems[0];
    c.Visible = true;
    c.MenuPage = 1;
    c.XPos = x;
    c.YPos = y;
    c.PicWidth = w;
    c.PicHeight = h;
    c.FromFrame = 1;
    c.ToFrame = 1;
    c.AllFrames = true;
    return s;
}

MenuPageLook Look(int height = 576) {
    MenuPageLook look;
    look.background = kPage;
    look.size = QSize(704, height);
    return look;
}

// The panel of a thumbnail: face colour, the video at (2, 2) sized
// PicWidth - 5 by PicHeight - 5.
QImage Panel(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    // For 174 x 126 the video covers columns 2 to 170 and rows 2 to 122, which is 169 x 121. Two
    // border pixels are left at the top and left and three at the bottom and right, so a grab that
    // is off by one at the top left brings in grey.
    for (int y = 2; y < 2 + h - 5; ++y) {
        for (int x = 2; x < 2 + w - 5; ++x) {
            image.setPixelColor(x, y, kVideo);
        }
    }
    return image;
}

QImage Load(const QString& file) {
    // One pixel format for every image lets two frames be compared as a whole. A file that cannot
    // be read gives a null image, whose pixels are invalid colours, so a colour check on it fails
    // instead of crashing.
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

} // namespace

// ---- select page --------------------------------------------------------

TEST(SelectPage, AThumbnailOf174By126IsGrabbedAs169By121AndItsNameStandsUnderIt) {
    QTemporaryDir dir;
    MenuGenState s = OneItem(100, 100);
    s.ChapterItems[0].Name = "Chapter";
    s.ChapterItems[0].Font = TMMFont("MS Sans Serif", -13, 0xFFFFFF);
    const QString out = dir.filePath("seq-0000000.bmp");
    const PagePreview preview = RenderSelectMenuPage(s, Look(), Panel(174, 126), out, QString(), 0);
    const QImage page = Load(out);
    ASSERT_EQ(page.size(), QSize(704, 576));
    EXPECT_EQ(preview.picture.size(), QSize(169, 121));
    // The picture takes columns 100 to 268 (100 + 169 - 1) and rows 100 to 220 (100 + 121 - 1).
    // Column 269 and row 221 are the first outside, so a picture drawn at the full 174 x 126 would
    // fail here.
    EXPECT_EQ(page.pixelColor(100, 100), kVideo);
    EXPECT_EQ(page.pixelColor(268, 220), kVideo);
    EXPECT_EQ(page.pixelColor(269, 150), kPage);
    EXPECT_EQ(page.pixelColor(150, 221), kPage);
    EXPECT_EQ(page.pixelColor(99, 99), kPage);
    // Row 225 is the last of the item's 126 rows (100 + 126 - 1), so rows 221 to 224 stay free
    // between the picture and the name.
    EXPECT_EQ(preview.nameAt.y(), 225);
    // The name's ink lies inside its cell from row 225.
    const int cell = QFontMetrics(s.ChapterItems[0].Font.qfont()).height();
    bool inkAbove = false;
    bool inkInside = false;
    // The scan starts right under the picture, so ink in the gap is found as well. Pure white
    // alone counts: the softened edges of letters are mixed with the blue page and are passed
    // over.
    for (int y = 221; y < 225 + cell + 2; ++y) {
        for (int x = 100; x < 269; ++x) {
            if (page.pixelColor(x, y) == QColor(Qt::white)) {
                (y < 225 ? inkAbove : inkInside) = true;
            }
        }
    }
    EXPECT_FALSE(inkAbove);
    EXPECT_TRUE(inkInside);
}

TEST(SelectPage, LaterItemsAddToThePageAndTheBaseIsCentredAtItsOwnSize) {
    QTemporaryDir dir;
    MenuGenState s = OneItem(100, 100);
    // The copy keeps the page, size and flags of item 0. Column 400 is clear of the first
    // thumbnail, which ends at column 268.
    s.ChapterItems[1] = s.ChapterItems[0];
    s.ChapterItems[1].XPos = 400;
    QImage back(600, 500, QImage::Format_RGB32);
    back.fill(Qt::green);
    const QString backFile = dir.filePath("back.bmp");
    ASSERT_TRUE(back.save(backFile, "BMP"));
    const QString out = dir.filePath("page.bmp");
    RenderSelectMenuPage(s, Look(), Panel(174, 126), out, backFile, 0);
    // The page just written is background and target at once, so its pixels must be read before
    // the file is replaced. At 704 x 576 it fills the page, is centred at offset 0 and lands
    // exactly on itself.
    RenderSelectMenuPage(s, Look(), Panel(174, 126), out, out, 1);
    const QImage page = Load(out);
    EXPECT_EQ(page.pixelColor(150, 150), kVideo); // the first item stays
    EXPECT_EQ(page.pixelColor(450, 150), kVideo);
    // The 600 x 500 base covers columns 52 to 651 and rows 38 to 537. Blue one column to the left
    // and one row above shows that it is neither stretched nor shifted.
    EXPECT_EQ(page.pixelColor(52, 38), QColor(Qt::green)); // (704-600)/2, (576-500)/2
    EXPECT_EQ(page.pixelColor(51, 38), kPage);
    EXPECT_EQ(page.pixelColor(52, 37), kPage);
    EXPECT_EQ(page.pixelColor(50, 100), kPage);
}

TEST(SelectPage, AMissingBackgroundGivesAPlainPageAndIsNeverWritten) {
    QTemporaryDir dir;
    const MenuGenState s = OneItem(100, 100);
    const QString missing = dir.filePath("mine.jpg");
    const QString out = dir.filePath("page.bmp");
    RenderSelectMenuPage(s, Look(), Panel(174, 126), out, missing, 0);
    // A page saved back to its background could land under the given name or under the same name
    // with .bmp, so both must be absent.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("mine.bmp")));
    EXPECT_EQ(Load(out).pixelColor(10, 10), kPage);
}

TEST(SelectPage, TextItemsAreDrawnAtFrameZeroAndNeverScrolled) {
    QTemporaryDir dir;
    const TMMFont font("MS Sans Serif", -19, 0xFFFFFF);
    // Each call starts from a fresh state and runs the change after the text is added, so
    // TextItems[0] exists by then. The strip cut out, rows 280 to 379, holds the text placed at
    // 300.
    auto render = [&](const std::function<void(MenuGenState&)>& change) {
        MenuGenState s = OneItem(1, 1); // not placed: only the texts show
        AddTextItem(s, {"Hello"}, font, 300, 300, 200, 60, 1);
        change(s);
        const QString out = dir.filePath("t.bmp");
        RenderSelectMenuPage(s, Look(), Panel(174, 126), out, QString(), 0);
        return Load(out).copy(QRect(0, 280, 704, 100));
    };
    // Page, border and video are blue, light grey and red, so a pure white pixel can come only
    // from the text.
    auto hasInk = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == QColor(Qt::white)) {
                    return true;
                }
            }
        }
        return false;
    };
    const QImage plain = render([](MenuGenState&) {});
    EXPECT_TRUE(hasInk(plain)) << "a new text item is on every frame";
    // At frame 0 a scroll has not moved the letters yet, so the strip must match the plain one
    // pixel for pixel.
    const QImage scrolled = render([](MenuGenState& s) {
        s.TextItems[0].Scroll = true;
        s.TextItems[0].PperF = 7;
    });
    EXPECT_EQ(scrolled, plain);
    // The still page is frame 0, which a text range of 1 to 10 leaves out. The chapter item of a
    // zoom counts differently: there FromFrame 1 means step 0.
    const QImage later = render([](MenuGenState& s) {
        s.TextItems[0].AllFrames = false;
        s.TextItems[0].FromFrame = 1;
        s.TextItems[0].ToFrame = 10;
    });
    EXPECT_FALSE(hasInk(later));
}

TEST(SelectPage, TheColourOptionsTurnTheThumbnailInvertedFirstAndGreySecond) {
    QTemporaryDir dir;
    struct Case {
        bool inverted;
        bool grey;
        QColor expected;
    };
    // With the weights 0.299, 0.587 and 0.114, cut to whole numbers, red gives 76 and its inverse,
    // cyan, gives 178. Grey first and inverted second would give 255 - 76 = 179, so the last row
    // tells the two orders apart by a single level.
    const Case cases[] = {{true, false, QColor(0, 255, 255)},
                          {false, true, QColor(76, 76, 76)},
                          {true, true, QColor(178, 178, 178)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.name().toStdString());
        MenuGenState s = OneItem(100, 100);
        s.ChapterItems[0].Inverted = c.inverted;
        s.ChapterItems[0].Grayscale = c.grey;
        const QString out = dir.filePath("page.bmp");
        RenderSelectMenuPage(s, Look(), Panel(174, 126), out, QString(), 0);
        EXPECT_EQ(Load(out).pixelColor(150, 150), c.expected);
        // Step 0 of a zoom puts the picture at the item's own place, so the same pixel must show
        // the same colour as on the select page.
        const ZoomPlan plan = PlanZoom(s.ChapterItems[0], 25, {704, 576});
        const QImage zoomed =
            RenderZoomFrame(s.ChapterItems[0], Look(), plan, 0, Panel(174, 126), {}, {});
        EXPECT_EQ(zoomed.pixelColor(150, 150), c.expected);
    }
}

// ---- zoom plan -----------------------------------------------------------

TEST(ZoomPlan, StepsAndHoldCopiesFollowTheFrameRate) {
    struct Case {
        bool pal;
        const char* rate;
        int n;
        int k;
        int frames;
    };
    // In each row the last number is the two before it plus one: 82 + 30 + 1 = 113 and 99 + 35 + 1
    // = 135. An NTSC rate of 25 gives the PAL numbers, so they follow the rate and not the TV
    // system. A decimal comma counts like a point.
    const Case cases[] = {{true, "", 82, 30, 113},
                          {false, "29.97", 99, 35, 135},
                          {false, "29,97", 99, 35, 135},
                          {false, "25", 82, 30, 113}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const ZoomPlan plan =
            PlanZoom(OneItem(100, 50).ChapterItems[0],
                     MenuFrameRate(c.pal ? TvSystem::Pal : TvSystem::Ntsc, c.rate), {704, 576});
        EXPECT_EQ(plan.n, c.n);
        EXPECT_EQ(plan.k, c.k);
        EXPECT_EQ(plan.frames(), c.frames);
    }
}

TEST(ZoomPlan, ARateOfZeroOrLessOrNoNumberIsRefused) {
    // The rate 29,97 is accepted with its comma, so zero is tried in that form too.
    for (const char* rate : {"0", "-5", "0,0", "fast"}) {
        SCOPED_TRACE(rate);
        EXPECT_THROW(MenuFrameRate(TvSystem::Ntsc, rate), EConvertError);
    }
    EXPECT_EQ(MenuFrameRate(TvSystem::Pal, "0"), 25); // PAL never reads the text
}

TEST(ZoomPlan, TheThumbnailGrowsToThePage) {
    const ZoomPlan plan = PlanZoom(OneItem(100, 50).ChapterItems[0], 25, {704, 576});
    // The corners are inclusive: 100 to 273 is 174 columns and 50 to 175 is 126 rows. Step 41 is
    // half of 82, so each edge is halfway to the page's: left 100 to 50, top 50 to 25, right (273
    // + 703) / 2 = 488, bottom (175 + 575) / 2 = 375.
    EXPECT_EQ(plan.target(0), QRect(QPoint(100, 50), QPoint(273, 175)));
    EXPECT_EQ(plan.target(41), QRect(QPoint(50, 25), QPoint(488, 375)));
    EXPECT_EQ(plan.target(82), QRect(0, 0, 704, 576));

    // A thumbnail that fills the page already has nowhere to grow, so the sampled steps must all
    // give the same rectangle.
    const ZoomPlan whole = PlanZoom(OneItem(0, 0, 704, 576).ChapterItems[0], 25, {704, 576});
    for (int s : {0, 1, 41, 82}) {
        EXPECT_EQ(whole.target(s), QRect(0, 0, 704, 576));
        EXPECT_EQ(whole.dx(s), 0);
        EXPECT_EQ(whole.dy(s), 0);
    }

    // The right edge starts at 530 + 174 - 1 = 703, the page's last column. Every step is tried
    // because rounding could push the edge off by one at any of them.
    const ZoomPlan right = PlanZoom(OneItem(530, 100).ChapterItems[0], 25, {704, 576});
    for (int s = 0; s <= right.n; ++s) {
        EXPECT_EQ(right.target(s).right(), 703);
    }
    EXPECT_EQ(right.target(82).left(), 0);

    // An NTSC page keeps the picture's bottom: the zoom ends at the page.
    const ZoomPlan ntsc = PlanZoom(OneItem(100, 50).ChapterItems[0], 29.97, {704, 480});
    // The step count is read from the plan because 82 holds for 25 frames a second; at 29.97 it is
    // 99.
    EXPECT_EQ(ntsc.target(ntsc.n), QRect(0, 0, 704, 480));
}

TEST(ZoomPlan, AChapterStartsAtItsSecondsAndThousandthsCutTowardZero) {
    aDetail chapter;
    chapter.Seconds = 12;
    chapter.Milliseconds = 480;
    // Seconds and thousandths are cut separately. At 29.97 they give 359.64 and 14.3856, so 359 +
    // 14 = 373, while one product of 12.48 seconds would give 374. At 25 both parts are whole: 300
    // + 12 = 312.
    EXPECT_EQ(FrameFromTime(chapter.Seconds, chapter.Milliseconds, 25), 312);
    EXPECT_EQ(FrameFromTime(chapter.Seconds, chapter.Milliseconds, 29.97), 373);
}

// ---- zoom movie ------------------------------------------------------------

class ZoomMovie : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test's body from running, so no test goes on without
        // its folder or base.
        ASSERT_TRUE(dir.isValid());
        // The slash is needed because file names are simply appended to this text.
        seq = dir.path() + "/";
        QImage base(704, 576, QImage::Format_RGB32);
        // The base has the page's size, so green shows wherever the thumbnail does not reach.
        base.fill(Qt::green);
        baseFile = seq + "basepic.bmp";
        ASSERT_TRUE(base.save(baseFile, "BMP"));
        job.chapterIndex = 0;
        job.movieFile = "/movie.mpg";
        job.startFrame = 312;
        job.baseFile = baseFile;
        job.seqDir = seq;
        job.fps = 25;
        job.chapterLines = 3;
    }
    bool exists(int n) const { return QFileInfo::exists(ZoomFrameFile(seq, n)); }

    QTemporaryDir dir;
    QString seq;
    QString baseFile;
    ZoomJob job;
    SolidPanel panel;
};

// Files it does not write are not its own: they stay.
TEST_F(ZoomMovie, APalZoomWritesFrames0To112AndNothingElse) {
    // Frame 200 lies past the last frame, 112, and the .jpg has a number past it and another
    // suffix. A clean-up by name pattern would take them away.
    QFile::copy(baseFile, ZoomFrameFile(seq, 200));
    QFile::copy(baseFile, seq + "seq-0000150.jpg");
    const MenuGenState s = OneItem(100, 50);
    EXPECT_EQ(MakeZoom(s, Look(), job, panel), 113);
    for (int i = 0; i <= 112; ++i) {
        ASSERT_TRUE(exists(i)) << i;
    }
    EXPECT_FALSE(exists(113));
    EXPECT_TRUE(exists(200));
    EXPECT_TRUE(QFileInfo::exists(seq + "seq-0000150.jpg"));
    EXPECT_TRUE(QFileInfo::exists(baseFile));
    EXPECT_EQ(panel.opened, QStringList{"/movie.mpg"});
    // One seek to the start frame is enough; from there the panel is moved on by single steps.
    EXPECT_EQ(panel.seeks, QList<int>{312});
    EXPECT_EQ(panel.steps, 84); // one before the first step, one after every step
    // The caption counts from 1, so the last step, 82, appears as 83 while the total stays 82.
    EXPECT_EQ(panel.caption(), "MenuGenerator Movie - Chapter 1 of 3 - 83 of 82");
    // The panel grew with the picture and is back at the thumbnail's size.
    EXPECT_EQ(panel.sizes.at(panel.sizes.size() - 2), QSize(704, 576));
    EXPECT_EQ(panel.sizes.last(), QSize(174, 126));

    const QImage first = Load(ZoomFrameFile(seq, 0));
    // The video reaches both corners of the 174 x 126 place: the panel's border is cut off and the
    // picture stretched to fill it, unlike the 169 x 121 of the select page.
    EXPECT_EQ(first.pixelColor(100, 50), kVideo);
    EXPECT_EQ(first.pixelColor(273, 175), kVideo);
    EXPECT_EQ(first.pixelColor(274, 176), QColor(Qt::green));
    const QImage last = Load(ZoomFrameFile(seq, 82));
    EXPECT_EQ(last.pixelColor(0, 0), kVideo);
    EXPECT_EQ(last.pixelColor(703, 575), kVideo);
    // Frames 83 to 112 hold the picture of step 82, which makes 30 copies.
    EXPECT_EQ(Load(ZoomFrameFile(seq, 112)), last);
}

TEST_F(ZoomMovie, AnItemShownOnlyInFrameOneRendersStepZeroAndHoldsIt) {
    // The planted frame is green, so it would show below if it were not overwritten.
    QFile::copy(baseFile, ZoomFrameFile(seq, 40)); // a frame of an earlier zoom
    MenuGenState s = OneItem(100, 50);
    s.ChapterItems[0].AllFrames = false;
    MakeZoom(s, Look(), job, panel);
    const QImage step0 = Load(ZoomFrameFile(seq, 0));
    // This check must come first: if no file could be read, null images would compare equal in the
    // loop.
    EXPECT_EQ(step0.pixelColor(150, 100), kVideo);
    for (int i : {1, 40, 82, 112}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Load(ZoomFrameFile(seq, i)), step0);
    }
}

TEST_F(ZoomMovie, StepsBeforeTheItemsRangeShowTheBasePage) {
    MenuGenState s = OneItem(100, 50);
    s.ChapterItems[0].AllFrames = false;
    s.ChapterItems[0].FromFrame = 5;
    s.ChapterItems[0].ToFrame = 200;
    PagePreview shown;
    int previews = 0;
    MakeZoom(s, Look(), job, panel, [&](const PagePreview& p) {
        shown = p;
        ++previews;
    });
    // Step 3 is the item's frame 4, one before its range; step 4 is frame 5, the first inside.
    EXPECT_EQ(Load(ZoomFrameFile(seq, 3)).pixelColor(150, 100), QColor(Qt::green));
    EXPECT_EQ(Load(ZoomFrameFile(seq, 4)).pixelColor(150, 100), kVideo);
    // The preview comes once for the whole zoom and names the thumbnail's own place, not one that
    // has moved on with the steps.
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(shown.at, QPoint(100, 50));
}

TEST_F(ZoomMovie, AFramedItemTakesThePanelsBorderAsItsFrame) {
    MenuGenState s = OneItem(100, 50);
    s.ChapterItems[0].Framed = true;
    s.ChapterItems[0].FrameColor = 0x00FF00; // plays no part
    MakeZoom(s, Look(), job, panel);
    const QImage first = Load(ZoomFrameFile(seq, 0));
    // 173 x 125 from the panel's corner: two border pixels, then the video.
    EXPECT_NE(first.pixelColor(101, 51), kVideo);
    // Without Framed the video would begin at (100, 50); here the first two columns and rows
    // belong to the border.
    EXPECT_EQ(first.pixelColor(102, 52), kVideo);
    EXPECT_NE(first.pixelColor(273, 175), kVideo);
    EXPECT_EQ(first.pixelColor(274, 176), QColor(Qt::green));
}

// A copied frame goes through a temporary name: an older frame of that name is
// replaced, a link planted there is replaced instead of written through, and a
// source that cannot be read leaves the frame there as it was.
TEST(FrameFiles, CopyFrameFileIsASafeWrite) {
    using pelm::testing::ReadTestFile;
    using pelm::testing::WriteTestFile;
    QTemporaryDir dir;
    const QString from = dir.filePath("seq-0000001.bmp");
    const QString to = dir.filePath("seq-0000002.bmp");
    const QString elsewhere = dir.filePath("elsewhere");
    WriteTestFile(from, "new frame");
    WriteTestFile(to, "old frame");
    CopyFrameFile(from, to);
    EXPECT_EQ(ReadTestFile(to), "new frame");

    WriteTestFile(elsewhere, "kept");
    ASSERT_TRUE(QFile::remove(to));
    ASSERT_TRUE(QFile::link(elsewhere, to));
    // The copy follows the link: the name stays a link and the new bytes land in the file it leads
    // to.
    CopyFrameFile(from, to);
    EXPECT_TRUE(QFileInfo(to).isSymLink());
    EXPECT_EQ(ReadTestFile(elsewhere), "new frame");

    try {
        CopyFrameFile(dir.filePath("missing.bmp"), to);
        ADD_FAILURE() << "a missing source was copied";
    } catch (const EInOutError& e) {
        // The message names the target, although the source is the file that is missing.
        EXPECT_TRUE(e.message().contains(to)) << e.message().toStdString();
    }
    // Read through the link, the content is still that of the last good copy. The three files
    // counted next are the source, the link and the file behind it.
    EXPECT_EQ(ReadTestFile(to), "new frame");
    // No temporary file stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}
