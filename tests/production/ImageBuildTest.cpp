// The image build's logic: vcdxbuild's command line, the reading of its
// output lines (recorded from vcdxbuild 2.0.1) into the bars and the log, the
// failure test, the abort step and the burn hand-over's values.
#include "production/ImageBuild.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>
#include <optional>

using namespace pelm;

TEST(ImageBuild, CommandLineAndCueNames) {
    const struct {
        const char* bin;
        bool sector2336;
        const char* params;
        const char* cue;     // CueFileOf
        const char* burnCue; // BuiltCueFile
    } cases[] = {
        {"/out/disc.bin", false,
         R"( -c "/out/disc.cue" -b "/out/disc.bin" "/app dir/PELM.xml" -p --gui)", "/out/disc.cue",
         "/out/disc.cue"},
        {"/out/my disc", true,
         R"( -c "/out/my disc.cue" -b "/out/my disc" "/app dir/PELM.xml" -p --gui --sector-2336)",
         "/out/my disc.cue", "/out/my disc.cue"},
        // No bin file: vcdxbuild names the image itself, in its current folder.
        {"", false, R"( "/app dir/PELM.xml" -p --gui)", ".cue", "/app dir/videocd.cue"},
        {"", true, R"( "/app dir/PELM.xml" -p --gui --sector-2336)", ".cue",
         "/app dir/videocd.cue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bin);
        EXPECT_EQ(VcdxbuildParams(c.bin, "/app dir", c.sector2336), c.params);
        EXPECT_EQ(CueFileOf(c.bin), c.cue);
        EXPECT_EQ(BuiltCueFile(c.bin, "/app dir"), c.burnCue);
    }
}

TEST(ImageBuild, OverburnAboveEightHundredFifteenMegabytes) {
    const struct {
        const char* caption;
        int mb;
        bool overburn;
    } cases[] = {
        {"816 MB", 816, true}, {"815 MB", 815, false}, {"0 MB", 0, false},
        {"MB", 0, false},      {"", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DiscSizeMB(c.caption), c.mb) << c.caption;
        EXPECT_EQ(NeedsOverburn(DiscSizeMB(c.caption)), c.overburn) << c.caption;
    }
}

// Each line of a vcdxbuild run (as the runner hands it over: log elements
// reduced to their text) with the state it leaves. The item bar's maximum is
// the description's two scanned items.
TEST(ImageBuild, RunningUpdateReadsRealVcdxbuildLines) {
    struct Step {
        const char* line;
        std::optional<QString> log;
        bool pump;
        int barMax, barPos; // ALProgressBar2
        const char* prefix;
        const char* suffix;
        int items; // ALProgressBar5's position
        bool itemsVisible;
    };
    const Step steps[] = {
        {R"(<progress operation="scan" id="menu-0" position="0" size="23240" />)",
         // Only ids with "menu" and "gmselection" are called segment items.
         QString(R"(scanning mpeg sequence item "menu-0" for scanpoints...)"), true, 23240, 0,
         "scanning: ", "% of menu-0", 0, true},
        {R"(<progress operation="scan" id="menu-0" position="11620" size="23240" />)", std::nullopt,
         true, 23240, 11620, "scanning: ", "% of menu-0", 0, true},
        // vcdxbuild's own scan line is dropped: the reader wrote its own.
        {"scanning mpeg segment item #0 for scanpoints...", std::nullopt, false, 23240, 11620,
         "scanning: ", "% of menu-0", 0, true},
        {R"(<progress operation="scan" id="menu-0" position="23240" size="23240" />)", std::nullopt,
         true, 23240, 23240, "scanning: ", "% of menu-0", 1, true},
        {R"(<progress operation="scan" id="sequence-00" position="0" size="692552" />)",
         QString(R"(scanning mpeg sequence item "sequence-00" for scanpoints...)"), true, 692552, 0,
         "scanning: ", "% of sequence-00", 1, true},
        {R"(<progress operation="scan" id="sequence-00" position="692552" size="692552" />)",
         std::nullopt, true, 692552, 692552, "scanning: ", "% of sequence-00", 2, true},
        {"scanning mpeg sequence item #0 for scanpoints...", std::nullopt, false, 692552, 692552,
         "scanning: ", "% of sequence-00", 2, true},
        // Writing hides the item bar.
        {R"(<progress operation="write" position="0" size="898" />)", std::nullopt, true, 898, 0,
         "writing: ", "% of cue/bin", 2, false},
        {"segment items available, but no PBC items set! SPIs will be unreachable",
         QString("segment items available, but no PBC items set! SPIs will be unreachable"), true,
         898, 0, "writing: ", "% of cue/bin", 2, false},
        {"writing track 1 (ISO9660)...", QString("writing track 1 (ISO9660)..."), true, 898, 0,
         "writing: ", "% of cue/bin", 2, false},
        {R"(<progress operation="write" position="450" size="898" />)", std::nullopt, true, 898,
         450, "writing: ", "% of cue/bin", 2, false},
        // The last write positions run past the size: the bar stands full.
        {R"(<progress operation="write" position="975" size="898" />)", std::nullopt, true, 898,
         898, "writing: ", "% of cue/bin", 2, false},
        {R"(<progress operation="write" position="1048" size="898" />)", std::nullopt, true, 898,
         898, "writing: ", "% of cue/bin", 2, false},
        {"finished ok, image created with 1048 sectors [00:13:73]",
         QString("finished ok, image created with 1048 sectors [00:13:73]"), true, 898, 898,
         "writing: ", "% of cue/bin", 2, false},
        // The runner's empty rest after the last line end.
        {"", QString(""), true, 898, 898, "writing: ", "% of cue/bin", 2, false},
    };
    TBuildDisplay gm(1);
    EXPECT_EQ(
        gm.RunningUpdate(
              R"(<progress operation="scan" id="menu-gmselection-1" position="0" size="9" />)")
            .log,
        QString(R"(scanning mpeg segment item "menu-gmselection-1" for scanpoints...)"));

    TBuildDisplay d(2);
    EXPECT_EQ(d.ALProgressBar5.Max, 2);
    EXPECT_EQ(d.ALProgressBar5.PosTextSuffix, "% of scanning done");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        const BuildLineResult r = d.RunningUpdate(s.line);
        EXPECT_EQ(r.log, s.log);
        EXPECT_EQ(r.pump, s.pump);
        EXPECT_EQ(d.ALProgressBar2.Max, s.barMax);
        EXPECT_EQ(d.ALProgressBar2.Position, s.barPos);
        EXPECT_EQ(d.ALProgressBar2.PosTextPrefix, s.prefix);
        EXPECT_EQ(d.ALProgressBar2.PosTextSuffix, s.suffix);
        EXPECT_EQ(d.ALProgressBar5.Position, s.items);
        EXPECT_EQ(d.ALProgressBar5Visible, s.itemsVisible);
        EXPECT_FALSE(d.BuildParseFailed);
    }
    d.Finish();
    EXPECT_EQ(d.ALProgressBar2.PosTextPrefix, "done ");
    EXPECT_EQ(d.ALProgressBar2.PosTextSuffix, "%");
}

