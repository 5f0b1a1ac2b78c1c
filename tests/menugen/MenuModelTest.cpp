// The menu item model: chapter list resets, text items, the rubber band and
// the background sequence's names.
#include "menugen/MenuItemModel.h"
#include "menugen/StillMotionMenu.h"
#include "project/ProjectItems.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

// Checks the data model behind the menu generator: each test fills a MenuGenState, a project, a
// sequence mask or a font, calls a function of the model on it and compares the resulting fields.
// Most tests walk a table of cases and name the running case with SCOPED_TRACE, so a failure shows
// its row. Sources supplies numbered chapter entries, and Dirty gives an item values unlike the
// expected ones, so that a field that was reset can be told from one that was kept. Each test
// builds its own state, so their order does not matter.
QList<ChapterSource> Sources(int n) {
    QList<ChapterSource> out;
    for (int i = 0; i < n; ++i) {
        // The index is built into every field: source 1 is "ref-1", frame 25 and "/m/1.mpg". Those
        // are the values the reset table expects wherever an item takes something from its source.
        out << ChapterSource{QStringLiteral("ref-%1").arg(i), 25 * i,
                             QStringLiteral("/m/%1.mpg").arg(i)};
    }
    return out;
}

// Differs from the default font and from the Arial that Dirty sets, so the font left in an item
// shows which of the three it got.
const TMMFont kNameFont(QStringLiteral("MS Sans Serif"), -11, 0xFFFFFF);

// An item as a user left it: everything differs from the defaults.
void Dirty(pChapter& c) {
    c.Name = "old";
    c.Font = TMMFont(QStringLiteral("Arial"), -30, 0x00FF00);
    c.Visible = true;
    c.XPos = 50;
    c.YPos = 60;
    c.Style = "Flip";
    c.Fade = true;
    c.Frames = c.FromFrame = c.ToFrame = 9;
    c.PicWidth = 200;
    c.PicHeight = 150;
    c.AllFrames = false;
    c.MenuPage = 3;
    c.Background = "bg.jpg";
    c.Framed = false;
    c.FrameWidth = 7;
    c.FrameColor = 0x123456;
    c.Reference = "kept";
    c.FrameNo = 77;
    c.MpegFile = "kept.mpg";
    c.flipH = true;
    c.FilterY1 = 4;
}

} // namespace

