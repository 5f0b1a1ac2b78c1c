// The page redraw: guides, heading, chapter boxes and text items, checked on
// exact pixels of solid-colour pages.
#include "menugen/PageRenderer.h"
#include "menugen/MenuItemModel.h"
#include "platform/PictureFiles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

// Every View() fills the page with this colour, so a pixel nothing was drawn on reads as blue and
// can't be taken for white ink.
const QColor kBlue(0, 0, 255);

// Only pure white counts. The softened edge pixels of smoothed text are not ink here, so the
// limits found by InkRows are those of fully white pixels.
bool White(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == QColor(Qt::white);
}

// Rows of `image` inside `area` holding white ink; [-1, -1] when none.
std::pair<int, int> InkRows(const QImage& image, const QRect& area) {
    int top = -1;
    int bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The area may reach past the picture; pixels outside it are skipped instead of being
            // read.
            if (image.valid(x, y) && White(image, x, y)) {
                // Rows are scanned downwards, so the first hit fixes the top while each later hit
                // moves the bottom. Rows between the two need not hold ink themselves.
                if (top < 0) {
                    top = y;
                }
                bottom = y;
                // One white pixel settles a row; this leaves the inner loop only and the scan goes
                // on with the next row.
                break;
            }
        }
    }
    return {top, bottom};
}

// The TV system here and the page height from Page() are set apart from each other, so a test
// passes the same `pal` to both.
PageView View(bool pal = true) {
    PageView v;
    v.tv = pal ? TvSystem::Pal : TvSystem::Ntsc;
    v.background = kBlue;
    return v;
}

MenuGenState Page(bool pal = true) {
    MenuGenState s;
    s.PageHeight = pal ? 576 : 480;
    return s;
}

// Chapter item 0 at (100, 100), 174 x 126, crop 10 and 20, on page 1.
MenuGenState OneChapter() {
    MenuGenState s = Page();
    pChapter& c = s.ChapterItems[0];
    c.Visible = true;
    c.XPos = 100;
    c.YPos = 100;
    // With the crop the outline runs from row 100 + 10 = 110 to row 100 + 126 - 5 - 20 - 1 = 200,
    // and from column 100 to column 100 + 174 - 5 - 1 = 268.
    c.PicWidth = 174;
    c.PicHeight = 126;
    c.FilterY1 = 10;
    c.FilterY2 = 20;
    c.MenuPage = 1;
    c.Name = "Chapter 1";
    c.Font = TMMFont(QStringLiteral("MS Sans Serif"), -11, 0xFFFFFF);
    return s;
}

void SolidPicture(const QString& file, const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The file name's extension picks the format. BMP keeps the colour exactly, JPEG only nearly,
    // so tests that read a JPEG back have to allow for a small deviation.
    if (file.endsWith(".bmp", Qt::CaseInsensitive)) {
        // A failed ASSERT leaves this helper only; the test that called it is marked as failed but
        // runs on.
        ASSERT_TRUE(image.save(file, "BMP"));
    } else {
        SaveJpeg(image, file, 95);
    }
}

} // namespace

TEST(PageGuides, VisibleTvFrameAndHeadingBandInDesignOnly) {
    PictureCache cache;
    const QImage pal = RenderPage(Page(), View(), cache).page;
    EXPECT_EQ(pal.size(), QSize(704, 576));
    // Opposite corners of the TV frame, (28, 35) and (689, 554). The two checks after them probe
    // one pixel past the right and the bottom edge, so a frame one pixel too large fails as well.
    EXPECT_TRUE(White(pal, 28, 35));
    EXPECT_TRUE(White(pal, 689, 554));
    EXPECT_FALSE(White(pal, 690, 35));
    EXPECT_FALSE(White(pal, 28, 555));
    // The four corners of the heading band, columns 30 to 687 and rows 37 to 56, which lies just
    // inside the TV frame.
    for (QPoint corner : {QPoint(30, 37), QPoint(687, 37), QPoint(30, 56), QPoint(687, 56)}) {
        EXPECT_TRUE(White(pal, corner.x(), corner.y())) << corner.x() << "," << corner.y();
    }
    EXPECT_FALSE(White(pal, 688, 57));
    // The searched area, columns 34 to 113 and rows 535 to 549, keeps clear of the frame's left
    // column 28 and bottom row 554, so the white found there is not the frame's.
    EXPECT_NE(InkRows(pal, QRect(34, 535, 80, 15)).first, -1) << "label \"Visible TV\"";

    const QImage ntsc = RenderPage(Page(false), View(false), cache).page;
    EXPECT_EQ(ntsc.size(), QSize(704, 480));
    // The NTSC page is 576 - 480 = 96 rows shorter and the frame's bottom row moves up by as much:
    // 554 - 96 = 458.
    EXPECT_TRUE(White(ntsc, 28, 458));
    EXPECT_FALSE(White(ntsc, 28, 459));

    PageView preview = View();
    preview.design = false;
    const QImage plain = RenderPage(Page(), preview, cache).page;
    // With design off, the very points that were white above must show the plain background.
    for (QPoint p : {QPoint(28, 35), QPoint(689, 554), QPoint(30, 37), QPoint(687, 56)}) {
        EXPECT_EQ(plain.pixelColor(p), kBlue);
    }
}

