// The cover model: items made from the project's MPEG tracks, side pictures,
// dragging, deleting, spine labels and the redraw, checked on its pixels.
#include "cover/CoverDesign.h"
#include "cover/CoverPictures.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"
#include "platform/StrUtils.h"
#include "project/ProjectModel.h"

#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

// qRgb sets alpha to 255, as QImage::pixel does for an RGB32 image, so the tests can compare whole
// pixel values with ==.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// A project tree as the main window makes it: the root "CD", `movies` movie
// tracks with a chapter each, and a menu in between.
void fillProject(NodeTree& tree, const QStringList& files) {
    TreeNode* root = tree.add(nullptr, QStringLiteral("CD"), imgRoot);
    // The menu before the movies and the chapters below them are there to be passed over: twelve
    // movie files must give twelve cover items, numbered from 1.
    tree.add(root, QStringLiteral("MAINMENU: /m/menu.mpg (smenu-0)"), imgMenu);
    for (int i = 0; i < files.size(); ++i) {
        // The node's text carries an " (avseq0)" style suffix, while the record below holds the
        // bare path. A name taken from the wrong one of the two shows up in the item texts.
        TreeNode* movie = tree.add(root, files[i] + QStringLiteral(" (avseq%1)").arg(i), imgMovie);
        auto record = std::make_unique<aDetail>();
        record->FileName = files[i];
        movie->setOwnedData(std::move(record));
        tree.add(movie, QStringLiteral("Chapter 1"), imgChapter);
    }
}

QStringList movieFiles(int count) {
    QStringList files;
    for (int i = 1; i <= count; ++i)
        files << QStringLiteral("/media/films/Movie %1.mpg").arg(i);
    return files;
}

// Writes a one-colour picture and returns its path. BMP keeps the colours exact, which the pixel
// comparisons need. A second call with the same name in the same folder replaces the file.
QString solidBmp(const QTemporaryDir& dir, const QString& name, QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

// Pixels of `image` that differ from `background`, as their bounding box.
QRect inkBox(const QImage& image, QRgb background) {
    // Starts as a null rectangle, which |= replaces by the first differing pixel. An image wholly
    // in the background colour therefore gives QRect(), and the tests compare with that to say
    // "nothing drawn".
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

class CoverDesignTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // A designer opened on `side` over a solid red background.
    void open(const QString& side) {
        design.Side = side;
        design.show(solidBmp(dir, QStringLiteral("red.bmp"), {40, 30}, kRed));
    }
    // Declared before `design`, so the folder with the pictures is deleted only after the designer
    // is gone.
    QTemporaryDir dir;
    CoverDesign design;
};

} // namespace

// The record's file name decides when there is one, so "(2001)" inside it survives. Without a
// record the name comes from the node's text, less the bracketed suffix if it has one. Both "/"
// and "\" end the folder part.
TEST(CoverNames, NameIsTheFilePartOfTheMoviesRecord) {
    struct Case {
        const char* text;
        const char* file; // empty: a node without a record
        const char* name;
    };
    const Case cases[] = {
        {"/media/Film (2001).mpg (avseq1)", "/media/Film (2001).mpg", "Film (2001).mpg"},
        {"/media/a b/clip.mpg (avseq2)", "/media/a b/clip.mpg", "clip.mpg"},
        {"C:\\Videos\\old.mpg (avseq3)", "C:\\Videos\\old.mpg", "old.mpg"},
        {"/media/plain.mpg (avseq4)", "", "plain.mpg"},
        {"/media/no-brackets.mpg", "", "no-brackets.mpg"},
    };
    NodeTree tree;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TreeNode* node = tree.add(nullptr, QString::fromUtf8(c.text), imgMovie);
        if (*c.file) {
            auto record = std::make_unique<aDetail>();
            record->FileName = QString::fromUtf8(c.file);
            node->setOwnedData(std::move(record));
        }
        EXPECT_EQ(CoverName(*node), QString::fromUtf8(c.name));
    }
}

