/*
 * These tests drive the chapter functions of a project and check what they leave behind. A movie
 * is added to a fresh project and selected, because the inputs take no movie argument and work on
 * the selection; typed text then goes through the seconds, minutes, frames or interval input, or
 * straight to the conversions beneath them. Results are read back from the movie record's chapter
 * list, where index 0 is the entry chapter, and from the tree, the list box, the jump targets and
 * the links between records. Message boxes are answered by a scripted prompt, so an expected
 * message has to be queued before the call that shows it.
 */
#include "project/Chapters.h"
#include "MediaFixtures.h"
#include "ProjectFixture.h"
#include "platform/HandlerGuard.h"
#include "platform/ScriptedPrompt.h"
#include "platform/StrUtils.h"
#include "project/ChapterList.h"
#include "project/EntryPoints.h"
#include "project/ProjectItems.h"

#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

// The rate stays text, as a user would type it, so that a test can pass a decimal comma or
// something that is no number at all.
ChapterSettings Ntsc(const QString& rate) {
    ChapterSettings s;
    s.tv = TvSystem::Ntsc;
    s.ntscRate = rate;
    return s;
}

// A project with one movie (selection-m1-0 under the root), selected.
struct OneMovie : ::testing::Test {
    ProjectModel m;
    TreeNode* movie = nullptr;
    // The order matters: NewProject comes before RootNode is used as the parent, and the selection
    // comes last because the inputs find their movie through it.
    void SetUp() override {
        NewProject(m);
        movie = AddMPEGFile(m, "/v/a.mpg", m.RootNode);
        m.Tree.select(movie);
    }
    aDetail& d() { return *movie->data(); }
    // Index 0 is the entry chapter, so the first chapter a test adds is ch(1). The index isn't
    // checked; assert the size first where a chapter may be missing.
    aDetail& ch(int i) { return *d().Chapters[size_t(i)]; }
    // Starts at 1 to leave out the entry chapter. The times come in the order of the list, which
    // is the order of adding and not of time.
    QStringList times() {
        QStringList out;
        for (size_t i = 1; i < d().Chapters.size(); ++i)
            out << d().Chapters[i]->TimeText;
        return out;
    }
};

} // namespace

// Settings left at their defaults give 25 frames a second. An NTSC rate is read from its text with
// either a point or a comma.
TEST(ChapterRate, RuleAndRefusedRates) {
    EXPECT_EQ(ChapterFrameRate(ChapterSettings{}), 25.0);
    EXPECT_EQ(ChapterFrameRate(Ntsc("29.97")), 29.97);
    EXPECT_EQ(ChapterFrameRate(Ntsc("29,97")), 29.97);
    EXPECT_EQ(ChapterFrameRate(Ntsc("30")), 30.0);
    EXPECT_EQ(ChapterFrameRate(Ntsc("23,976")), 23.976);
    // Zero and a negative rate are readable numbers, yet they have to fail with the same error as
    // text that is none, since a chapter's frame is worked out from the rate.
    for (const char* bad : {"0", "-30", "abc", ""}) {
        try {
            ChapterFrameRate(Ntsc(bad));
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(),
                      QString::fromUtf8("'%1' is not a valid floating point value").arg(bad));
        }
    }
}

