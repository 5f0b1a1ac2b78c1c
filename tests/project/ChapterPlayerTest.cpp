/*
 * Checks the parts of the chapter player that need no window: time read-outs, picture sizes, the
 * choice of the file to play, the movie choice list, chapter list files and the rules of the
 * chapter edit fields. The first groups are plain functions fed from tables. The list file tests
 * share a fixture whose project model holds one selected movie; chapters go into that movie and
 * into the model's list box, are written to an IniFile and are read back into whichever movie is
 * selected then. The edit tests work on a single chapter record at 25 frames a second, where frame
 * number and time can each set the other.
 */
#include "project/ChapterPlayer.h"
#include "ProjectFixture.h"
#include "platform/HandlerGuard.h"
#include "platform/StrUtils.h"
#include "project/ChapterEdit.h"
#include "project/ChapterList.h"
#include "project/ProjectItems.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

// The three texts differ in rounding and in the room for the minutes. 151000 frames at 25 are 6040
// s, or 100 minutes 40 seconds: the scroll bar's read-out shows 100:40, the track bar's keeps the
// first two characters of the minutes and shows 10:40.
TEST(ChapterReadout, LengthPositionAndPageSize) {
    struct Case {
        int frames;
        double rate;
        const char* length;
        const char* scrollBar; // every digit of the minutes
        const char* trackBar;  // minutes held in two characters
    } cases[] = {
        {10625, 25, "07:05", "Frame 10625 (07:05)", "Frame 10625 (07:05)"},
        {1500, 25, "01:00", "Frame 1500 (01:00)", "Frame 1500 (01:00)"},
        {151000, 25, "100:40", "Frame 151000 (100:40)", "Frame 151000 (10:40)"},
        {0, 25, "00:00", "Frame 0 (00:00)", "Frame 0 (00:00)"},
        // 7 frames of 25 is 0.28 s: the length truncates, the read-out rounds.
        {7, 25, "00:00", "Frame 7 (00:00)", "Frame 7 (00:00)"},
        {20, 25, "00:00", "Frame 20 (00:01)", "Frame 20 (00:01)"},
        // Half a second rounds to the even neighbour.
        {1512, 25, "01:00", "Frame 1512 (01:00)", "Frame 1512 (01:00)"},
        {1537, 25, "01:01", "Frame 1537 (01:01)", "Frame 1537 (01:01)"},
        {1000, 29.97, "00:33", "Frame 1000 (00:33)", "Frame 1000 (00:33)"},
        {(5 * 60 + 7) * 25, 25, "05:07", "Frame 7675 (05:07)", "Frame 7675 (05:07)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MovieLengthText(c.frames, c.rate), c.length) << c.frames;
        EXPECT_EQ(PositionReadout(c.frames, c.rate, false), c.scrollBar);
        EXPECT_EQ(PositionReadout(c.frames, c.rate, true), c.trackBar);
    }
    // A page is one second of film, rounded to whole frames: 29.97 gives 30 and 23.976 gives 24.
    EXPECT_EQ(TrackBarPageSize(25), 25);
    EXPECT_EQ(TrackBarPageSize(29.97), 30);
    EXPECT_EQ(TrackBarPageSize(23.976), 24);
}

// The order of the checks shows in the mixed rows. An empty field or a size above 400 x 310 ends
// in Nothing, even when the other field is 0, as for 500 x 0. After that the width is judged
// before the height, so 0 x 0 resets only the width.
TEST(ChapterPicture, SizesWithAndWithoutBorder) {
    using O = ChapterPictureSize::Outcome;
    // source is the area to grab from the panel. The picture lies 2 pixels inside it, so a framed
    // grab starts at 0,0 and is 4 pixels larger each way: 244 x 180 becomes 248 x 184.
    struct Case {
        const char* w;
        const char* h;
        bool framed;
        O outcome;
        bool defaultSize;
        QRect source;
    } cases[] = {
        {"244", "180", true, O::Grab, true, QRect(0, 0, 248, 184)},
        {"244", "180", false, O::Grab, true, QRect(2, 2, 244, 180)},
        {"320", "240", true, O::Grab, false, QRect(0, 0, 324, 244)},
        {"320", "240", false, O::Grab, false, QRect(2, 2, 320, 240)},
        {"400", "310", false, O::Grab, false, QRect(2, 2, 400, 310)},
        // Equal numbers written otherwise are not the default size.
        {"0244", "180", false, O::Grab, false, QRect(2, 2, 244, 180)},
        {"", "180", false, O::Nothing, false, QRect()},
        {"244", "", false, O::Nothing, false, QRect()},
        {"401", "180", false, O::Nothing, false, QRect()},
        {"244", "311", false, O::Nothing, false, QRect()},
        {"500", "0", false, O::Nothing, false, QRect()},
        {"0", "180", false, O::ResetWidth, false, QRect()},
        {"ab", "180", false, O::ResetWidth, false, QRect()},
        {"-5", "180", false, O::ResetWidth, false, QRect()},
        {"0", "0", false, O::ResetWidth, false, QRect()},
        {"244", "0", false, O::ResetHeight, false, QRect()},
        {"244", "x", true, O::ResetHeight, false, QRect()},
    };
    for (const Case& c : cases) {
        const ChapterPictureSize r = ChapterPictureGeometry(c.w, c.h, c.framed);
        EXPECT_EQ(r.outcome, c.outcome) << c.w << " x " << c.h;
        // Only a Grab carries a geometry; the false and the empty rectangle in the other rows are
        // fillers.
        if (r.outcome != O::Grab)
            continue;
        EXPECT_EQ(r.defaultSize, c.defaultSize) << c.w << " x " << c.h;
        EXPECT_EQ(r.source, c.source) << c.w << " x " << c.h;
        EXPECT_EQ(r.video, QSize(StrToIntDef(c.w, 0), StrToIntDef(c.h, 0)));
        // The panel is 5 pixels larger than the video, one more than the framed grab takes.
        EXPECT_EQ(r.panel, r.video + QSize(5, 5));
    }
}

TEST(ChapterPlayerFile, VfapiSourceOnlyWhenTickedAndPresent) {
    aDetail d;
    d.FileName = "/v/a.mpg";
    // Ticked but without a VfapiFile the movie itself is played, so the tick alone never leads to
    // an empty file name.
    EXPECT_EQ(PlayerFileOf(d, true), "/v/a.mpg");
    d.VfapiFile = "/v/a.avi";
    EXPECT_EQ(PlayerFileOf(d, true), "/v/a.avi");
    EXPECT_EQ(PlayerFileOf(d, false), "/v/a.mpg");
}

// The choice list is sorted and each line keeps its node: a file name that is
// part of another's line, and one file added twice, still name their own node.
TEST(MovieChoiceList, LinesKeepTheirNodes) {
    // The movie with the longer name is added first and must still come last, so the order comes
    // from the sorting and not from the tree.
    ProjectModel m;
    NewProject(m);
    TreeNode* b = AddMPEGFile(m, "/v/movie.mpg.mpg", m.RootNode);
    TreeNode* a = AddMPEGFile(m, "/v/movie.mpg", m.RootNode);
    TreeNode* again = AddMPEGFile(m, "/v/movie.mpg", m.RootNode);
    const auto choices = MovieChoices(m);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].text, "/v/movie.mpg (" + a->data()->SelectionId + ")");
    EXPECT_EQ(choices[0].node, a);
    // Both lines start with the same file name; only the id in brackets and the stored node tell
    // the two entries apart.
    EXPECT_EQ(choices[1].node, again);
    EXPECT_EQ(choices[2].text, "/v/movie.mpg.mpg (" + b->data()->SelectionId + ")");
    EXPECT_EQ(choices[2].node, b);
    EXPECT_EQ(MovieChoiceIndex(choices, b), 2);
    EXPECT_EQ(MovieChoiceIndex(choices, again), 1);
    // A node that is no movie and a null pointer both give -1, the index for "no line chosen".
    EXPECT_EQ(MovieChoiceIndex(choices, m.RootNode), -1);
    EXPECT_EQ(MovieChoiceIndex(choices, nullptr), -1);
}