// The zero is padding up to two digits and not a fixed prefix: 9 gives "09. x", 10 gives "10. x",
// and 100 keeps its three digits.
TEST(CoverNames, NumbersHaveTwoDigitsBelowTen) {
    const std::pair<int, const char*> cases[] = {
        {1, "01. x"}, {9, "09. x"}, {10, "10. x"}, {12, "12. x"}, {100, "100. x"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(CoverItemText(number, QStringLiteral("x")), QString::fromLatin1(text));
}

// Only the 100 pixel controls hit a half: 262.5 gives 262 and 288.5 - 50 = 238.5 gives 238, where
// rounding halves up would give 263 and 239. The odd widths come out whole, such as 312.5 - 49.5 =
// 263.
TEST(CoverNames, CentringRoundsHalvesToEven) {
    // (cover width, control width, left): 312.5 - 50 = 262.5 gives 262.
    const int cases[][3] = {
        {625, 100, 262}, {625, 99, 263}, {625, 101, 262}, {625, 103, 261}, {577, 100, 238}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[1]);
        EXPECT_EQ(CentredControlLeft(c[0], c[1]), c[2]);
    }
}

TEST_F(CoverDesignTest, TwelveMoviesGiveNumberedItemsThirtyPixelsApart) {
    open(FrontCoverCaption());
    NodeTree tree;
    fillProject(tree, movieFiles(12));
    ASSERT_EQ(design.addMpegNames(tree), 12);
    ASSERT_EQ(design.CoverTextCount(), 12);
    // Expected sizes are measured with the designer's own font, so the test holds whatever font
    // the machine provides.
    const QFontMetrics metrics(design.TextFont.qfont());
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const pCoverText& item = design.CoverTexts[size_t(k)];
        // `k` counts from 0 and the label from 1, so k = 8 gives "09" and k = 9 gives "10".
        const QString number = k < 9 ? QStringLiteral("0%1").arg(k + 1) : QString::number(k + 1);
        EXPECT_EQ(item.Lines, QStringList{number + QStringLiteral(". Movie %1.mpg").arg(k + 1)});
        EXPECT_EQ(item.Top, 10 + 30 * k);
        EXPECT_EQ(item.Left, 30);
        EXPECT_TRUE(item.Active);
        EXPECT_FALSE(item.Centred);
        EXPECT_EQ(item.Image.Index, k);
        // The control lies 8 pixels right of and below the item's place on the cover: 30 + 8 = 38
        // and 10 + 8 = 18 for the first item.
        EXPECT_EQ(item.Image.Pos, QPoint(38, 18 + 30 * k));
        // The control is 20 pixels wider than its text but has no extra height.
        EXPECT_EQ(item.Width, metrics.horizontalAdvance(item.Lines[0]) + 20);
        EXPECT_EQ(item.Height, metrics.height());
        EXPECT_EQ(item.Image.Bitmap.size(), QSize(item.Width, item.Height));
    }

    // A second click appends a second set from "01." at top 10.
    ASSERT_EQ(design.addMpegNames(tree), 12);
    ASSERT_EQ(design.CoverTextCount(), 24);
    EXPECT_EQ(design.CoverTexts[12].Lines[0], QStringLiteral("01. Movie 1.mpg"));
    EXPECT_EQ(design.CoverTexts[12].Top, 10);
    // The label and the top start over with the second set, but the control's index goes on,
    // because it must stay equal to the item's place in CoverTexts.
    EXPECT_EQ(design.CoverTexts[12].Image.Index, 12);
    // The twelfth item of the second set: 10 + 30 * 11 = 340, the same height as the twelfth of
    // the first.
    EXPECT_EQ(design.CoverTexts[23].Top, 340);
}

// Sixty movies added twice make 120 items, and the redraw has to get through them all without an
// exception.
TEST_F(CoverDesignTest, ItemsGrowPastAHundredAndOne) {
    open(FrontCoverCaption());
    NodeTree tree;
    fillProject(tree, movieFiles(60));
    design.addMpegNames(tree);
    design.addMpegNames(tree);
    ASSERT_EQ(design.CoverTextCount(), 120);
    EXPECT_EQ(design.CoverTexts[119].Image.Index, 119);
    EXPECT_NO_THROW(design.redraw());
}

TEST_F(CoverDesignTest, RearItemsAreCentredOnTheCover) {
    open(RearCoverCaption());
    ASSERT_EQ(design.CoverWidth, 625);
    NodeTree tree;
    fillProject(tree, {QStringLiteral("/m/a.mpg"), QStringLiteral("/m/longer name.mpg")});
    design.addMpegNames(tree);
    for (const pCoverText& item : design.CoverTexts) {
        SCOPED_TRACE(item.Lines[0].toStdString());
        // The width that is centred is the control's, with its 20 extra pixels, and not that of
        // the bare text.
        const int left = CentredControlLeft(625, item.Width);
        EXPECT_EQ(item.Left, left);
        EXPECT_EQ(item.Image.Pos.x(), 8 + left);
    }
}