// Covers both directions: time text to a frame number, and a frame number back to a time.
TEST(ChapterTime, Conversions) {
    struct Case {
        const char* input; // seconds text, or "#n" for a frame number
        double rate;
        int seconds, ms, frame;
        const char* text;
    };
    // Fractions are cut, not rounded. The 373 for 12.5 s at 29.97 fits cutting both parts on their
    // own: 12 * 29.97 = 359.64 gives 359 and 0.5 * 29.97 = 14.985 gives 14, while the product in
    // one go, 374.625, would give 374. Times keep two decimals: 12.345 becomes 12.340, and frame
    // 1000 at 29.97, which is 33.366 s, becomes 33.360.
    const Case cases[] = {
        {"12.5", 25, 12, 500, 312, "12.500"},
        {"12.5", 29.97, 12, 500, 373, "12.500"},
        {"0.5", 25, 0, 500, 12, "0.500"},
        {"12.05", 25, 12, 50, 301, "12.050"},
        {"12.345", 25, 12, 340, 308, "12.340"},
        {"12.", 25, 12, 0, 300, "12.000"},
        {"7", 25, 7, 0, 175, "7.000"},
        {"#110", 25, 4, 400, 110, "4.400"},
        {"#1000", 29.97, 33, 360, 1000, "33.360"},
        {"#25", 25, 1, 0, 25, "1.000"},
    };
    for (const Case& c : cases) {
        aDetail d;
        const QString in = c.input;
        if (in.startsWith('#')) {
            TimeFromFrame(in.mid(1).toInt(), c.rate, d);
        } else {
            // The text "7" has no point to find, so the split must also cope with the position Pos
            // returns for that and still give 0 milliseconds.
            SplitTimeText(in, Pos(".", in), d);
            // Uses the seconds and milliseconds the split has just stored, so the frame belongs to
            // the shortened time: 12.345 counts as 12.34 and gives 300 + 8 = 308.
            d.Frame = FrameFromTime(d.Seconds, d.Milliseconds, c.rate);
        }
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(d.Seconds, c.seconds);
        EXPECT_EQ(d.Milliseconds, c.ms);
        EXPECT_EQ(d.Frame, c.frame);
        EXPECT_EQ(d.TimeText, c.text);
    }
}

TEST_F(OneMovie, SecondsInput) {
    SecondsInput(m, Ntsc("29,97"), "12.5");
    EXPECT_EQ(ch(1).TimeText, "12.500");
    EXPECT_EQ(ch(1).Frame, 373);
    // Cleared here so that the check after the loop can only be met by the ignored inputs
    // themselves.
    m.ProjectChanged = false;
    // None of these adds a chapter or throws. A comma is no decimal sign here, unlike in the NTSC
    // rate.
    for (const char* ignored : {"", "12,5", "0", "abc", "-3", "-0.5"})
        SecondsInput(m, ChapterSettings{}, ignored);
    EXPECT_TRUE(m.ProjectChanged); // every key marks the project changed
    EXPECT_EQ(times(), QStringList({"12.500"}));
    // Scientific notation is not passed over like "abc" but ends in a conversion error. Neither
    // this nor the unusable rate below may leave a chapter behind, which the last check confirms.
    EXPECT_THROW(SecondsInput(m, ChapterSettings{}, "1e3"), EConvertError);
    EXPECT_THROW(SecondsInput(m, Ntsc("0"), "5"), EConvertError);
    EXPECT_EQ(times(), QStringList({"12.500"}));
}

TEST_F(OneMovie, MinutesInput) {
    ScriptedPrompt script;
    script.expectMessage(pbOk, "Please type use this input: xx:xx");
    // Seconds above 59 are simply added up: 60 + 75 = 135.
    EXPECT_EQ(MinutesInput(m, ChapterSettings{}, "1:75"), "00:00");
    // Only two digits after the colon count, so this is 60 + 23 = 83 seconds.
    EXPECT_EQ(MinutesInput(m, ChapterSettings{}, "1:234"), "00:00");
    // Zero is a valid time here, unlike in the seconds input: a chapter at 0.000 is added beside
    // the entry chapter.
    EXPECT_EQ(MinutesInput(m, ChapterSettings{}, "00:00"), "00:00");
    // Without a colon the text doesn't fit the xx:xx form, which brings up the scripted message
    // and adds nothing.
    EXPECT_EQ(MinutesInput(m, ChapterSettings{}, "2"), "00:00");
    EXPECT_EQ(MinutesInput(m, ChapterSettings{}, "-1:10"), "00:00"); // negative: nothing
    EXPECT_THROW(MinutesInput(m, ChapterSettings{}, "a:10"), EConvertError);
    EXPECT_EQ(times(), QStringList({"135.000", "83.000", "0.000"}));
    // 135 seconds at the default 25 frames a second.
    EXPECT_EQ(ch(1).Frame, 3375);
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
    EXPECT_EQ(script.seen().at(0).caption, "Wrong input");
}