// The movie file need not exist, since only the model is used. A new movie already has one
// chapter, its entry at 0.000, so the counts below are one higher than the number of chapters
// added.
struct ChapterListFiles : ::testing::Test {
    ProjectModel m;
    ChapterSettings s;
    TreeNode* movie = nullptr;
    QTemporaryDir dir;
    void SetUp() override {
        NewProject(m);
        movie = AddMPEGFile(m, "/v/a.mpg", m.RootNode);
        m.Tree.select(movie);
        m.ListBox1.clear();
        // The list lines point at chapters that the movie owns, so they have to be rebuilt when
        // another movie is selected.
        for (auto& c : movie->data()->Chapters)
            m.ListBox1.add(c->TimeText, c.get());
    }
    // The frame is passed in rather than worked out, so a test can see that it is stored and read
    // on its own. The values used fit 25 frames a second: 12.050 s is 301.25 frames, kept as 301.
    void add(int seconds, int ms, int frame) {
        auto c = std::make_unique<aDetail>();
        c->Seconds = seconds;
        c->Milliseconds = ms;
        c->Frame = frame;
        c->TimeText = ChapterTimeText(seconds, ms);
        AddChapterToMPEG(m, s, std::move(c));
    }
    QStringList lines() const {
        QStringList out;
        for (const auto& l : m.ListBox1.lines)
            out << l.text;
        return out;
    }
};