// Runs ResetChapterItems once per row on a dirtied item. The columns hold what differs between
// mode and occasion; the fields that come out the same in every row are compared with fixed values
// in the loop.
TEST(ChapterItemReset, EachModeAndOccasionSetsItsColumnAndKeepsTheRest) {
    struct Case {
        const char* name;
        ChapterListMode mode;
        ChapterReset why;
        // The list line and the stored name are separate results: MPEGs at opening or on New list
        // "MPEG 2" but leave the item's own name empty.
        QString line, itemName;
        bool visible;
        // True in every chapters row and for MPEGs on a mode switch. Where it is false, these
        // fields must still hold Dirty's values, such as 200 x 150 and page 3.
        bool fullReset; // size, frames flag, page, background, framed
        // Kept apart from fullReset because MPEGs on a mode switch reset the size but keep the
        // frame's width 7 and colour 0x123456.
        bool newFrame;  // frame width and colour reset
        QString reference;
        // Only chapters at opening take the frame from the source, 25 * 1 = 25. The other rows
        // keep Dirty's 77.
        int frameNo;
        // Taken from the source in the MPEG rows only; chapters leave the old file name in place.
        QString mpegFile;
        // Chapters on a mode switch are the exception: they get a default font although the name
        // font is passed in.
        TMMFont font;
    };
    const Case cases[] = {
        {"chapters at opening", ChapterListMode::Chapters, ChapterReset::Opening, "Chapter 2",
         "Chapter 2", false, true, true, "ref-1", 25, "kept.mpg", kNameFont},
        {"chapters on a mode switch", ChapterListMode::Chapters, ChapterReset::ModeSwitch,
         "Chapter 2", "Chapter 2", false, true, true, "ref-1", 77, "kept.mpg", TMMFont()},
        {"chapters on New", ChapterListMode::Chapters, ChapterReset::New, "Chapter 2", "Chapter 2",
         false, true, true, "ref-1", 77, "kept.mpg", kNameFont},
        {"MPEGs on a mode switch", ChapterListMode::Mpegs, ChapterReset::ModeSwitch, "MPEG 2",
         "MPEG 2", true, true, false, "ref-1", 77, "/m/1.mpg", kNameFont},
        {"MPEGs at opening", ChapterListMode::Mpegs, ChapterReset::Opening, "MPEG 2", "", true,
         false, false, "kept", 77, "/m/1.mpg", kNameFont},
        {"MPEGs on New", ChapterListMode::Mpegs, ChapterReset::New, "MPEG 2", "", true, false,
         false, "kept", 77, "/m/1.mpg", kNameFont},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MenuGenState s;
        // Item 1 rather than item 0, so that mixing up the index from 0 with the number shown from
        // 1 is noticed: index 1 is listed as "Chapter 2".
        Dirty(s.ChapterItems[1]);
        const ChapterListResult r = ResetChapterItems(s, k.mode, k.why, Sources(3), kNameFont);
        // An ASSERT, because lines[1] is read below and a shorter list would be read past its end.
        ASSERT_EQ(r.lines.size(), 3);
        EXPECT_EQ(r.dropped, 0);
        EXPECT_EQ(r.lines[1], k.line);
        const pChapter& c = s.ChapterItems[1];
        EXPECT_EQ(c.Name, k.itemName);
        EXPECT_EQ(c.Visible, k.visible);
        EXPECT_FALSE(c.placed()) << "listed but not drawn until placed";
        EXPECT_EQ(c.Style, "Normal");
        EXPECT_FALSE(c.Fade);
        // Dirty left 9 in each of the three, so a sum of 3 shows that the old values are gone.
        EXPECT_EQ(c.Frames + c.FromFrame + c.ToFrame, 3);
        EXPECT_EQ(c.PicWidth, k.fullReset ? 174 : 200);
        EXPECT_EQ(c.PicHeight, k.fullReset ? 126 : 150);
        EXPECT_EQ(c.AllFrames, k.fullReset);
        EXPECT_EQ(c.MenuPage, k.fullReset ? 1 : 3);
        EXPECT_EQ(c.Background, k.fullReset ? QString() : QString("bg.jpg"));
        EXPECT_EQ(c.Framed, k.fullReset);
        EXPECT_EQ(c.FrameWidth, k.newFrame ? 2 : 7);
        EXPECT_EQ(c.FrameColor, k.newFrame ? 0xFFFFFF : 0x123456);
        EXPECT_EQ(c.Reference, k.reference);
        EXPECT_EQ(c.FrameNo, k.frameNo);
        EXPECT_EQ(c.MpegFile, k.mpegFile);
        EXPECT_EQ(c.Font, k.font);
        EXPECT_TRUE(c.flipH) << "never reset here";
        EXPECT_EQ(c.FilterY1, 4);
    }
}

// The list holds kMenuItems = 101 entries, so 105 sources leave 105 - 101 = 4 dropped. The last
// item, index 100, must still be filled from source 100.
TEST(ChapterItemReset, ListsTheFirst101AndCountsTheRest) {
    MenuGenState s;
    const ChapterListResult r = ResetChapterItems(s, ChapterListMode::Chapters,
                                                  ChapterReset::Opening, Sources(105), kNameFont);
    EXPECT_EQ(r.lines.size(), kMenuItems);
    EXPECT_EQ(r.lines.last(), "Chapter 101");
    EXPECT_EQ(r.dropped, 4);
    EXPECT_EQ(s.ChapterItems[100].Reference, "ref-100");
}