TEST_F(CoverDesignTest, DeletingTheFirstOfThreeRenumbersTheRest) {
    open(FrontCoverCaption());
    NodeTree tree;
    fillProject(tree, movieFiles(3));
    design.addMpegNames(tree);

    // Nothing happens for a side picture (-1) or an index past the items.
    for (int current : {-1, 3, 100}) {
        design.CurrentCoverText = current;
        // A refused delete returns -1 and leaves the list alone; a successful one returns the
        // index it removed.
        EXPECT_EQ(design.deleteCurrent(), -1);
        EXPECT_EQ(design.CoverTextCount(), 3);
    }
    design.CurrentCoverText = 0;
    EXPECT_EQ(design.deleteCurrent(), 0);
    ASSERT_EQ(design.CoverTextCount(), 2);
    // The indexes close up after the removal so that they match the places in the list again. The
    // texts are not renumbered: the item now at index 0 still reads "02.".
    EXPECT_EQ(design.CoverTexts[0].Image.Index, 0);
    EXPECT_EQ(design.CoverTexts[1].Image.Index, 1);
    EXPECT_EQ(design.CoverTexts[0].Lines[0], QStringLiteral("02. Movie 2.mpg"));
    // The selection is cleared, so another delete does nothing until an item is chosen again.
    EXPECT_EQ(design.CurrentCoverText, -1);
}