TEST_F(ChapterListFiles, RoundTripKeepsThreeDigitThousandths) {
    add(12, 50, 301);
    add(4, 400, 110);
    add(100, 5, 2500);
    const QString path = dir.filePath("list.txt");
    IniFile out(path);
    WriteChapterList(out, m.ListBox1);
    ASSERT_TRUE(out.save());
    // The thousandths are stored as a plain number without leading zeros. Read back as a number,
    // 50 gives 12.050 again; read as digits after the point it would become 12.5.
    EXPECT_TRUE(out.text().contains("1Hund=50"));
    // The entry chapter is not counted: the list has four lines, the file says 3. Reading "count"
    // also shows that key names ignore case.
    EXPECT_EQ(IniFile(path).readInteger("Chapter", "count", -1), 3);

    // Into a second movie that already has a chapter: appended after it.
    TreeNode* other = AddMPEGFile(m, "/v/b.mpg", m.RootNode);
    m.Tree.select(other);
    m.ListBox1.clear();
    m.ListBox1.add("0.000", other->data()->Chapters[0].get());
    add(1, 0, 25);
    m.ProjectChanged = false;
    EXPECT_EQ(LoadChapterListInto(m, s, IniFile(path)), 3);
    EXPECT_TRUE(m.ProjectChanged);
    // The loaded chapters keep the order of the file and are not sorted by time, so 4.400 stays
    // behind 12.050.
    EXPECT_EQ(lines(), QStringList({"0.000", "1.000", "12.050", "4.400", "100.005"}));
    const aDetail& d = *other->data();
    ASSERT_EQ(d.Chapters.size(), 5u);
    // Index 0 is the entry and index 1 the chapter at 1.000, so the first loaded chapter is number
    // 2.
    const aDetail& first = *d.Chapters[2];
    EXPECT_EQ(first.Seconds, 12);
    EXPECT_EQ(first.Milliseconds, 50);
    EXPECT_EQ(first.Frame, 301);
    // A chapter's id is the movie's id with the last character replaced by the chapter's number.
    EXPECT_EQ(first.SelectionId, d.SelectionId.chopped(1) + "2");
    // Previous and Next must agree on both sides of the seam between old and loaded chapters.
    EXPECT_EQ(first.Previous, d.Chapters[1]->SelectionId);
    EXPECT_EQ(d.Chapters[1]->Next, first.SelectionId);
    EXPECT_EQ(first.JumpTiming, "immediate");
    EXPECT_EQ(first.LoopCount, "1");
    // The entry chapter has no tree node of its own: five chapters, four children.
    EXPECT_EQ(other->count(), 4);
    EXPECT_TRUE(m.TargetList.contains(d.Chapters[4]->SelectionId));

    // Loading again continues the numbering.
    EXPECT_EQ(LoadChapterListInto(m, s, IniFile(path)), 3);
    // The second load adds numbers 5, 6 and 7 to the existing 0 to 4.
    EXPECT_EQ(d.Chapters.back()->SelectionId, d.SelectionId.chopped(1) + "7");
}