TEST_F(OneMovie, FramesInput) {
    ScriptedPrompt script;
    script.expectMessage(pbOk, "Please typ in only frame numbers.");
    // The returned text is what the field shows afterwards: empty once the chapter is taken, the
    // typed text unchanged when it isn't.
    EXPECT_EQ(FramesInput(m, ChapterSettings{}, "110"), "");
    EXPECT_EQ(FramesInput(m, ChapterSettings{}, "12.5"), "12.5");
    for (const char* ignored : {"0", "x", "-5", ""})
        EXPECT_EQ(FramesInput(m, ChapterSettings{}, ignored), ignored);
    EXPECT_EQ(FramesInput(m, Ntsc("29.97"), "1000"), "");
    EXPECT_EQ(times(), QStringList({"4.400", "33.360"}));
    EXPECT_EQ(ch(1).Frame, 110);
    EXPECT_TRUE(script.failures().isEmpty());
    EXPECT_EQ(script.seen().at(0).caption, "Wrong format");
}

TEST_F(OneMovie, EveryNSeconds) {
    struct Case {
        const char* every;
        const char* length;
        QStringList want;
    };
    // A chapter must lie before the length less one second. With 05:01 the limit is 300, so 300
    // itself is left out; with 05:02 it is 301 and 300 gets in. In the same way "1" over 0:03
    // stops after 1.000, because 2 is not below 2.
    const Case cases[] = {
        // none in the last second, where vcdxbuild would move it
        {"60", "05:00", {"60.000", "120.000", "180.000", "240.000"}},
        {"60", "05:01", {"60.000", "120.000", "180.000", "240.000"}},
        {"60", "05:02", {"60.000", "120.000", "180.000", "240.000", "300.000"}},
        {"1", "0:03", {"1.000"}},
        // no length, and no file to measure: ten chapters
        {"60",
         "0:00",
         {"60.000", "120.000", "180.000", "240.000", "300.000", "360.000", "420.000", "480.000",
          "540.000", "600.000"}},
        {"70", "02:10", {"70.000"}},
        {"0", "05:00", {}},
        {"x", "05:00", {}},
        {"-60", "05:00", {}},
        {"-60", "0:00", {}},
    };
    for (const Case& c : cases) {
        // Each case needs an empty list: times() would otherwise return the earlier chapters too,
        // and equal times would be refused as already present.
        ClearAllChapters(m);
        EverySecondsInput(m, ChapterSettings{}, c.every, c.length);
        EXPECT_EQ(times(), c.want) << c.every << " " << c.length;
    }
    EXPECT_EQ(ch(0).TimeText, "0.000");
    // An empty length is an error, whereas "0:00" means that the length isn't known.
    EXPECT_THROW(EverySecondsInput(m, ChapterSettings{}, "60", ""), EConvertError);
}

// With the player off the field reads "0:00": the file gives the length.
TEST(EveryNSeconds, WithoutALengthTheMoviesFileIsMeasured) {
    const QString file = pelm::testing::makeMovie(
        "seven-and-a-half-seconds.mpg",
        {"-f", "lavfi", "-i", "testsrc=size=352x288:rate=25", "-t", "7.5", "-target", "pal-vcd"});
    // An empty path means there is no movie to measure, so the rest of the test would say nothing.
    ASSERT_FALSE(file.isEmpty());
    ProjectModel m;
    NewProject(m);
    TreeNode* movie = AddMPEGFile(m, file, m.RootNode);
    m.Tree.select(movie);
    // The limit is 7.5 - 1 = 6.5 seconds, so 6.000 is the last chapter.
    EverySecondsInput(m, ChapterSettings{}, "2", "0:00");
    QStringList times;
    for (size_t i = 1; i < movie->data()->Chapters.size(); ++i)
        times << movie->data()->Chapters[i]->TimeText;
    EXPECT_EQ(times, QStringList({"2.000", "4.000", "6.000"}));
}