TEST(ChapterItemReset, SourcesAreTheSelectedMoviesChaptersOrEveryTrack) {
    ProjectModel m;
    m.resetProject();
    TreeNode* first = AddMPEGFile(m, "/movies/a.mpg", m.RootNode);
    TreeNode* second = AddMPEGFile(m, "/movies/b.mpg", m.RootNode);
    second->data()->VfapiFile = "/movies/b.avi";
    aDetail* movie = first->data();
    // Starts at 1 because entry 0 of the result stands for the movie itself. With the two chapters
    // added here the list has three entries, and "chap-2" at frame 200 is the last.
    for (int i = 1; i < 3; ++i) {
        auto chapter = std::make_unique<aDetail>();
        chapter->SelectionId = QStringLiteral("chap-%1").arg(i);
        chapter->Frame = 100 * i;
        movie->Chapters.push_back(std::move(chapter));
    }
    // The chapters listed are those of the selected movie, so the selection has to be made before
    // the call.
    m.Tree.select(first);
    const QList<ChapterSource> chapters = ChapterSourcesOf(m, ChapterListMode::Chapters, false);
    ASSERT_EQ(chapters.size(), 3);
    EXPECT_EQ(chapters[0].reference, movie->SelectionId) << "item 0 is the movie's own entry";
    EXPECT_EQ(chapters[2].reference, "chap-2");
    EXPECT_EQ(chapters[2].frame, 200);
    // The call also decides where the model's current detail ends up, so another way of walking
    // the chapters that left CurDetail elsewhere would fail here.
    EXPECT_EQ(m.CurDetail, movie->Chapters.back().get()) << "left on the last chapter";

    // The first movie is still selected, yet both tracks come back. The second is listed under its
    // VfapiFile instead of its MPEG name; the first has none set here and keeps "/movies/a.mpg".
    const QList<ChapterSource> tracks = ChapterSourcesOf(m, ChapterListMode::Mpegs, true);
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0].mpegFile, "/movies/a.mpg");
    EXPECT_EQ(tracks[1].mpegFile, "/movies/b.avi");
    EXPECT_EQ(tracks[1].reference, second->data()->SelectionId);
}

TEST(TextItems, NewItemsTakeTheDefaultsEvenInAReusedSlot) {
    MenuGenState s;
    const TMMFont font(QStringLiteral("Arial"), -20, 0x0000FF);
    ASSERT_EQ(AddTextItem(s, {"a"}, font, 1, 2, 3, 4, 2), 0);
    // AddTextItem has no parameter for these fields, so a value left over in the slot would show
    // up in the next item unless deleting or adding clears it.
    s.TextItems[0].CenterTO = true;
    s.TextItems[0].RotateBy = 90;
    s.TextItems[0].FromFrame = 5;
    s.TextItems[0].ToFrame = 6;
    s.TextItems[0].Reference = "x";
    DeleteTextItem(s, 0);
    EXPECT_EQ(s.TextCount, 0);
    // Slot 0 is free again after the deletion, so the new item must land on the values set above.
    ASSERT_EQ(AddTextItem(s, {"b", "c"}, font, 10, 20, 30, 40, 3), 0);
    const pTexte& t = s.TextItems[0];
    EXPECT_EQ(t.Lines, (QStringList{"b", "c"}));
    EXPECT_EQ(t.Font, font);
    EXPECT_TRUE(t.Visible);
    EXPECT_TRUE(t.AllFrames);
    EXPECT_FALSE(t.Scroll);
    EXPECT_FALSE(t.CenterTO);
    EXPECT_EQ(t.RotateBy, 0);
    EXPECT_EQ(t.FromFrame + t.ToFrame, 0);
    EXPECT_EQ(t.PperF, 1);
    EXPECT_TRUE(t.Reference.isEmpty());
    EXPECT_TRUE(t.BackGroundImage.isEmpty());
    EXPECT_EQ(QRect(t.XPos, t.YPos, t.CWidth, t.CHeight), QRect(10, 20, 30, 40));
    EXPECT_EQ(t.MenuPage, 3);
}

TEST(TextItems, DeletingMovesTheLaterItemsDownAndTheArrayRefusesA102nd) {
    MenuGenState s;
    for (int i = 0; i < 5; ++i) {
        AddTextItem(s, {QString::number(i)}, TMMFont(), 0, 0, 1, 1, 1);
    }
    // Items 0 1 2 3 4 become 0 1 3 4: slot 2 now holds "3", slot 3 holds "4", and the vacated slot
    // 4 must be emptied.
    DeleteTextItem(s, 2);
    EXPECT_EQ(s.TextCount, 4);
    EXPECT_EQ(s.TextItems[2].Lines, QStringList{"3"});
    EXPECT_EQ(s.TextItems[3].Lines, QStringList{"4"});
    EXPECT_TRUE(s.TextItems[4].Lines.isEmpty());
    DeleteTextItem(s, 7); // beyond the items in use: nothing
    EXPECT_EQ(s.TextCount, 4);

    MenuGenState full;
    for (int i = 0; i < kMenuItems; ++i) {
        ASSERT_EQ(AddTextItem(full, {}, TMMFont(), 0, 0, 1, 1, 1), i);
    }
    // A full array is reported with -1 instead of an index, and the count must stay as it was.
    // Callers have to check the result before they use it as an index.
    EXPECT_EQ(AddTextItem(full, {"one too many"}, TMMFont(), 0, 0, 1, 1, 1), -1);
    EXPECT_EQ(full.TextCount, kMenuItems);
}