TEST_F(ChapterListFiles, CountsKeysAndOddFiles) {
    const QString path = dir.filePath("list.txt");
    // Five chapters saved, then three over them: keys 4 and 5 stay, Count says 3.
    for (int i = 1; i <= 5; ++i)
        add(i, 0, i * 25);
    IniFile five(path);
    WriteChapterList(five, m.ListBox1);
    ASSERT_TRUE(five.save());
    DeleteChapterLine(m, 5);
    DeleteChapterLine(m, 4);
    // Opening the same path takes over the keys already there, and writing replaces only those of
    // the chapters still listed.
    IniFile three(path);
    WriteChapterList(three, m.ListBox1);
    ASSERT_TRUE(three.save());
    const IniFile back(path);
    EXPECT_EQ(back.readInteger("Chapters", "5Secs", 0), 5);
    // The count alone decides how many entries are read, so the left-over keys do no harm.
    EXPECT_EQ(ReadChapterList(back).size(), 3u);

    // Only the entry chapter: Count 0 and nothing loads.
    ClearAllChapters(m);
    IniFile empty(dir.filePath("empty.txt"));
    WriteChapterList(empty, m.ListBox1);
    EXPECT_EQ(empty.readInteger("Chapter", "Count", -1), 0);
    EXPECT_FALSE(empty.sectionExists("Chapters"));
    EXPECT_EQ(LoadChapterListInto(m, s, empty), 0);

    // No list at all, and a list with a missing key.
    IniFile odd;
    // A Count in a foreign section is not picked up.
    odd.setText("[Other]\nCount=4\n");
    EXPECT_TRUE(ReadChapterList(odd).empty());
    odd.setText("[Chapter]\nCount=1\n[Chapters]\n1Secs=12\n1Fram=300\n");
    ASSERT_EQ(ReadChapterList(odd).size(), 1u);
    // The missing 1Hund key reads as 0, while the frame still comes from the file.
    EXPECT_EQ(ReadChapterList(odd)[0].milliseconds, 0);
    EXPECT_EQ(LoadChapterListInto(m, s, odd), 1);
    EXPECT_EQ(lines().last(), "12.000");
    EXPECT_EQ(movie->data()->Chapters.back()->Frame, 300);

    // A damaged count is refused before anything is added.
    const size_t before = movie->data()->Chapters.size();
    // The check must come before the loop over the entries, or a count of two billion would fill
    // the movie with empty chapters.
    odd.setText("[Chapter]\nCount=2000000000\n");
    EXPECT_THROW(LoadChapterListInto(m, s, odd), EInOutError);
    EXPECT_EQ(movie->data()->Chapters.size(), before);
}

TEST_F(ChapterListFiles, NothingWithoutASelectedMovie) {
    IniFile list;
    list.setText("[Chapter]\nCount=1\n[Chapters]\n1Secs=12\n");
    // The cast gives the braced list a single element type, which a bare nullptr beside a
    // TreeNode* would not allow.
    for (TreeNode* node : {static_cast<TreeNode*>(nullptr), m.RootNode}) {
        m.Tree.select(node);
        m.ProjectChanged = false;
        EXPECT_EQ(LoadChapterListInto(m, s, list), 0);
        EXPECT_FALSE(m.ProjectChanged);
        EXPECT_EQ(movie->data()->Chapters.size(), 1u);
    }
}