TEST_F(OneMovie, ChapterRecordValues) {
    // Set before any chapter is added, because a new chapter takes these links over from the
    // movie.
    d().Previous = "smenu-3";
    d().Timeout = "smenu-4";
    d().Return = "smenu-5";
    ChapterSettings s;
    s.loopSecs = "3";
    SecondsInput(m, s, "1");
    // Both settings change between the two inputs, so the records can be compared: chapter 1 has
    // the movie's Timeout and jumps "immediate", chapter 2 has "endlist" and "delayed".
    s.menuLoop = false;
    s.loopDelayed = true;
    SecondsInput(m, s, "2");
    const aDetail& c1 = ch(1);
    EXPECT_EQ(c1.FileName, "/v/a.mpg");
    EXPECT_EQ(c1.Timeout, "smenu-4");
    EXPECT_EQ(c1.Return, "smenu-5");
    EXPECT_EQ(c1.JumpTiming, "immediate");
    EXPECT_EQ(c1.LoopCount, "3");
    EXPECT_EQ(c1.Wait, "1");
    EXPECT_EQ(c1.Bsn, "1");
    EXPECT_EQ(c1.Kind, 0);
    EXPECT_EQ(c1.lastSelect(), 0);
    EXPECT_EQ(ch(2).Timeout, "endlist");
    EXPECT_EQ(ch(2).JumpTiming, "delayed");
    // The last chapter leads on to the movie's own Previous.
    EXPECT_EQ(ch(2).Next, "smenu-3");
    EXPECT_EQ(m.CurDetail, &ch(2));
    // One line for the entry chapter and one for each of the two added, so a line number in the
    // list box is also the index into Chapters.
    EXPECT_EQ(m.ListBox1.count(), 3);
    EXPECT_EQ(m.ListBox1.lines[2].record, &ch(2));
}

TEST_F(OneMovie, DeleteRelinksAndNumbersGoOn) {
    for (const char* t : {"10", "20", "30"})
        SecondsInput(m, ChapterSettings{}, t);
    m.ProjectChanged = false;
    ASSERT_TRUE(DeleteChapterLine(m, 2)); // chapter 2
    EXPECT_TRUE(m.ProjectChanged);
    // Both neighbours have to be linked to each other, and the deleted id has to leave the target
    // list, or something could still jump to a chapter that is gone.
    EXPECT_EQ(ch(1).Next, "selection-m1-3");
    EXPECT_EQ(ch(2).Previous, "selection-m1-1");
    EXPECT_FALSE(m.TargetList.contains("selection-m1-2"));
    EXPECT_EQ(movie->count(), 2);
    EXPECT_EQ(movie->child(1)->Text, "Chapter (selection-m1-3)");
    SecondsInput(m, ChapterSettings{}, "40");
    // Numbering goes on from the last chapter's id and not from the count: with 1 and 3 left,
    // counting would give 3 a second time.
    EXPECT_EQ(ch(3).SelectionId, "selection-m1-4");
    EXPECT_EQ(ch(3).Previous, "selection-m1-3");
    EXPECT_EQ(ch(2).Next, "selection-m1-4");
    EXPECT_EQ(ch(3).Next, ""); // the movie's Previous under the root

    // The last chapter: its predecessor takes its Next; the next one reuses its number.
    ASSERT_TRUE(DeleteChapterLine(m, 3));
    EXPECT_EQ(ch(2).Next, "");
    SecondsInput(m, ChapterSettings{}, "50");
    EXPECT_EQ(ch(3).SelectionId, "selection-m1-4");

    EXPECT_FALSE(DeleteChapterLine(m, 0)); // the entry chapter stays
    ASSERT_TRUE(DeleteChapterLine(m, 1));  // the first: the movie points past it
    // Chapter 2 was deleted earlier, so the first one left after chapter 1 is number 3.
    EXPECT_EQ(d().Next, "selection-m1-3");
    EXPECT_EQ(ch(1).Previous, "selection-m1-0");
}