TEST(RubberBand, CornersAreOrderedAndStopAtThePageEdge) {
    struct Case {
        QPoint from, to;
        int height;
        // Left, top, right and bottom, in that order, whichever way the mouse was dragged. For
        // (600, 100) to (800, -20) the right edge stops at 704 and the top at 0, giving 600, 0,
        // 704, 100. The limit itself is a valid edge: 704, not 703.
        Band band;
    };
    const Case cases[] = {
        {{100, 50}, {300, 200}, 576, {100, 50, 300, 200}},
        {{300, 200}, {100, 50}, 576, {100, 50, 300, 200}},
        {{600, 100}, {800, -20}, 576, {600, 0, 704, 100}},
        {{10, 400}, {-5, 700}, 480, {0, 400, 10, 480}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(BandBetween(k.from, k.to, 704, k.height), k.band);
    }
}

TEST(SequenceMask, TheNumberIsTheDigitsJustBeforeTheExtension) {
    struct Case {
        const char* file;
        const char* prefix;
        // The prefix followed by as many zeros as the number had digits, without the extension. A
        // name with no digits before its extension, such as "title", is its own first name.
        const char* first;
        // Counts only the last run of digits: "clip10_0005" gives 4, and the 10 stays in the
        // prefix.
        int digits;
    };
    const Case cases[] = {
        {"/frames/intro0042.bmp", "intro", "intro0000", 4},
        {"/frames/clip10_0005.jpg", "clip10_", "clip10_0000", 4},
        {"/frames/seq-0000012.JPG", "seq-", "seq-0000000", 7},
        {"/frames/title.jpg", "title", "title", 0},
        {"/frames/007.jpeg", "", "000", 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        const SequenceMask m = SequenceMaskOf(k.file);
        EXPECT_EQ(m.dir, "/frames/");
        EXPECT_EQ(m.prefix, k.prefix);
        EXPECT_EQ(m.firstName, k.first);
        EXPECT_EQ(m.digits, k.digits);
    }
    EXPECT_EQ(StandardSequenceMask("/p").firstName, "seq-0000000");
    EXPECT_EQ(StandardSequenceMask("/p").dir, "/p/seq/");
}

TEST(SequenceMask, FirstPictureIsJpegThenBitmapInAnyCaseAndTheSequenceIsCounted) {
    QTemporaryDir dir;
    // An ASSERT inside a lambda leaves only the lambda, so after a failed open the test goes on
    // and its later checks fail as well.
    auto touch = [&](const QString& name) {
        QFile f(dir.path() + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // The mask is made from picture 42, but resolving looks for number 0: the first call fails on
    // the empty folder, and the later one succeeds with intro0000 although intro0042.bmp never
    // exists.
    SequenceMask m = SequenceMaskOf(dir.path() + "/intro0042.bmp");
    EXPECT_FALSE(ResolveSequence(m));
    touch("intro0000.bmp");
    touch("intro0001.bmp");
    touch("intro0002.bmp");
    // Has another prefix, so it must not be counted: the result below is 3, not 4.
    touch("other0000.bmp");
    EXPECT_TRUE(ResolveSequence(m));
    EXPECT_EQ(m.ext, ".bmp");
    EXPECT_EQ(CountSequenceFiles(m), 3);
    // Now both kinds exist for number 0. The JPEG wins, and the count falls from 3 to 1 because
    // only files of the resolved extension belong to the sequence.
    touch("intro0000.JPG");
    EXPECT_TRUE(ResolveSequence(m));
    EXPECT_EQ(m.ext, ".JPG") << "a camera's upper-case name is found";
    // The extension must be kept as it is written on disk, or the joined name would not open on a
    // file system that tells upper from lower case.
    EXPECT_TRUE(QFile::exists(m.dir + m.firstName + m.ext));
    EXPECT_EQ(CountSequenceFiles(m), 1);
}

TEST(MenuFont, SizeAndHeightAreOneQuantityAndTheFaceIsCut) {
    TMMFont f;
    EXPECT_EQ(f.Size(), 8);
    EXPECT_LT(f.Color, 0) << "a new font has the window-text system colour";
    EXPECT_EQ(f.qcolor(), QColor(Qt::black));
    f.setSize(14);
    // Height is the negative pixel height, size * PixelsPerInch / 72 rounded. At 96 pixels per
    // inch, 14 * 96 / 72 = 18.67 gives -19; at 72, size 10 gives exactly -10.
    EXPECT_EQ(f.Height, -19);
    f.PixelsPerInch = 72;
    f.setSize(10);
    EXPECT_EQ(f.Height, -10);
    f.setName(QString(40, 'x'));
    EXPECT_EQ(f.Name().size(), 31);
    EXPECT_EQ(FontStandIn("Times New Roman"), "DejaVu Serif");
    EXPECT_EQ(FontStandIn("MS Sans Serif"), "DejaVu Sans");
    EXPECT_EQ(TMMFont("Arial", -19, 0xFFFFFF).qfont().pixelSize(), 19);
    TMMFont chosen;
    QFont q(QStringLiteral("DejaVu Serif"));
    q.setPixelSize(25);
    q.setItalic(true);
    // Colours have red in the lowest byte, so 0x0000FF is red and not blue. The pixel size 25
    // comes back as Height -25.
    chosen.assign(q, 0x0000FF);
    EXPECT_EQ(chosen.Height, -25);
    EXPECT_EQ(chosen.Style, TMMFont::Italic);
    EXPECT_EQ(chosen.qcolor(), QColor(Qt::red));
}

// The page preview, the still and motion generators and the select menus all
// draw the items of one rule: visible, placed (not at 1, 1) and on the page,
// among the first lines of the chapter list.
TEST(TakingPartItems, VisiblePlacedItemsOfThePageAmongTheListedLines) {
    MenuGenState state;
    auto item = [&](int i, bool visible, int x, int y, int page) {
        pChapter& c = state.ChapterItems[size_t(i)];
        c.Visible = visible;
        c.XPos = x;
        c.YPos = y;
        c.MenuPage = page;
    };
    item(0, true, 10, 10, 0);
    item(1, false, 10, 10, 0); // hidden
    item(2, true, 1, 1, 0);    // not placed
    item(3, true, 1, 40, 0);   // placed: only (1, 1) means not placed
    item(4, true, 10, 10, 1);  // on the next page
    item(5, true, 10, 10, 0);
    // The last slot of the array. It is reached only when the count of lines covers the whole
    // array, which shows that a count that is too large is cut to the items and not refused.
    item(kMenuItems - 1, true, 10, 10, 0);
    struct Case {
        const char* name;
        // Items with an index below this count take part, so with 5 lines item 5 is already out. A
        // negative count acts like 0.
        int lines, page;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"first page, six lines", 6, 0, {0, 3, 5}},
        {"second page", 6, 1, {4}},
        {"an item beyond the lines is left out", 5, 0, {0, 3}},
        {"no lines", 0, 0, {}},
        {"a negative count lists nothing", -3, 0, {}},
        {"more lines than items stop at the last item",
         kMenuItems + 5,
         0,
         {0, 3, 5, kMenuItems - 1}},
        {"a page nobody is on", 6, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TakingPartItems(state, c.lines, c.page), c.expected);
        EXPECT_EQ(PlanMenuFrames(state, c.lines, c.page, 1).items, c.expected)
            << "the motion generator's frames take the same items";
    }
}

// "Assign all red marked to all other Chapters": each marked field reaches
// every listed item and nothing else changes, neither in other fields nor in
// items below the list.
TEST(MarkedItemFields, EachMarkedFieldReachesEveryListedItemAndNothingElse) {
    struct Case {
        const char* name;
        // Sets the marks, while expect writes the same change by hand into a copy of the old item.
        // A new marked field needs both, or the comparison proves nothing about it.
        std::function<void(MarkedItemFields&)> mark;
        std::function<void(pChapter&)> expect;
    };
    const Case cases[] = {
        {"nothing marked", [](MarkedItemFields&) {}, [](pChapter&) {}},
        {"position",
         [](MarkedItemFields& m) {
             m.xPos = 120;
             m.yPos = 80;
         },
         [](pChapter& c) {
             c.XPos = 120;
             c.YPos = 80;
         }},
        {"size",
         [](MarkedItemFields& m) {
             m.picWidth = 90;
             m.picHeight = 70;
         },
         [](pChapter& c) {
             c.PicWidth = 90;
             c.PicHeight = 70;
         }},
        {"appearance", [](MarkedItemFields& m) { m.style = "Fade From Top"; },
         [](pChapter& c) { c.Style = "Fade From Top"; }},
        {"fade out", [](MarkedItemFields& m) { m.fade = false; },
         [](pChapter& c) { c.Fade = false; }},
        {"frames",
         [](MarkedItemFields& m) {
             m.frames = 12;
             m.fromFrame = 2;
             m.toFrame = 30;
         },
         [](pChapter& c) {
             c.Frames = 12;
             c.FromFrame = 2;
             c.ToFrame = 30;
         }},
        {"cropping",
         [](MarkedItemFields& m) {
             m.cropTop = 5;
             m.cropBottom = 6;
         },
         [](pChapter& c) {
             c.FilterY1 = 5;
             c.FilterY2 = 6;
         }},
        {"frame",
         [](MarkedItemFields& m) {
             m.framed = true;
             m.frameColour = 0x0000FF;
             m.frameWidth = 3;
         },
         [](pChapter& c) {
             c.Framed = true;
             c.FrameColor = 0x0000FF;
             c.FrameWidth = 3;
         }},
        {"background cleared by an item without one",
         [](MarkedItemFields& m) { m.background = ""; }, [](pChapter& c) { c.Background.clear(); }},
        {"picture effects",
         [](MarkedItemFields& m) {
             m.allFrames = true;
             m.inverted = true;
             m.grayscale = true;
             // A marked false has to be copied like any other value. Dirty sets flipH to true, so
             // treating false as "not marked" would fail here.
             m.flipH = false;
             m.flipV = true;
         },
         [](pChapter& c) {
             c.AllFrames = true;
             c.Inverted = true;
             c.Grayscale = true;
             c.flipH = false;
             c.flipV = true;
         }},
        {"shown", [](MarkedItemFields& m) { m.visible = false; },
         [](pChapter& c) { c.Visible = false; }},
    };
    constexpr int lines = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuGenState state;
        // Runs one past the list on purpose: items 0 to 2 are listed, and item 3 is there to show
        // that the copy stops.
        for (int i = 0; i <= lines; ++i) {
            Dirty(state.ChapterItems[size_t(i)]);
            // Each item gets its own name, so copying a whole item instead of its marked fields
            // would be noticed.
            state.ChapterItems[size_t(i)].Name = QStringLiteral("item %1").arg(i);
        }
        const MenuGenState before = state;
        MarkedItemFields marked;
        c.mark(marked);
        CopyMarkedFields(state, marked, lines);
        for (int i = 0; i < lines; ++i) {
            SCOPED_TRACE(i);
            pChapter expected = before.ChapterItems[size_t(i)];
            c.expect(expected);
            // Compares the item as a whole, so a change to a field that was not marked fails too.
            EXPECT_TRUE(state.ChapterItems[size_t(i)] == expected);
        }
        EXPECT_TRUE(state.ChapterItems[size_t(lines)] == before.ChapterItems[size_t(lines)])
            << "an item below the list keeps its fields";
    }
}

TEST(MarkedItemFields, TheCountOfLinesIsHeldToTheItems) {
    MarkedItemFields marked;
    marked.xPos = 7;
    // -1 and 0 must copy nothing, while 101 and 111 must both reach the last item. Without the
    // limit, 111 would write past the end of the items.
    for (const int lines : {-1, 0, kMenuItems, kMenuItems + 10}) {
        SCOPED_TRACE(lines);
        MenuGenState state;
        CopyMarkedFields(state, marked, lines);
        // A fresh item has XPos 0, so a 7 can only come from the copy.
        EXPECT_EQ(state.ChapterItems[0].XPos, lines > 0 ? 7 : 0);
        EXPECT_EQ(state.ChapterItems[kMenuItems - 1].XPos, lines > 0 ? 7 : 0);
    }
}