TEST(PageHeading, CentredOnThePageWithItsTopAtRow40) {
    PictureCache cache;
    PageView v = View();
    // The guides are white too and cross the rows searched below; left on, they would be counted
    // as ink of the heading.
    v.design = false;
    v.heading = "My Holiday";
    const QImage page = RenderPage(Page(), v, cache).page;
    const QFont f = v.headingFont.qfont();
    const int tw = QFontMetrics(f).horizontalAdvance(v.heading);
    const auto rows = InkRows(page, QRect(0, 0, 704, 100));
    EXPECT_GE(rows.first, 40);
    EXPECT_LT(rows.second, 40 + QFontMetrics(f).height());
    // A centred text starts near column 352 - tw / 2. For a width of 100 that is 302, and the
    // searched area ends at column 300, which leaves one column for rounding.
    EXPECT_FALSE(InkRows(page, QRect(0, 30, 352 - tw / 2 - 1, 40)).first >= 0)
        << "nothing left of it";
}

TEST(PageChapters, BoxFrameLabelAndNameOfAPlacedItem) {
    PictureCache cache;
    PageView v = View();
    // The number of chapters listed. At 0 the item would not be drawn, as the "not listed" case of
    // the next test shows.
    v.chapterLines = 1;
    const QImage page = RenderPage(OneChapter(), v, cache).page;
    // The frame: rows 110 and 200, columns 100 and 268 (the label covers the
    // top row at its left).
    for (QPoint p : {QPoint(200, 110), QPoint(200, 200), QPoint(100, 150), QPoint(268, 150)}) {
        EXPECT_TRUE(White(page, p.x(), p.y())) << p.x() << "," << p.y();
    }
    // The same four sides, each probed one pixel further out: the outline has to be exactly where
    // it is, not merely white nearby.
    for (QPoint p : {QPoint(200, 109), QPoint(200, 201), QPoint(99, 150), QPoint(269, 150)}) {
        EXPECT_EQ(page.pixelColor(p), kBlue) << p.x() << "," << p.y();
    }
    EXPECT_EQ(page.pixelColor(103, 103), QColor(Qt::black)) << "the label's black box";
    EXPECT_EQ(page.pixelColor(102, 102), kBlue);
    // The search starts at row 202, below the outline's bottom row 200, so only the name's own ink
    // can be found.
    const auto name = InkRows(page, QRect(100, 202, 174, 60));
    EXPECT_EQ(name.first >= 225, true) << name.first;
    EXPECT_LT(name.first, 225 + 14);
}