TEST(ImageBuild, ParseFailuresAndOddProgressLines) {
    const struct {
        const char* line;
        bool failed;
    } cases[] = {
        // vcdxbuild 2.0.1 on a broken description, and on a missing one.
        {"parsing file `b.xml' failed", true},
        {"error while parsing file `nonexist.xml': No such file or directory", true},
        {"Parsing file failed", false}, // the test is case-sensitive
        {"could not stat() file `/m/missing.mpg': No such file or directory", false},
        {"writing track 1 (ISO9660)...", false},
    };
    for (const auto& c : cases) {
        TBuildDisplay d(1);
        const BuildLineResult r = d.RunningUpdate(c.line);
        EXPECT_EQ(d.BuildParseFailed, c.failed) << c.line;
        EXPECT_EQ(r.log, QString(c.line));
    }
    // Once set it stays for the rest of the run.
    TBuildDisplay d(1);
    d.RunningUpdate("parsing file `b.xml' failed");
    d.RunningUpdate("finished ok");
    EXPECT_TRUE(d.BuildParseFailed);

    // Progress lines without numbers leave the bar where it was.
    TBuildDisplay odd(1);
    odd.RunningUpdate(R"(<progress operation="scan" id="a" position="5" size="10" />)");
    for (const char* line : {R"(<progress operation="scan" id="a" position="x" size="10" />)",
                             R"(<progress operation="scan" id="a" />)", "progress",
                             R"(<progress operation="write" position="-3" size="10" />)"}) {
        const BuildLineResult r = odd.RunningUpdate(line);
        EXPECT_TRUE(r.pump) << line;
        EXPECT_FALSE(r.log) << line;
        EXPECT_EQ(odd.ALProgressBar2.Position, 5) << line;
        EXPECT_EQ(odd.ALProgressBar2.Max, 10) << line;
    }
    // More completed items than scanned ones keep the item bar at its end.
    TBuildDisplay over(1);
    for (int i = 0; i < 3; ++i)
        over.RunningUpdate(R"(<progress operation="scan" id="a" position="7" size="7" />)");
    EXPECT_EQ(over.ALProgressBar5.Position, 1);
}

TEST(ImageBuild, AbortStepUsesUpTheBreakRequest) {
    const struct {
        bool escape, requested;
        bool abort, requestedAfter;
    } cases[] = {
        {false, false, false, false},
        {true, false, true, false},
        {false, true, true, false},
        {true, true, true, false},
    };
    for (const auto& c : cases) {
        bool requested = c.requested;
        EXPECT_EQ(BuildAbortStep(c.escape, requested), c.abort);
        EXPECT_EQ(requested, c.requestedAfter);
    }
}