TEST_F(CoverDesignTest, SidePicturesFitTheCoverAndStayInside) {
    struct Case {
        const char* side;
        QSize picture;
        QSize shown;
    };
    // A picture that reaches the cover's width or height is stretched to the whole cover without
    // keeping its proportions: 577 x 10 becomes 577 x 585. One smaller both ways, such as 600 x
    // 500 on the 625 x 585 rear, keeps its size.
    const Case cases[] = {
        {"Front Cover", {800, 600}, {577, 585}}, {"Front Cover", {300, 200}, {300, 200}},
        {"Front Cover", {577, 10}, {577, 585}},  {"Rear Cover", {300, 585}, {625, 585}},
        {"Rear Cover", {600, 500}, {600, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        SCOPED_TRACE(c.picture.width());
        open(QString::fromLatin1(c.side));
        design.loadSidePicture(solidBmp(dir, QStringLiteral("pic.bmp"), c.picture, kGreen));
        const CoverControl* picture = design.currentPicture();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Index, -1);
        // (8, 8) is the cover's top left corner in the coordinates of the controls.
        EXPECT_EQ(picture->Pos, QPoint(8, 8));
        EXPECT_EQ(picture->Bitmap.size(), c.shown);
        EXPECT_TRUE(picture->Visible);
    }
}

TEST_F(CoverDesignTest, SidePictureDragIsLimitedPerAxis) {
    open(FrontCoverCaption());
    design.loadSidePicture(solidBmp(dir, QStringLiteral("pic.bmp"), {300, 200}, kGreen));
    struct Step {
        QPoint pointer;
        QPoint after;
    };
    // The picture starts at (8, 8); the cover spans x 8..585, y 8..593.
    const Step steps[] = {
        {{-1, 0}, {8, 8}},      // left 7 refused
        {{277, 0}, {285, 8}},   // right edge at 585 taken
        {{1, 0}, {285, 8}},     // right edge past 585 refused
        {{-10, -1}, {275, 8}},  // top 7 refused, the left still moves
        {{0, 385}, {275, 393}}, // bottom edge at 593 taken
        {{5, 1}, {280, 393}},   // bottom past 593 refused, the left moves
        {{-300, -400}, {280, 393}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pointer.x());
        SCOPED_TRACE(s.pointer.y());
        design.drag(-1, s.pointer);
        EXPECT_EQ(design.currentPicture()->Pos, s.after);
    }
}

// Unlike a side picture, a text item is not held inside the cover. Its control moves by the
// offset, and Left and Top follow, 8 pixels less on each axis.
TEST_F(CoverDesignTest, TextItemMovesPastTheEdgeAndRedrawsItsControl) {
    open(FrontCoverCaption());
    NodeTree tree;
    fillProject(tree, movieFiles(1));
    design.addMpegNames(tree);
    design.redraw();
    const QSize size = design.CoverTexts[0].Image.Bitmap.size();

    EXPECT_TRUE(design.drag(0, {-100, -50}));
    const pCoverText& item = design.CoverTexts[0];
    // From (38, 18): 38 - 100 = -62 and 18 - 50 = -32, which puts the item at -70 and -40 on the
    // cover.
    EXPECT_EQ(item.Image.Pos, QPoint(-62, -32));
    EXPECT_EQ(item.Left, -70);
    EXPECT_EQ(item.Top, -40);
    EXPECT_EQ(item.Image.Bitmap.size(), size);
    // The frame is white; outside the cover the control shows black.
    EXPECT_EQ(item.Image.Bitmap.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(item.Image.Bitmap.pixel(1, 1), qRgb(0, 0, 0));

    EXPECT_TRUE(design.drag(0, {700, 100}));
    // -62 + 700 = 638 for the control, less 8 gives 630, beyond the right edge of the 577 pixel
    // front.
    EXPECT_EQ(design.CoverTexts[0].Left, 630);
}

TEST_F(CoverDesignTest, RedrawFillsStretchesAndDrawsTextInsideItsBox) {
    // Without a picture the fill colour shows everywhere.
    design.Side = FrontCoverCaption();
    design.show(dir.filePath(QStringLiteral("none.txt")));
    design.setBackground(QColor(kBlue));
    // No redraw() is called before this check: setBackground has to repaint the cover itself.
    EXPECT_EQ(inkBox(design.Cover, kBlue), QRect());

    // A 2 x 1 picture stretched: left half red, right half green.
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, kRed);
    halves.setPixel(1, 0, kGreen);
    const QString halvesFile = dir.filePath(QStringLiteral("halves.bmp"));
    ASSERT_TRUE(halves.save(halvesFile, "BMP"));
    design.CoverPictureFile = halvesFile;
    design.redraw();
    // The colours meet at 577 / 2 = 288.5. The samples at 280 and 300 keep clear of that seam, and
    // (576, 584) is the cover's last pixel, so the picture must reach the very edge.
    EXPECT_EQ(design.Cover.pixel(10, 10), kRed);
    EXPECT_EQ(design.Cover.pixel(280, 580), kRed);
    EXPECT_EQ(design.Cover.pixel(300, 0), kGreen);
    EXPECT_EQ(design.Cover.pixel(576, 584), kGreen);

    // Print mode: the item's text lies in its measured box, nothing outside it.
    open(FrontCoverCaption());
    NodeTree tree;
    fillProject(tree, movieFiles(1));
    design.addMpegNames(tree);
    design.PrintMode = true;
    design.redraw();
    const pCoverText& item = design.CoverTexts[0];
    // In print mode the text goes onto the cover itself, so the control over it is hidden.
    EXPECT_FALSE(item.Image.Visible);
    const QFontMetrics metrics(item.Font.qfont());
    const QRect box(item.Left, item.Top, metrics.horizontalAdvance(item.Lines[0]),
                    metrics.height());
    const QRect ink = inkBox(design.Cover, kRed);
    EXPECT_FALSE(ink.isEmpty());
    // One pixel of slack on each side leaves room for glyph edges that reach slightly past the
    // measured box.
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink)) << ink.x() << "," << ink.y();

    // Design mode: the cover stays clean; the control shows cover, text and frame.
    design.PrintMode = false;
    design.redraw();
    EXPECT_TRUE(design.CoverTexts[0].Image.Visible);
    // Going back to design mode must repaint the background, or the text printed above would still
    // be on the cover.
    EXPECT_EQ(inkBox(design.Cover, kRed), QRect());
    const QImage& control = design.CoverTexts[0].Image.Bitmap;
    EXPECT_EQ(control.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(control.pixel(control.width() - 1, control.height() - 1), qRgb(255, 255, 255));
    // This pixel lies inside the frame but in the spare width after the text, so the cover's red
    // shows through.
    EXPECT_EQ(control.pixel(control.width() - 3, control.height() / 2), kRed);
}