TEST_F(OneMovie, DeleteOnlyChapterAndClearAll) {
    SecondsInput(m, ChapterSettings{}, "10");
    ASSERT_TRUE(DeleteChapterLine(m, 1));
    // With no chapter left, the movie under the root goes to "endlist" again.
    EXPECT_EQ(d().Next, "endlist");
    EXPECT_EQ(m.CurDetail, nullptr);
    EXPECT_EQ(movie->count(), 0);

    TreeNode* menu = MakeStillMainMenu(m);
    // Moves the movie below a menu, because the Next it gets back after clearing depends on its
    // parent: "smenu-0" here, "endlist" under the root.
    m.Tree.move(movie, menu, -1);
    for (const char* t : {"10", "20"})
        SecondsInput(m, ChapterSettings{}, t);
    m.ProjectChanged = false;
    ClearAllChapters(m);
    EXPECT_TRUE(m.ProjectChanged);
    EXPECT_EQ(d().Next, "smenu-0");
    ASSERT_EQ(d().Chapters.size(), 1u);
    EXPECT_EQ(ch(0).TimeText, "0.000");
    EXPECT_EQ(ch(0).FileName, "/v/a.mpg");
    // Clearing leaves the entry chapter as the current record, while deleting the only chapter
    // above left none.
    EXPECT_EQ(m.CurDetail, &ch(0));
    EXPECT_EQ(movie->count(), 0);
    ASSERT_EQ(m.ListBox1.count(), 1);
    EXPECT_EQ(m.ListBox1.lines[0].text, "0.000");
    // Compared as a whole, so a chapter id left behind would show up as well as a missing target.
    EXPECT_EQ(m.TargetList, QStringList({"", "endlist", "selection-m1-0", "smenu-0"}));
    SecondsInput(m, ChapterSettings{}, "5");
    // With all chapters gone the numbers start at 1 again.
    EXPECT_EQ(ch(1).SelectionId, "selection-m1-1");
}

TEST_F(OneMovie, DeleteTakesTheSelectedLinesOwnRecord) {
    // Two chapters at one time, as an older project file may hold them.
    for (int i = 0; i < 2; ++i)
        AddChapterToMPEG(m, ChapterSettings{}, ChapterAtSeconds(10, 25));
    // The record's address is kept because the two chapters have the same time; only identity can
    // tell which one was deleted. The pointer stays usable as long as the other record is the one
    // removed.
    aDetail* second = &ch(2);
    ASSERT_TRUE(DeleteChapterLine(m, 1)); // the first of the two equal times
    ASSERT_EQ(d().Chapters.size(), 2u);
    EXPECT_EQ(&ch(1), second);
    EXPECT_EQ(second->SelectionId, "selection-m1-2");
    EXPECT_EQ(second->Previous, "selection-m1-0");
    EXPECT_EQ(d().Next, "selection-m1-2");
    ASSERT_EQ(movie->count(), 1);
    // List, tree and list box must all refer to the same surviving record, or a later action on
    // one of them would reach the wrong chapter.
    EXPECT_EQ(movie->child(0)->data(), second);
    EXPECT_EQ(m.ListBox1.lines[1].record, second);
}

TEST_F(OneMovie, NodesDroppedOnAMovieAreNoChapters) {
    // Even if a node ends up under the movie, it is neither counted nor deleted.
    TreeNode* stray = m.Tree.add(movie, "Slideshow (slideshow-0-0)", imgSlideShow);
    SecondsInput(m, ChapterSettings{}, "10");
    // The stray node is the movie's first child, yet the chapter is still number 1 and follows the
    // entry chapter.
    EXPECT_EQ(ch(1).Previous, "selection-m1-0");
    EXPECT_EQ(d().Next, "selection-m1-1");
    ClearAllChapters(m);
    ASSERT_EQ(movie->count(), 1);
    EXPECT_EQ(movie->child(0), stray);
}

// After NewProject nothing here selects a movie, so the input must add nothing and the deletion
// must report false.
TEST(Chapters, NothingWithoutAMovie) {
    ProjectModel m;
    NewProject(m);
    SecondsInput(m, ChapterSettings{}, "10");
    EXPECT_EQ(m.RootNode->count(), 0);
    EXPECT_FALSE(DeleteChapterLine(m, 1));
}