TEST(PageChapters, NoBoxForUnplacedInvisibleOtherPageOrStillMenus) {
    struct Case {
        const char* name;
        // Each case spoils one condition of a setup that would otherwise draw the box, either in
        // the page's state or in the view.
        std::function<void(MenuGenState&, PageView&)> change;
    };
    const Case cases[] = {
        {"unplaced",
         [](MenuGenState& s, PageView&) { s.ChapterItems[0].XPos = s.ChapterItems[0].YPos = 1; }},
        {"invisible", [](MenuGenState& s, PageView&) { s.ChapterItems[0].Visible = false; }},
        {"other page", [](MenuGenState& s, PageView&) { s.ChapterItems[0].MenuPage = 2; }},
        {"still menu", [](MenuGenState&, PageView& v) { v.stillMenuMode = 1; }},
        {"not listed", [](MenuGenState&, PageView& v) { v.chapterLines = 0; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PictureCache cache;
        MenuGenState s = OneChapter();
        PageView v = View();
        v.chapterLines = 1;
        // Runs after the setup is complete, because a case may take back what was just set, as
        // "not listed" does with chapterLines.
        k.change(s, v);
        const QImage page = RenderPage(s, v, cache).page;
        // One point on the outline's left side and one in the label's black box: neither part may
        // be drawn.
        EXPECT_EQ(page.pixelColor(100, 150), kBlue);
        EXPECT_EQ(page.pixelColor(103, 103), kBlue);
    }
}

TEST(PageBackground, CentredOffsetTruncatesTowardZero) {
    // (704 - 800) / 2 = -48 and (576 - 600) / 2 = -12; a negative offset means the picture
    // overhangs the page on both sides.
    EXPECT_EQ(CenteredOffset(QSize(704, 576), QSize(800, 600)), QPoint(-48, -12));
    // Half of -3 is -1.5, which becomes -1; rounding down would give -2 and shift the picture by a
    // pixel.
    EXPECT_EQ(CenteredOffset(QSize(704, 576), QSize(707, 579)), QPoint(-1, -1));
    EXPECT_EQ(CenteredOffset(QSize(704, 576), QSize(352, 288)), QPoint(176, 144));
}

TEST(PageBackground, OversizedCentredPictureIsCroppedEquallyAndCameraNamesLoad) {
    QTemporaryDir dir;
    // Left half red, right half green, written with an upper-case extension.
    QImage halves(800, 600, QImage::Format_RGB32);
    halves.fill(Qt::red);
    // The painter is a temporary that ends with this statement, so the painting is finished before
    // the image is saved.
    QPainter(&halves).fillRect(400, 0, 400, 600, Qt::green);
    const QString file = dir.path() + "/CAMERA.BMP";
    ASSERT_TRUE(halves.save(file, "BMP"));
    MenuGenState s = Page();
    s.BackgroundFile = file;
    PageView v = View();
    v.design = false;
    PictureCache cache;
    RenderedPage r = RenderPage(s, v, cache);
    EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(";").toStdString();
    // The centred picture starts at column -48, so its first green column, 400, lands on page
    // column 400 - 48 = 352.
    EXPECT_EQ(r.page.pixelColor(351, 300), QColor(Qt::red));
    EXPECT_EQ(r.page.pixelColor(352, 300), QColor(Qt::green));
    // Neither centred nor stretched, the picture starts at the page's top left corner, and its
    // last red column, 399, is also column 399 of the page.
    v.centered = false;
    r = RenderPage(s, v, cache);
    EXPECT_EQ(r.page.pixelColor(399, 10), QColor(Qt::red));
    // Stretching squeezes 800 columns into 704, which puts the colour seam at 400 * 704 / 800 =
    // 352. Column 352 itself is not checked, only its neighbours.
    v.stretched = true;
    r = RenderPage(s, v, cache);
    EXPECT_EQ(r.page.pixelColor(351, 10), QColor(Qt::red));
    EXPECT_EQ(r.page.pixelColor(353, 10), QColor(Qt::green));
    // All three redraws share this cache, and the changes of placement between them must not cause
    // another decode.
    EXPECT_EQ(cache.decodes(), 1) << "decoded once while the file stays the same";
}

TEST(PageBackground, AMissingPictureIsNamedAndTheRestIsDrawn) {
    QTemporaryDir dir;
    MenuGenState s = OneChapter();
    s.BackgroundFile = dir.path() + "/gone.jpg";
    s.ChapterItems[0].Background = dir.path() + "/also-gone.bmp";
    PageView v = View();
    v.chapterLines = 1;
    v.heading = "Heading";
    PictureCache cache;
    const RenderedPage r = RenderPage(s, v, cache);
    // One entry for the page's background and one for the chapter's: the first failure does not
    // stop the redraw from trying the second picture.
    EXPECT_EQ(r.failed.size(), 2);
    EXPECT_TRUE(r.failed.join(" ").contains("gone.jpg"));
    EXPECT_TRUE(White(r.page, 200, 110)) << "the chapter box is still drawn";
    EXPECT_TRUE(White(r.page, 28, 35)) << "the guides too";
    EXPECT_EQ(r.page.pixelColor(5, 5), kBlue);
}

TEST(PageBackground, PicturesDeclaringAbsurdSizesAreRefusedUnread) {
    QTemporaryDir dir;
    // A real JPEG and BMP whose headers are made to declare 49152 and 100000 pixels.
    const QString jpeg = dir.path() + "/huge.jpg";
    SolidPicture(jpeg, QSize(16, 16), Qt::red);
    QFile j(jpeg);
    ASSERT_TRUE(j.open(QIODevice::ReadWrite));
    QByteArray bytes = j.readAll();
    // FF C0 is the marker of a baseline JPEG's frame header. The length is passed explicitly
    // because the two bytes are data, not text.
    const int sof = int(bytes.indexOf(QByteArray("\xFF\xC0", 2)));
    // Without this check, a marker that was not found (-1) would have the loop below overwrite
    // unrelated bytes at the start of the file.
    ASSERT_GT(sof, 0);
    // After the marker come two bytes of length and one of precision, so the height is at offset 5
    // and the width at 7, both high byte first: C0 00 is 49152.
    for (int i : {5, 7}) {
        bytes[sof + i] = char(0xC0);
        bytes[sof + i + 1] = 0;
    }
    // readAll left the position at the end; without going back, the changed bytes would be
    // appended and the old header would stay in force.
    j.seek(0);
    j.write(bytes);
    j.close();
    const QString bmp = dir.path() + "/huge.bmp";
    SolidPicture(bmp, QSize(16, 16), Qt::red);
    QFile b(bmp);
    ASSERT_TRUE(b.open(QIODevice::ReadWrite));
    b.seek(18); // the width of the bitmap info header
    // Low byte first: 0xA0 + 0x86 * 256 + 1 * 65536 = 160 + 34304 + 65536 = 100000.
    const char wide[4] = {char(0xA0), char(0x86), char(0x01), 0}; // 100000
    b.write(wide, 4);
    b.close();
    for (const QString& file : {jpeg, bmp}) {
        SCOPED_TRACE(file.toStdString());
        PictureCache cache;
        QString error;
        // The pixel data is still that of a 16 x 16 picture, so the refusal has to come from the
        // declared size, and the message must say so.
        EXPECT_TRUE(cache.load(file, &error).isNull());
        EXPECT_TRUE(error.contains("more than 16384 a side")) << error.toStdString();
    }
}

TEST(PageBackground, ChapterBackgroundIsStretchedAroundTheBox) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/button.jpg";
    SolidPicture(file, QSize(40, 30), Qt::red);
    MenuGenState s = OneChapter();
    s.ChapterItems[0].Background = file;
    PageView v = View();
    v.chapterLines = 1;
    PictureCache cache;
    const QImage page = RenderPage(s, v, cache).page;
    // JPEG does not give back pure red exactly, hence limits for each channel instead of an exact
    // comparison.
    auto reddish = [&](int x, int y) {
        const QColor c = page.pixelColor(x, y);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    // The picture covers 174 + 15 by 126 + 15 pixels from (90, 90), so its last pixel is (278,
    // 230). Columns 89 and 279, checked below, are the first ones outside.
    EXPECT_TRUE(reddish(90, 90));   // (XPos - 10, YPos - 10)
    EXPECT_TRUE(reddish(278, 230)); // (XPos + PicWidth + 5 - 1, YPos + PicHeight + 5 - 1)
    EXPECT_EQ(page.pixelColor(89, 150), kBlue);
    EXPECT_EQ(page.pixelColor(279, 150), kBlue);
}

TEST(PageSequence, FirstSequencePictureBecomesThePage) {
    QTemporaryDir dir;
    // Half the page's size each way, so the size of the result alone tells whether the sequence
    // picture or the normal page came back.
    SolidPicture(dir.path() + "/seq-0000000.bmp", QSize(352, 288), Qt::green);
    MenuGenState s = Page();
    // The picture's path is made of directory, name and extension joined together, so the
    // directory has to end in a slash.
    s.SeqDir = dir.path() + '/';
    s.SeqFirstName = "seq-0000000";
    s.SeqExt = ".bmp";
    PageView v = View();
    v.sequence = true;
    v.design = false;
    PictureCache cache;
    const RenderedPage r = RenderPage(s, v, cache);
    EXPECT_EQ(r.page.size(), QSize(352, 288));
    EXPECT_EQ(r.page.pixelColor(10, 10), QColor(Qt::green));
    EXPECT_FALSE(r.sequencePicture.isNull());
    s.SeqExt = ".jpg"; // no such file: skipped without a word
    const RenderedPage none = RenderPage(s, v, cache);
    EXPECT_EQ(none.page.size(), QSize(704, 576));
    EXPECT_TRUE(none.failed.isEmpty());
}

TEST(PageTextItems, CentredLinesAndHalvesToEven) {
    // Three lines of 20 take 60 of the 100 rows; the 40 left over are halved, so the lines start
    // at 20, 40 and 60.
    EXPECT_EQ(CenteredLinePos(0, 30, 20, 3, 100, 100).y(), 20);
    EXPECT_EQ(CenteredLinePos(1, 30, 20, 3, 100, 100).y(), 40);
    EXPECT_EQ(CenteredLinePos(2, 30, 20, 3, 100, 100).y(), 60);
    // (100 - 51) / 2 = 24.5 goes down to 24, while 23.5 in the next check goes up to 24. Plain
    // truncation would fail the second, rounding halves up the first.
    EXPECT_EQ(CenteredLinePos(0, 51, 20, 1, 100, 100).x(), 24);
    EXPECT_EQ(CenteredLinePos(0, 53, 20, 1, 100, 100).x(), 24); // 23.5 -> 24
    EXPECT_EQ(CenteredLinePos(0, 10, 20, 1, 100, 50).y(), 15);
}

TEST(PageTextItems, BoxShowsThePageUnderItAndOnlyOnItsPage) {
    MenuGenState s = Page();
    // The item has no lines of text, so its picture holds nothing but the page beneath and, in
    // design, the frame.
    AddTextItem(s, {}, TMMFont(), 300, 300, 50, 40, 2);
    PageView v = View();
    PictureCache cache;
    RenderedPage r = RenderPage(s, v, cache);
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_FALSE(r.texts[0].shown) << "page 2 item on page 1";
    v.page = 2;
    v.pageText = "2";
    r = RenderPage(s, v, cache);
    EXPECT_EQ(r.status, "Page 2");
    ASSERT_TRUE(r.texts[0].shown);
    EXPECT_EQ(r.texts[0].rect, QRect(300, 300, 50, 40));
    // The middle of the 50 x 40 box, away from the frame: the page's own background must show
    // there.
    EXPECT_EQ(r.texts[0].picture.pixelColor(25, 20), kBlue);
    EXPECT_TRUE(White(r.texts[0].picture, 0, 0)) << "design frame";
    EXPECT_TRUE(White(r.texts[0].picture, 49, 39));
    // Without the frame even the corner pixel shows the page.
    v.design = false;
    r = RenderPage(s, v, cache);
    EXPECT_EQ(r.texts[0].picture.pixelColor(0, 0), kBlue);
}

TEST(PageTextItems, RotationTurnsTheLineCounterClockwiseAboutItsStart) {
    MenuGenState s = Page();
    const TMMFont font(QStringLiteral("Arial"), -20, 0xFFFFFF);
    AddTextItem(s, {"Test"}, font, 100, 100, 200, 200, 1);
    s.TextItems[0].CenterTO = true;
    PageView v = View();
    // The design frame is white as well and would be counted as ink of the text.
    v.design = false;
    PictureCache cache;
    const QFontMetrics fm(font.qfont());
    // The start of the line within the item's 200 x 200 picture, not on the page; every row and
    // column checked below is measured in that picture.
    const QPoint start = CenteredLinePos(0, fm.horizontalAdvance("Test"), fm.height(), 1, 200, 200);
    const auto flat = InkRows(RenderPage(s, v, cache).texts[0].picture, QRect(0, 0, 200, 200));
    EXPECT_GE(flat.first, start.y());
    s.TextItems[0].RotateBy = 90;
    const QImage turned = RenderPage(s, v, cache).texts[0].picture;
    const auto up = InkRows(turned, QRect(0, 0, 200, 200));
    // Turned by 90 degrees the line runs upwards from its start. Ink higher than the width of
    // "Tes" shows that the last letter is there too, so the text was turned and not cut off.
    EXPECT_LT(up.first, start.y() - fm.horizontalAdvance("Tes"));
    EXPECT_LE(up.second, start.y() + 1) << "every ink above the start";
    // The turn moves what was below the line's start to its right, so nothing may lie left of the
    // start; the search stops one column short of it.
    EXPECT_EQ(InkRows(turned, QRect(0, 0, start.x() - 1, 200)).first, -1) << "none left of it";
}

namespace {

// A picture of noise, so that a pixel taken from the wrong place shows.
void NoisePicture(const QString& file, const QSize& size, quint32 seed) {
    QImage image(size, QImage::Format_RGB32);
    quint32 value = seed;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Unsigned arithmetic wraps at 32 bits, so the same seed gives the same picture on
            // every run.
            value = value * 1664525u + 1013904223u;
            // The upper 24 bits become the colour, since the lowest bits of such a generator
            // repeat after a short period. The top byte is set to opaque.
            line[x] = 0xff000000u | (value >> 8);
        }
    }
    if (file.endsWith(".bmp")) {
        ASSERT_TRUE(image.save(file, "BMP"));
    } else {
        SaveJpeg(image, file, 95);
    }
}

// The outline as the painter's pen draws it: the plain way.
void PenOutline(QPainter& p, const QRect& r) {
    // An empty rectangle draws nothing. Without this the size handed to drawRect would be
    // negative.
    if (r.width() <= 0 || r.height() <= 0) {
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // A pen of width 0 is cosmetic: one pixel wide however the painter is scaled or turned.
    p.setPen(QPen(Qt::white, 0));
    p.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one column and one row more than the size it is given,
    // so a 100 wide rectangle is passed as 99 to fill exactly 100 columns.
    p.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
    p.restore();
}

// "x,y" of the first pixel where `a` and `b` differ; "" when none does.
std::string FirstDifference(const QImage& a, const QImage& b) {
    // Comparing the sizes first keeps the loops below from reading past the edge of the smaller
    // image.
    if (a.size() != b.size()) {
        return "sizes differ";
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

} // namespace

// The redraw draws the chapter items' pictures and outlines its own quicker
// way: the page holds the very pixels the painter draws them with (the picture
// stretched around the box, the outline by the pen), whatever the sizes, for
// items partly off the page and over each other, from JPEG and BMP pictures.
TEST(PageChapters, PicturesAndOutlinesAreThePixelsThePainterDraws) {
    struct Item {
        QSize picture;
        QRect box; // XPos, YPos, PicWidth, PicHeight
        int cropTop = 0;
        int cropBottom = 0;
    };
    struct Case {
        const char* name;
        const char* type; // the pictures' file type
        std::vector<Item> items;
    };
    std::vector<Item> benchmarkGrid; // the menu page benchmark's twelve items
    for (int i = 0; i < 12; ++i) {
        // Four columns and three rows: item 5, for example, stands at x = 40 + 165 = 205 and y =
        // 80 + 150 = 230. Its 160 x 120 picture is drawn at 155 x 115.
        benchmarkGrid.push_back(
            {QSize(160, 120), QRect(40 + (i % 4) * 165, 80 + (i / 4) * 150, 140, 100)});
    }
    // The sizes go to the extremes: a 7 x 3 picture stretched to 315 x 215, one of 1500 x 31
    // narrowed but made taller, and a 6 x 6 box whose outline shrinks to a single pixel.
    const std::vector<Case> cases = {
        {"twelve pictures shrunk a little", "jpg", benchmarkGrid},
        {"pictures stretched many times",
         "jpg",
         {{QSize(7, 3), QRect(20, 30, 300, 200)},
          {QSize(40, 30), QRect(350, 40, 174, 126)},
          {QSize(97, 61), QRect(100, 300, 577, 260)}}},
        {"pictures shrunk many times",
         "jpg",
         {{QSize(704, 576), QRect(50, 50, 100, 80)}, {QSize(1500, 31), QRect(300, 200, 155, 115)}}},
        {"items off the page's edges and over each other",
         "jpg",
         {{QSize(160, 120), QRect(-40, -30, 174, 126)},
          {QSize(160, 120), QRect(600, 500, 174, 126)},
          {QSize(90, 70), QRect(100, 60, 174, 126)},
          {QSize(200, 150), QRect(150, 100, 174, 126), 10, 20}}},
        {"one-pixel pictures and thin boxes",
         "jpg",
         {{QSize(1, 1), QRect(30, 30, 50, 40)},
          {QSize(1, 40), QRect(200, 30, 6, 6)},
          {QSize(30, 1), QRect(300, 30, 7, 90)}}},
        {"BMP pictures",
         "bmp",
         {{QSize(160, 120), QRect(40, 80, 140, 100)}, {QSize(33, 17), QRect(300, 80, 190, 140)}}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuGenState s = Page();
        QImage expected(s.PageWidth, s.PageHeight, QImage::Format_RGB32);
        expected.fill(kBlue);
        QPainter plain(&expected);
        for (size_t i = 0; i < c.items.size(); ++i) {
            const Item& item = c.items[i];
            // The case's index in the vector and the item's index make the name, such as 0-3.jpg,
            // so no file is written twice in the shared directory.
            const QString file = dir.filePath(QStringLiteral("%1-%2.%3")
                                                  .arg(&c - cases.data())
                                                  .arg(i)
                                                  .arg(QLatin1String(c.type)));
            // A seed of its own for each item makes the pictures differ, so one drawn in another's
            // place is noticed.
            NoisePicture(file, item.picture, quint32(i + 1));
            pChapter& ch = s.ChapterItems[i];
            ch.Visible = true;
            ch.MenuPage = 1;
            ch.XPos = item.box.x();
            ch.YPos = item.box.y();
            ch.PicWidth = item.box.width();
            ch.PicHeight = item.box.height();
            ch.FilterY1 = item.cropTop;
            ch.FilterY2 = item.cropBottom;
            ch.Background = file;
            // The picture is read back from the file rather than kept from memory, so the losses
            // of JPEG are in the expected page too. Picture and outline are painted item by item,
            // because a later item covers an earlier one where they overlap.
            plain.drawImage(QRect(ch.XPos - 10, ch.YPos - 10, ch.PicWidth + 15, ch.PicHeight + 15),
                            LoadToBitmap(file));
            // For the item at (150, 100) with crops 10 and 20 this gives columns 150 to 150 + 174
            // - 5 - 1 = 318 and rows 110 to 200. The last point subtracted is needed because QRect
            // counts its bottom right corner as inside.
            PenOutline(plain, QRect(QPoint(ch.XPos, ch.YPos + ch.FilterY1),
                                    QPoint(ch.XPos + ch.PicWidth - 5,
                                           ch.YPos + ch.PicHeight - 5 - ch.FilterY2) -
                                        QPoint(1, 1)));
        }
        plain.end();
        PageView v = View();
        v.design = false; // no labels: the page holds the pictures and the outlines only
        v.chapterLines = int(c.items.size());
        PictureCache cache;
        const RenderedPage page = RenderPage(s, v, cache);
        EXPECT_EQ(page.failed.join(", ").toStdString(), "");
        EXPECT_EQ(FirstDifference(page.page, expected), "");
    }
}

// An outline is the rectangle the pen draws, on and off the canvas, however
// small, and on a turned canvas.
TEST(PageGuides, OutlinesAreTheRectanglesThePenDraws) {
    // Among them are an empty rectangle that must leave no mark, single pixels and lines, some cut
    // by the canvas edge, and one larger than the canvas whose sides all fall outside it when it
    // is not turned.
    const std::vector<QRect> rects = {QRect(10, 10, 100, 50), QRect(0, 0, 200, 150),
                                      QRect(5, 5, 2, 2),      QRect(5, 5, 1, 1),
                                      QRect(5, 5, 1, 30),     QRect(5, 5, 30, 1),
                                      QRect(-20, 30, 60, 40), QRect(170, 120, 60, 60),
                                      QRect(0, 0, 0, 10),     QRect(-5, -5, 300, 300)};
    for (const bool turned : {false, true}) {
        for (const QRect& r : rects) {
            SCOPED_TRACE(std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                         std::to_string(r.width()) + "x" + std::to_string(r.height()) +
                         (turned ? " turned" : ""));
            QImage ours(200, 150, QImage::Format_RGB32);
            ours.fill(kBlue);
            // The two images share their data until one is painted on; each painter then works on
            // a copy of its own.
            QImage pen = ours;
            for (QImage* image : {&ours, &pen}) {
                QPainter p(image);
                if (turned) {
                    // Moves the origin to the centre of the 200 x 150 canvas, so the turn by 30
                    // degrees is about that point.
                    p.translate(100, 75);
                    p.rotate(30);
                }
                // The address tells which of the two images this pass paints; canvas, turn and
                // rectangle are otherwise the same for both.
                if (image == &ours) {
                    OutlineRect(p, r, Qt::white);
                } else {
                    PenOutline(p, r);
                }
            }
            // Both painters have gone out of scope by now, so the images are finished when they
            // are compared.
            EXPECT_EQ(FirstDifference(ours, pen), "");
        }
    }
}