TEST_F(CoverDesignTest, PrintModeCopiesTheSidePictureUnscaled) {
    open(FrontCoverCaption());
    design.loadSidePicture(solidBmp(dir, QStringLiteral("pic.bmp"), {50, 40}, kGreen));
    // The picture goes from (8, 8) to (108, 68), which is (100, 60) on the cover once the 8 pixel
    // margin is taken off.
    design.drag(-1, {100, 60});
    design.PrintMode = true;
    design.redraw();
    EXPECT_FALSE(design.currentPicture()->Visible);
    // The box is exactly 50 x 40, so the picture was copied pixel for pixel at its place.
    EXPECT_EQ(inkBox(design.Cover, kRed), QRect(100, 60, 50, 40));
    design.PrintMode = false;
    design.redraw();
    EXPECT_TRUE(design.currentPicture()->Visible);
    EXPECT_EQ(inkBox(design.Cover, kRed), QRect());
}

TEST_F(CoverDesignTest, SpineLabelsAreCentredOnTheWindowHeight) {
    // A label of odd width, so that the half rounds to even.
    QString label;
    for (const char* candidate : {"ABC", "ABCD", "PELM", "Side", "VCD 1", "Movies", "xyz"}) {
        // Text widths depend on the machine's font, so the test looks for a label whose width is
        // odd. With an even width w / 2.0 is whole and the rounding would go untested.
        if (QFontMetrics(SpineLabelFont()).horizontalAdvance(QString::fromLatin1(candidate)) % 2) {
            label = QString::fromLatin1(candidate);
            break;
        }
    }
    ASSERT_FALSE(label.isEmpty());
    const int w = QFontMetrics(SpineLabelFont()).horizontalAdvance(label);
    const int h = QFontMetrics(SpineLabelFont()).height();
    // One label starts half its width below 320 and reads upwards, the other starts half its width
    // above and reads downwards, so both are centred on 320. With w = 41 the starts are 340.5,
    // rounded to 340, and 299.5, rounded to 300.
    EXPECT_EQ(SpineLabelY(900, label), int(Round(320 + w / 2.0)));
    EXPECT_EQ(SpineLabelY(2700, label), int(Round(320 - w / 2.0)));

    open(RearCoverCaption());
    design.SideLabel = label;
    design.PrintMode = true;
    design.redraw();
    EXPECT_TRUE(design.SpinesVisible);
    // The printed labels start 8 pixels lower than SpineLabelY says.
    const int leftY = int(Round(320 + w / 2.0)) + 8;
    const int rightY = int(Round(320 - w / 2.0)) + 8;
    const QImage left = design.Cover.copy(0, 0, 40, 585);
    const QImage right = design.Cover.copy(585, 0, 40, 585);
    const QRect leftInk = inkBox(left, kRed);
    // The copied strip counts x from 0, so its box is moved back by 585 to cover coordinates.
    const QRect rightInk = inkBox(right, kRed).translated(585, 0);
    // Reading upwards from (4, leftY); reading downwards from (624, rightY).
    EXPECT_TRUE(QRect(4, leftY - w, h, w).adjusted(-1, -1, 1, 1).contains(leftInk));
    EXPECT_TRUE(QRect(624 - h, rightY, h, w).adjusted(-1, -1, 1, 1).contains(rightInk));
    // The box check alone would accept a single letter. Ink over more than half the label's length
    // shows that the text runs along the spine.
    EXPECT_GT(leftInk.height(), w / 2);
    EXPECT_GT(rightInk.height(), w / 2);

    // The front shows no spines.
    open(FrontCoverCaption());
    design.PrintMode = true;
    design.redraw();
    EXPECT_FALSE(design.SpinesVisible);
    EXPECT_EQ(inkBox(design.Cover, kRed), QRect());
}

TEST_F(CoverDesignTest, TypingIntoTheSideLabelDrawsBothSpines) {
    open(RearCoverCaption());
    QString typed;
    for (QChar key : QStringLiteral("ABC")) {
        // The first argument is the text before the key takes effect, so `typed` grows only after
        // the call.
        design.typeSideLabel(typed, key);
        typed += key;
    }
    // Backspace after "ABC" must leave the spines showing "AB", just what the fresh designer below
    // has after typing A and B.
    design.typeSideLabel(typed, QChar('\b'));

    CoverDesign fresh;
    fresh.typeSideLabel(QString(), QChar('A'));
    fresh.typeSideLabel(QStringLiteral("A"), QChar('B'));
    EXPECT_EQ(design.LeftSpine, fresh.LeftSpine);
    EXPECT_EQ(design.RightSpine, fresh.RightSpine);
    // The spines have a black ground. Without these checks two blank pictures would also pass as
    // equal.
    EXPECT_FALSE(inkBox(design.LeftSpine, qRgb(0, 0, 0)).isEmpty());
    EXPECT_FALSE(inkBox(design.RightSpine, qRgb(0, 0, 0)).isEmpty());

    // Keys that type nothing leave the spines as they are.
    const QImage before = design.LeftSpine;
    design.typeSideLabel(QStringLiteral("AB"), QChar('\r'));
    EXPECT_EQ(design.LeftSpine, before);
}