aDetail Chapter12050() {
    aDetail r;
    r.Seconds = 12;
    r.Milliseconds = 50;
    r.Frame = 301;
    r.TimeText = "12.050";
    return r;
}

// The record's old frame number decides which field wins. If the typed number differs from it, the
// time is computed from the frames: 325 / 25 is 13.000. If it is the same, the frame is computed
// from the time: 20.050 s is 501.25 frames, cut to 501.
TEST(ChapterEditFields, ExitHandlersAndApplying) {
    const aDetail r = Chapter12050();
    ChapterEditFields f = ChapterEditFieldsOf(r);
    EXPECT_EQ(f.seconds, "12");
    EXPECT_EQ(f.thousandths, "050");
    EXPECT_EQ(f.frames, "301");

    struct Case {
        ChapterEditFields fields;
        int seconds, ms, frame;
        const char* text;
    } cases[] = {
        // A changed frame number sets the time from it.
        {{"12", "050", "325"}, 13, 0, 325, "13.000"},
        {{"99", "999", "1000"}, 40, 0, 1000, "40.000"},
        // The same frame number: the time sets the frame.
        {{"20", "050", "301"}, 20, 50, 501, "20.050"},
        {{"20", "5", "301"}, 20, 5, 500, "20.005"},
        // As after leaving the seconds field (the frames became 501).
        {{"20", "050", "501"}, 20, 40, 501, "20.040"},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh record, since applying an edit changes the frame number that the
        // next comparison would use.
        aDetail e = Chapter12050();
        ApplyChapterEdit(e, c.fields, 25);
        EXPECT_EQ(e.Seconds, c.seconds) << c.text;
        EXPECT_EQ(e.Milliseconds, c.ms) << c.text;
        EXPECT_EQ(e.Frame, c.frame) << c.text;
        EXPECT_EQ(e.TimeText, c.text);
    }

    f.seconds = "20";
    EXPECT_EQ(FramesForTimeFields(f, 25), "501");
    // 1000 frames at 29.97 last about 33.367 s; the expected 360 is that time cut to hundredths,
    // with a zero behind.
    f.frames = "1000";
    TimeFieldsForFrames(f, 29.97);
    EXPECT_EQ(f.seconds, "33");
    EXPECT_EQ(f.thousandths, "360");
    f.frames = "50";
    TimeFieldsForFrames(f, 25);
    EXPECT_EQ(f.seconds, "2");
    EXPECT_EQ(f.thousandths, "000");

    // A field that is no number leaves the record alone.
    aDetail e = Chapter12050();
    EXPECT_THROW(ApplyChapterEdit(e, {"x", "050", "301"}, 25), EConvertError);
    EXPECT_THROW(ApplyChapterEdit(e, {"12", "050", "3o1"}, 25), EConvertError);
    EXPECT_EQ(e.Seconds, 12);
    EXPECT_EQ(e.TimeText, "12.050");
    EXPECT_THROW(FramesForTimeFields({"12", "x", "1"}, 25), EConvertError);

    // "abc" passes because only the range is judged here; text that is no number is refused later,
    // when the edit is applied.
    for (const char* ok : {"0", "000", "999", "50", "abc"})
        EXPECT_TRUE(ThousandthsRangeMessage(ok).isEmpty()) << ok;
    for (const char* bad : {"1000", "-1", "2500"})
        EXPECT_FALSE(ThousandthsRangeMessage(bad).isEmpty()) << bad;
    EXPECT_EQ(ThousandthsText(5), "005");
    EXPECT_EQ(ThousandthsText(500), "500");
    // The text is held to three characters, so 1234 keeps its first three digits.
    EXPECT_EQ(ThousandthsText(1234), "123");
}

} // namespace