// A chapter at or after the movie's end has no frame to enter at: every input
// that can read the movie's length refuses it and says the length; the ones
// inside are taken as before.
TEST(ChapterPastTheEnd, EveryInputThatKnowsTheLengthRefusesIt) {
    const QString file = numberedMovie(NumberedMovie::Vcd, 10);
    ASSERT_FALSE(file.isEmpty());
    ProjectModel m;
    NewProject(m);
    TreeNode* movie = AddMPEGFile(m, file, m.RootNode);
    m.Tree.select(movie);
    // The cases below name 10.000 in their messages and use it as the exact limit, so the measured
    // length is pinned down first.
    ASSERT_EQ(MovieSeconds(*movie->data()), 10.0);
    ScriptedPrompt prompt;
    const auto last = [&] { return movie->data()->Chapters.back()->TimeText; };
    struct Case {
        const char* input;
        // The input is wrapped in a function because it may run only after the loop has queued its
        // message.
        std::function<QString()> enter; // the field's text afterwards
        const char* added;              // empty: refused
        const char* fieldAfter;
    };
    const ChapterSettings s;
    // The end itself is refused, but 9.96 is taken: a single typed chapter may lie in the last
    // second, which the interval input avoids. A refused frame number stays in its field, while
    // the minutes field goes back to 00:00 either way.
    const Case cases[] = {
        {"seconds 25",
         [&] {
             SecondsInput(m, s, "25");
             return QString();
         },
         "", ""},
        {"seconds 10, the end",
         [&] {
             SecondsInput(m, s, "10");
             return QString();
         },
         "", ""},
        {"seconds 9.96",
         [&] {
             SecondsInput(m, s, "9.96");
             return QString();
         },
         "9.960", ""},
        {"minutes 00:25", [&] { return MinutesInput(m, s, "00:25"); }, "", "00:00"},
        {"minutes 00:05", [&] { return MinutesInput(m, s, "00:05"); }, "5.000", "00:00"},
        {"frame 300", [&] { return FramesInput(m, s, "300"); }, "", "300"},
        // (frame 249 is the 9.96 s the seconds gave: a chapter there already)
        {"frame 248", [&] { return FramesInput(m, s, "248"); }, "9.920", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const size_t before = movie->data()->Chapters.size();
        if (!*c.added) {
            prompt.expectMessage(pbOk, "after the end of the movie, which is 10.000 seconds long");
        }
        EXPECT_EQ(c.enter(), c.fieldAfter);
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_EQ(movie->data()->Chapters.size(), before + (*c.added ? 1 : 0));
        if (*c.added) {
            EXPECT_EQ(last(), c.added);
        }
    }
    // A list made for a longer movie: the chapters inside are added, the
    // others named.
    ClearAllChapters(m);
    // The Hund values are thousandths of a second: 4 and 400 make 4.400, 12 and 50 make 12.050.
    // Only the first lies inside the ten seconds, hence the count of 1.
    IniFile list;
    list.setText("[Chapter]\nCount=3\n[Chapters]\n1Secs=4\n1Hund=400\n1Fram=110\n"
                 "2Secs=12\n2Hund=50\n2Fram=301\n3Secs=30\n3Hund=0\n3Fram=750\n");
    prompt.expectMessage(pbOk, "10.000 seconds long, and were not added: 12.050, 30.000");
    EXPECT_EQ(LoadChapterListInto(m, s, list), 1);
    EXPECT_EQ(last(), "4.400");
    // Every N seconds over a length typed longer than the movie stops before its end.
    ClearAllChapters(m);
    // The measured ten seconds win over the typed five minutes. The limit is 9, so 9.000 drops
    // out, and the size of 3 is the entry chapter plus 3.000 and 6.000.
    EverySecondsInput(m, s, "3", "05:00");
    EXPECT_EQ(movie->data()->Chapters.size(), 3u);
    EXPECT_EQ(last(), "6.000");
    // Every N seconds that gives no chapter before the movie's last second
    // says so, whether the length is measured or typed.
    struct None {
        const char* every;
        const char* length;
        const char* says;
    };
    // The shorter of the typed and the measured length counts: "05:00" is reported as 10.000
    // seconds, "0:05" as 5.000. The last case lies before the end but not before the last second,
    // which has a message of its own.
    const None none[] = {
        {"10", "0:00",
         "The chapter at 10.000 seconds lies after the end of the movie, which is 10.000 seconds "
         "long. No chapter was added."},
        {"25", "05:00",
         "The chapter at 25.000 seconds lies after the end of the movie, which is "
         "10.000 seconds long. No chapter was added."},
        {"5", "0:05",
         "The chapter at 5.000 seconds lies after the end of the movie, which is "
         "5.000 seconds long. No chapter was added."},
        {"9", "0:00",
         "The chapter at 9.000 seconds lies in the last second of the movie, which is 10.000 "
         "seconds long: the disc would not start it there. No chapter was added."},
    };
    for (const None& c : none) {
        SCOPED_TRACE(std::string(c.every) + " " + c.length);
        ClearAllChapters(m);
        prompt.expectMessage(pbOk, c.says);
        EverySecondsInput(m, s, c.every, c.length);
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_EQ(movie->data()->Chapters.size(), 1u);
        ASSERT_FALSE(prompt.seen().empty());
        // The scripted expectation is met by a part of the text, as its uses above show, so the
        // whole message is compared here.
        EXPECT_EQ(prompt.seen().back().text, c.says);
        EXPECT_EQ(prompt.seen().back().caption, "Wrong input");
    }
    EXPECT_TRUE(prompt.failures().isEmpty()) << prompt.failures().join("; ").toStdString();
}

namespace {

// vcdxminfo's access points of an mplex stream whose first GOP is longer and
// whose pictures at 3.52 s and 4.12 s have no timestamp of their own.
const std::vector<double> kAccessPoints = {0.0,  0.68, 1.28, 1.88, 2.48,
                                           3.08, 3.52, 4.12, 5.48, 6.08};

} // namespace

TEST(EntryPoints, TheAccessPointsComeFromVcdxminfosList) {
    // Only the aps lines with a usable time may count: the -1 entry is dropped, and the playing
    // time is not taken for an access point.
    const QStringList lines = {
        R"(<progress operation="scan" id="" position="0" size="2104" />)",
        "<mpeg-info src=\"p.mpg\">",
        "      <aps-list>",
        R"(        <aps packet-no="2">0.000000</aps>)",
        R"(        <aps packet-no="28">0.680000</aps>)",
        R"(        <aps packet-no="247">3.520000</aps>)",
        R"(        <aps packet-no="x">-1</aps>)",
        "      </aps-list>",
        "      <playing-time>11.990200</playing-time>",
    };
    EXPECT_EQ(ReadAccessPoints(lines), (std::vector<double>{0.0, 0.68, 3.52}));
    EXPECT_TRUE(ReadAccessPoints({}).empty());
    // The quotes keep a path with a blank together as one parameter.
    EXPECT_EQ(AccessPointsParameters("/v/a b.mpg"), "\"/v/a b.mpg\" -i -a");
}

TEST(EntryPoints, AChapterEntersAtTheNearestAccessPointTheEarlierOfTwo) {
    const struct {
        double seconds;
        double point;
    } cases[] = {
        {0.0, 0.0},  {0.3, 0.0},  {0.35, 0.68}, {3.3, 3.08}, {3.31, 3.52},
        {4.7, 4.12}, {4.8, 4.12}, {4.81, 5.48}, {20, 6.08},  {-1, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(EntryAccessPoint(kAccessPoints, c.seconds), c.point);
    }
    // Of two as near, the earlier: 0.34 lies halfway between 0 and 0.68.
    EXPECT_EQ(EntryAccessPoint({0.0, 0.68}, 0.34), 0.0);
    // An empty list yields no value rather than 0.0, which would be a real access point.
    EXPECT_EQ(EntryAccessPoint({}, 1.0), std::nullopt);
}

// Every typed input refuses a chapter that the disc would enter where it
// enters for one the movie has; with the access points unknown, one at the
// same frame.
TEST_F(OneMovie, AChapterAtThePlaceOfAnotherIsRefusedWithAMessage) {
    ChapterSettings s;
    QStringList asked;
    // Stands in for reading the movie file and notes each request. It holds asked by reference, so
    // that list must live as long as these settings are used.
    s.accessPoints = [&](const QString& file) -> std::optional<std::vector<double>> {
        asked << file;
        return kAccessPoints;
    };
    ScriptedPrompt script;
    // Enters at 5.48, which is 0.48 away against 0.88 for 4.12. 4.9 goes to 5.48 as well and is
    // refused, although the two times differ.
    SecondsInput(m, s, "5");
    script.expectMessage(pbOk, "The chapter at 5.000 seconds would start where the chapter at "
                               "5.000 seconds starts: the disc enters the movie at the same "
                               "picture for both. No chapter was added.");
    SecondsInput(m, s, "5");
    script.expectMessage(pbOk, "The chapter at 4.900 seconds would start where the chapter at "
                               "5.000 seconds starts");
    SecondsInput(m, s, "4.9");
    SecondsInput(m, s, "4.7"); // 4.12's place
    script.expectMessage(pbOk, "The chapter at 4.400 seconds would start where the chapter at "
                               "4.700 seconds starts");
    // 4.4 and the 4.0 seconds below are both nearest to 4.12, the place 4.7 has already taken.
    EXPECT_EQ(FramesInput(m, s, "110"), "110"); // 4.4 s: refused, the field keeps the number
    script.expectMessage(pbOk, "The chapter at 4.000 seconds would start");
    EXPECT_EQ(MinutesInput(m, s, "0:04"), "00:00");
    EXPECT_EQ(times(), (QStringList{"5.000", "4.700"}));
    // Six inputs were made with these settings, refused ones included, and each asks for the
    // access points once.
    EXPECT_EQ(asked, QStringList(6, "/v/a.mpg"));

    // Without access points two chapters are at one place at one frame.
    ChapterSettings frames;
    script.expectMessage(pbOk, "The chapter at 8.030 seconds would start where the chapter at "
                               "8.000 seconds starts");
    SecondsInput(m, frames, "8");
    // The 0.03 seconds make 0.75 of a frame, which is cut to 0, so the frame is still 200.
    SecondsInput(m, frames, "8.03"); // frame 200 at 25 frames a second, as 8 s
    SecondsInput(m, frames, "8.04"); // frame 201
    EXPECT_EQ(times(), (QStringList{"5.000", "4.700", "8.000", "8.040"}));
    EXPECT_TRUE(script.allAnswered());
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
}

TEST_F(OneMovie, EveryNSecondsAgainAddsOnlyWhatIsNotThereAndSaysWhatIsLeftOut) {
    ScriptedPrompt script;
    // Thirty seconds put the limit at 29, so 24.000 is the last multiple of 6.
    EverySecondsInput(m, ChapterSettings{}, "6", "0:30");
    EXPECT_EQ(times(), (QStringList{"6.000", "12.000", "18.000", "24.000"}));
    script.expectMessage(pbOk, "No chapter was added at 6.000, 12.000, 18.000, 24.000 seconds: "
                               "the disc would enter the movie there at the same picture as for "
                               "a chapter it has.");
    EverySecondsInput(m, ChapterSettings{}, "6", "0:30");
    // every 4: 12 s and 24 s are there already
    script.expectMessage(pbOk, "No chapter was added at 12.000, 24.000 seconds");
    // The missing multiples of 4 up to 28 are added behind the chapters already there, so the list
    // isn't sorted by time; the two left out share one message instead of bringing up one each.
    EverySecondsInput(m, ChapterSettings{}, "4", "0:30");
    EXPECT_EQ(times(), (QStringList{"6.000", "12.000", "18.000", "24.000", "4.000", "8.000",
                                    "16.000", "20.000", "28.000"}));
    EXPECT_TRUE(script.allAnswered());
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
}