TEST_F(CoverDesignTest, DetailsReplaceTheTextWhileTheControlKeepsItsSize) {
    open(FrontCoverCaption());
    NodeTree tree;
    fillProject(tree, movieFiles(1));
    design.addMpegNames(tree);
    // The size measured for the movie's name; the control has to keep it after the longer text is
    // set.
    const QSize size(design.CoverTexts[0].Width, design.CoverTexts[0].Height);
    const QString longer = QStringLiteral("A much longer title than the movie's file name");

    design.CurrentCoverText = -1;
    // With no item selected there is nothing to change, and setDetails reports that with false.
    EXPECT_FALSE(design.setDetails(longer, design.TextFont));
    design.CurrentCoverText = 0;
    ASSERT_TRUE(design.setDetails(longer, design.TextFont));
    design.redraw();
    EXPECT_EQ(design.CoverTexts[0].Image.Bitmap.size(), size);

    design.PrintMode = true;
    design.redraw();
    const QRect ink = inkBox(design.Cover, kRed);
    const int full = QFontMetrics(design.TextFont.qfont()).horizontalAdvance(longer);
    // 30 is the item's Left. Ink past the old control width shows that the printed text is not cut
    // off at the control's size.
    EXPECT_GT(ink.right(), 30 + size.width());
    // The last letter's ink may stop a little before its advance width ends, hence the 3 pixels of
    // tolerance.
    EXPECT_GE(ink.right(), 30 + full - 3);
}

TEST_F(CoverDesignTest, UnreadableBackgroundRaisesAndKeepsTheFill) {
    open(FrontCoverCaption());
    const QString missing = dir.filePath(QStringLiteral("gone.jpg"));
    design.CoverPictureFile = missing;
    // Set directly and not through setBackground, so that the redraw below, inside the try block,
    // is the call that raises.
    design.Background = QColor(kBlue);
    try {
        design.redraw();
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(missing));
    }
    // The cover is already blue although redraw() raised: the fill comes before the picture is
    // loaded, so a failed load leaves a plain cover.
    EXPECT_EQ(inkBox(design.Cover, kBlue), QRect());

    // An upper-case extension loads like a lower-case one.
    QImage green(20, 20, QImage::Format_RGB32);
    green.fill(kGreen);
    const QString upper = dir.filePath(QStringLiteral("BACK.JPG"));
    SaveJpeg(green, upper, 95);
    design.CoverPictureFile = upper;
    design.redraw();
    const QColor middle = design.Cover.pixelColor(288, 292);
    // JPEG does not keep colours exactly, so the middle pixel only has to be close to pure green.
    EXPECT_LT(middle.red(), 16);
    EXPECT_GT(middle.green(), 240);
}

TEST(CoverPictures, PlainPicturesArePlacedOnlyWhenMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile mine(RearCoverFile(dir.path()));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    // These bytes are not even a picture: a file that is there is kept whatever it holds.
    mine.write("painted by the user");
    mine.close();

    // True although only the front picture had to be made; leaving an existing file alone is no
    // failure.
    EXPECT_TRUE(PlaceCoverPictures(dir.path()));
    EXPECT_EQ(LoadToBitmap(FrontCoverFile(dir.path())).size(), QSize(577, 585));
    QFile kept(RearCoverFile(dir.path()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("painted by the user"));
    kept.close();

    // With the user's file gone, the next call makes the plain rear picture, in the rear cover's
    // own size.
    ASSERT_TRUE(QFile::remove(RearCoverFile(dir.path())));
    EXPECT_TRUE(PlaceCoverPictures(dir.path()));
    EXPECT_EQ(LoadToBitmap(RearCoverFile(dir.path())).size(), QSize(625, 585));
    EXPECT_FALSE(PlaceCoverPictures(dir.filePath(QStringLiteral("no/such/folder"))));
}
