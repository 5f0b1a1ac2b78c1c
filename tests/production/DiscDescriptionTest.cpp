// The disc description against whole expected files (line by line, CR LF), and the
// rules that make it one that vcdxbuild accepts.
#include "DiscFixtures.h"

#include "production/DiscDescription.h"
#include "project/ProjectItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

// clang-format off
const char* const kOneMovieVcd = R"(<?xml version="1.0"?>
<!DOCTYPE videocd PUBLIC "-//GNU//DTD VideoCD//EN" "http://www.gnu.org/software/vcdimager/videocd.dtd">
<videocd xmlns="http://www.gnu.org/software/vcdimager/1.0/" class="vcd" version="2.0">
<option name="track front margin" value="0"/>
<option name="track rear margin" value="0"/>
  <info>
    <album-id></album-id>
    <volume-count>1</volume-count>
    <volume-number>1</volume-number>
    <restriction>0</restriction>
  </info>
  <pvd>
    <volume-id>ONEMOVIE</volume-id>
    <system-id>CD-RTOS CD-BRIDGE</system-id>
    <application-id>CDI/CDI_VCD.APP;1</application-id>
    <preparer-id>vcdxbuild (GNU VCDImager) 2.0.1</preparer-id>
    <publisher-id>PELM 0.84.2</publisher-id>
  </pvd>
  <filesystem>
    <folder>
      <name>CDI</name>
      <file src="/pelm/CDI/cdi_imag.rtf" format="mixed">
        <name>CDI_IMAG.RTF</name>
      </file>
      <file src="/pelm/CDI/cdi_text.fnt">
        <name>CDI_TEXT.FNT</name>
      </file>
      <file src="/pelm/CDI/cdi_vcd.app">
        <name>CDI_VCD.APP</name>
      </file>
    </folder>
  </filesystem>
  <sequence-items>
    <sequence-item src="/media/movie1.mpg" id="sequence-1">
      <default-entry id="entry1-0"/>
    </sequence-item>
  </sequence-items>
  <pbc>
    <selection id="selection-m1-0">
      <bsn>1</bsn>
      <wait>1</wait>
      <loop jump-timing="immediate">1</loop>
      <play-item ref="sequence-1"/>
    </selection>
    <endlist id="endlist"/>
  </pbc>
</videocd>
)";

// Expected text for one still menu over a movie with two chapters and a movie with one. The start
// of movie n is selection-mn-0 and plays sequence-n; chapter k is selection-mn-k and plays
// entryn-k, so selection-m1-2 plays entry1-2 at 2.000. The start and the chapters of a movie carry
// the same select list, three links for movie 1 and two for movie 2, and return and timeout lead
// to smenu-0. The still menu is a segment item, while the movies are sequence items.
const char* const kStillMenuTwoMovies = R"(<?xml version="1.0"?>
<!DOCTYPE videocd PUBLIC "-//GNU//DTD VideoCD//EN" "http://www.gnu.org/software/vcdimager/videocd.dtd">
<videocd xmlns="http://www.gnu.org/software/vcdimager/1.0/" class="vcd" version="2.0">
<option name="track front margin" value="0"/>
<option name="track rear margin" value="0"/>
  <info>
    <album-id></album-id>
    <volume-count>1</volume-count>
    <volume-number>1</volume-number>
    <restriction>0</restriction>
  </info>
  <pvd>
    <volume-id>TWOMOVIES</volume-id>
    <system-id>CD-RTOS CD-BRIDGE</system-id>
    <application-id>CDI/CDI_VCD.APP;1</application-id>
    <preparer-id>vcdxbuild (GNU VCDImager) 2.0.1</preparer-id>
    <publisher-id>PELM 0.84.2</publisher-id>
  </pvd>
  <filesystem>
    <folder>
      <name>CDI</name>
      <file src="/pelm/CDI/cdi_imag.rtf" format="mixed">
        <name>CDI_IMAG.RTF</name>
      </file>
      <file src="/pelm/CDI/cdi_text.fnt">
        <name>CDI_TEXT.FNT</name>
      </file>
      <file src="/pelm/CDI/cdi_vcd.app">
        <name>CDI_VCD.APP</name>
      </file>
    </folder>
  </filesystem>
  <segment-items>
    <segment-item src="/media/menu.mpg" id="menu-0"/>
  </segment-items>
  <sequence-items>
    <sequence-item src="/media/movie1.mpg" id="sequence-1">
      <default-entry id="entry1-0"/>
      <entry id="entry1-1">1.000</entry>
      <entry id="entry1-2">2.000</entry>
    </sequence-item>
    <sequence-item src="/media/movie2.mpg" id="sequence-2">
      <default-entry id="entry2-0"/>
      <entry id="entry2-1">2.000</entry>
    </sequence-item>
  </sequence-items>
  <pbc>
    <selection id="smenu-0">
      <bsn>1</bsn>
      <prev ref="endlist"/>
      <next ref="selection-m1-0"/>
      <return ref="endlist"/>
      <default ref="selection-m1-0"/>
      <wait>-1</wait>
      <loop jump-timing="delayed">1</loop>
      <play-item ref="menu-0"/>
      <select ref="selection-m1-0"/>
      <select ref="selection-m2-0"/>
    </selection>
    <selection id="selection-m1-0">
      <bsn>1</bsn>
      <prev ref="smenu-0"/>
      <next ref="selection-m1-1"/>
      <return ref="smenu-0"/>
      <timeout ref="smenu-0"/>
      <wait>1</wait>
      <loop jump-timing="immediate">1</loop>
      <play-item ref="sequence-1"/>
      <select ref="selection-m1-0"/>
      <select ref="selection-m1-1"/>
      <select ref="selection-m1-2"/>
    </selection>
    <selection id="selection-m1-1">
      <bsn>1</bsn>
      <prev ref="selection-m1-0"/>
      <next ref="selection-m1-2"/>
      <return ref="smenu-0"/>
      <timeout ref="smenu-0"/>
      <wait>1</wait>
      <loop jump-timing="immediate">1</loop>
      <play-item ref="entry1-1"/>
      <select ref="selection-m1-0"/>
      <select ref="selection-m1-1"/>
      <select ref="selection-m1-2"/>
    </selection>
    <selection id="selection-m1-2">
      <bsn>1</bsn>
      <prev ref="selection-m1-1"/>
      <next ref="selection-m2-0"/>
      <return ref="smenu-0"/>
      <timeout ref="smenu-0"/>
      <wait>1</wait>
      <loop jump-timing="immediate">1</loop>
      <play-item ref="entry1-2"/>
      <select ref="selection-m1-0"/>
      <select ref="selection-m1-1"/>
      <select ref="selection-m1-2"/>
    </selection>
    <selection id="selection-m2-0">
      <bsn>1</bsn>
      <prev ref="selection-m1-2"/>
      <next ref="selection-m2-1"/>
      <return ref="smenu-0"/>
      <timeout ref="smenu-0"/>
      <wait>1</wait>
      <loop jump-timing="immediate">1</loop>
      <play-item ref="sequence-2"/>
      <select ref="selection-m2-0"/>
      <select ref="selection-m2-1"/>
    </selection>
    <selection id="selection-m2-1">
      <bsn>1</bsn>
      <prev ref="selection-m2-0"/>
      <next ref="selection-m1-2"/>
      <return ref="smenu-0"/>
      <timeout ref="smenu-0"/>
      <wait>1</wait>
      <loop jump-timing="immediate">1</loop>
      <play-item ref="entry2-1"/>
      <select ref="selection-m2-0"/>
      <select ref="selection-m2-1"/>
    </selection>
    <endlist id="endlist"/>
  </pbc>
</videocd>
)";

// Expected text for an SVCD whose menus take more than one selection. The still menu has sound in
// a second file, so it becomes a pair: smenu-0 shows menu-0 with wait 0 and times out to asmenu-0,
// which plays amenu-0 and waits with -1. The select link stands on asmenu-0, where the disc rests.
// The motion sub menu is a sequence item placed ahead of the movie, and its timeout leads back to
// itself. There is no CDI folder and the application id is empty.
const char* const kSvcdMenus = R"(<?xml version="1.0"?>
<!DOCTYPE videocd PUBLIC "-//GNU//DTD VideoCD//EN" "http://www.gnu.org/software/vcdimager/videocd.dtd">
<videocd xmlns="http://www.gnu.org/software/vcdimager/1.0/" class="svcd" version="1.0">
  <info>
    <album-id></album-id>
    <volume-count>1</volume-count>
    <volume-number>1</volume-number>
    <restriction>0</restriction>
  </info>
  <pvd>
    <volume-id>A&amp;B</volume-id>
    <system-id>CD-RTOS CD-BRIDGE</system-id>
    <application-id></application-id>
    <preparer-id>vcdxbuild (GNU VCDImager) 2.0.1</preparer-id>
    <publisher-id>PELM 0.84.2</publisher-id>
  </pvd>
  <filesystem>
    <folder>
      <name>EXTRAS</name>
      <file src="/media/notes &amp; more.txt">
        <name>NOTES.TXT</name>
      </file>
    </folder>
      <file src="/media/notes &amp; more.txt">
        <name>README.TXT</name>
      </file>
  </filesystem>
  <segment-items>
    <segment-item src="/media/smenu.mpg" id="menu-0"/>
    <segment-item src="/media/saudio.mpg" id="amenu-0"/>
  </segment-items>
  <sequence-items>
    <sequence-item src="/media/smotion.mpg" id="menu-1"/>
    <sequence-item src="/media/smovie.mpg" id="sequence-1">
      <default-entry id="entry1-0"/>
      <entry id="entry1-1">2.000</entry>
    </sequence-item>
  </sequence-items>
  <pbc>
    <selection id="smenu-0">
      <bsn>1</bsn>
      <prev ref="endlist"/>
      <next ref="smenu-1"/>
      <return ref="endlist"/>
      <default ref="smenu-1"/>
      <timeout ref="asmenu-0"/>
      <wait>0</wait>
      <loop jump-timing="immediate">1</loop>
      <play-item ref="menu-0"/>
    </selection>
    <selection id="asmenu-0">
      <bsn>1</bsn>
      <prev ref="endlist"/>
      <next ref="smenu-1"/>
      <return ref="endlist"/>
      <default ref="smenu-1"/>
      <wait>-1</wait>
      <loop jump-timing="immediate">1</loop>
      <play-item ref="amenu-0"/>
      <select ref="smenu-1"/>
    </selection>
    <selection id="smenu-1">
      <bsn>1</bsn>
      <prev ref="smenu-0"/>
      <next ref="selection-m1-0"/>
      <return ref="smenu-0"/>
      <default ref="selection-m1-0"/>
      <timeout ref="smenu-1"/>
      <wait>0</wait>
      <loop jump-timing="immediate">1</loop>
      <play-item ref="menu-1"/>
      <select ref="selection-m1-0"/>
    </selection>
    <selection id="selection-m1-0">
      <bsn>1</bsn>
      <prev ref="smenu-1"/>
      <next ref="selection-m1-1"/>
      <return ref="smenu-1"/>
      <timeout ref="smenu-1"/>
      <wait>1</wait>
      <loop jump-timing="immediate">1</loop>
      <play-item ref="sequence-1"/>
    </selection>
    <selection id="selection-m1-1">
      <bsn>1</bsn>
      <prev ref="selection-m1-0"/>
      <next ref="smenu-1"/>
      <return ref="smenu-1"/>
      <timeout ref="smenu-1"/>
      <wait>1</wait>
      <loop jump-timing="immediate">1</loop>
      <play-item ref="entry1-1"/>
    </selection>
    <endlist id="endlist"/>
  </pbc>
</videocd>
)";

// Expected text for VideoCD 1.1, which has no pbc section at all: the file goes from the sequence
// items straight to the closing root tag. The chapter entry is still written, and so is the CDI
// folder. No margin options appear, in contrast to the 2.0 files above.
const char* const kVcd11 = R"(<?xml version="1.0"?>
<!DOCTYPE videocd PUBLIC "-//GNU//DTD VideoCD//EN" "http://www.gnu.org/software/vcdimager/videocd.dtd">
<videocd xmlns="http://www.gnu.org/software/vcdimager/1.0/" class="vcd" version="1.1">
  <info>
    <album-id></album-id>
    <volume-count>1</volume-count>
    <volume-number>1</volume-number>
    <restriction>0</restriction>
  </info>
  <pvd>
    <volume-id>NEW</volume-id>
    <system-id>CD-RTOS CD-BRIDGE</system-id>
    <application-id>CDI/CDI_VCD.APP;1</application-id>
    <preparer-id>vcdxbuild (GNU VCDImager) 2.0.1</preparer-id>
    <publisher-id>PELM 0.84.2</publisher-id>
  </pvd>
  <filesystem>
    <folder>
      <name>CDI</name>
      <file src="/pelm/CDI/cdi_imag.rtf" format="mixed">
        <name>CDI_IMAG.RTF</name>
      </file>
      <file src="/pelm/CDI/cdi_text.fnt">
        <name>CDI_TEXT.FNT</name>
      </file>
      <file src="/pelm/CDI/cdi_vcd.app">
        <name>CDI_VCD.APP</name>
      </file>
    </folder>
  </filesystem>
  <sequence-items>
    <sequence-item src="/media/movie1.mpg" id="sequence-1">
      <default-entry id="entry1-0"/>
      <entry id="entry1-1">2.000</entry>
    </sequence-item>
  </sequence-items>
</videocd>
)";

// Expected text for the chain sintro-0, sintro-1, sintro-2, selection-m1-0, extro-0, endlist,
// where each step reaches the next one by its timeout. The three intros and the extro share one
// source file, yet each gets a sequence item with its own id, because a play-item refers to an id
// and not to a path. All four stand before the movie in the sequence list.
const char* const kIntrosAndExtro = R"(<?xml version="1.0"?>
<!DOCTYPE videocd PUBLIC "-//GNU//DTD VideoCD//EN" "http://www.gnu.org/software/vcdimager/videocd.dtd">
<videocd xmlns="http://www.gnu.org/software/vcdimager/1.0/" class="vcd" version="2.0">
<option name="track front margin" value="0"/>
<option name="track rear margin" value="0"/>
  <info>
    <album-id></album-id>
    <volume-count>1</volume-count>
    <volume-number>1</volume-number>
    <restriction>0</restriction>
  </info>
  <pvd>
    <volume-id>NEW</volume-id>
    <system-id>CD-RTOS CD-BRIDGE</system-id>
    <application-id>CDI/CDI_VCD.APP;1</application-id>
    <preparer-id>vcdxbuild (GNU VCDImager) 2.0.1</preparer-id>
    <publisher-id>PELM 0.84.2</publisher-id>
  </pvd>
  <filesystem>
    <folder>
      <name>CDI</name>
      <file src="/pelm/CDI/cdi_imag.rtf" format="mixed">
        <name>CDI_IMAG.RTF</name>
      </file>
      <file src="/pelm/CDI/cdi_text.fnt">
        <name>CDI_TEXT.FNT</name>
      </file>
      <file src="/pelm/CDI/cdi_vcd.app">
        <name>CDI_VCD.APP</name>
      </file>
    </folder>
  </filesystem>
  <sequence-items>
    <sequence-item src="/media/movie2.mpg" id="intro-0"/>
    <sequence-item src="/media/movie2.mpg" id="intro-1"/>
    <sequence-item src="/media/movie2.mpg" id="intro-2"/>
    <sequence-item src="/media/movie2.mpg" id="extro"/>
    <sequence-item src="/media/movie1.mpg" id="sequence-1">
      <default-entry id="entry1-0"/>
    </sequence-item>
  </sequence-items>
  <pbc>
    <selection id="sintro-0">
      <next ref="sintro-1"/>
      <timeout ref="sintro-1"/>
      <wait>0</wait>
      <loop jump-timing="delayed">1</loop>
      <play-item ref="intro-0"/>
    </selection>
    <selection id="sintro-1">
      <next ref="sintro-2"/>
      <timeout ref="sintro-2"/>
      <wait>0</wait>
      <loop jump-timing="delayed">1</loop>
      <play-item ref="intro-1"/>
    </selection>
    <selection id="sintro-2">
      <next ref="selection-m1-0"/>
      <timeout ref="selection-m1-0"/>
      <wait>0</wait>
      <loop jump-timing="delayed">1</loop>
      <play-item ref="intro-2"/>
    </selection>
    <selection id="selection-m1-0">
      <bsn>1</bsn>
      <timeout ref="extro-0"/>
      <wait>1</wait>
      <loop jump-timing="immediate">1</loop>
      <play-item ref="sequence-1"/>
    </selection>
    <selection id="extro-0">
      <next ref="endlist"/>
      <timeout ref="endlist"/>
      <wait>5</wait>
      <play-item ref="extro"/>
    </selection>
    <endlist id="endlist"/>
  </pbc>
</videocd>
)";

// clang-format on

// Every line ends in CR LF, and the lines are the expected ones in order.
void ExpectText(const QString& text, const char* expected) {
    // Each pair holds one LF, so the two counts differ as soon as an LF stands alone: "a\n\r\n"
    // has two LF but one pair. Together with the CR count below, this shows that both characters
    // occur in pairs and nowhere else.
    EXPECT_EQ(text.count('\n'), text.count("\r\n")) << "a line without CR LF";
    EXPECT_EQ(text.count('\r'), text.count("\r\n")) << "a lone CR";
    EXPECT_TRUE(text.endsWith("\r\n"));
    // The text ends in a line break, so the split leaves one empty string at the end. The expected
    // literals also end in a line break before their closing delimiter, which gives the same empty
    // last piece and keeps the two sizes comparable.
    const QStringList actual = text.split("\r\n");
    const QStringList wanted = QString::fromUtf8(expected).split('\n');
    // The loop stops at the shorter list, so a missing or extra line can't index past the end. The
    // checks don't abort, which means a failure prints all differing lines with their numbers
    // counted from 1.
    for (int i = 0; i < std::min(actual.size(), wanted.size()); ++i)
        EXPECT_EQ(actual[i].toStdString(), wanted[i].toStdString()) << "line " << i + 1;
    // Catches what the loop can't reach: lines that stand in one text beyond the end of the other.
    EXPECT_EQ(actual.size(), wanted.size());
}

// Since the text ends in CR LF, the last element is an empty string. Callers that compare up to
// the end of the file have to list it.
QStringList Lines(const QString& text) {
    return text.split("\r\n");
}

// The lines between the root start tag and "  <info>".
QStringList OptionLines(const QString& text) {
    const QStringList lines = Lines(text);
    // The + 1 steps past the root tag. Without such a tag indexOf gives -1 and the range starts at
    // 0, so the XML declaration would turn up among the option lines and the comparison would
    // fail.
    const int from = lines.indexOf(QRegularExpression("^<videocd .*")) + 1;
    const int to = lines.indexOf("  <info>");
    // With no options the info tag directly follows the root tag, so the length is 0 and the list
    // is empty.
    return lines.mid(from, to - from);
}

} // namespace

// Runs each fixture project through the builder and checks the text and the scan item count
// together. The count is the number of segment items plus sequence items; chapter entries don't
// add to it. The two movies with chapters give 1 menu + 2 movies = 3, the SVCD gives 2 segment
// items + 2 sequence items = 4, and the intro project gives 3 intros + 1 extro + 1 movie = 5,
// although four of those share a file.
TEST(DiscDescription, FixtureProjectsGiveTheExpectedFiles) {
    const FixtureFiles files;
    const struct {
        const char* name;
        // A pointer to the fixture function and not a finished project, so that each project is
        // made inside the loop under its own trace name.
        Fixture (*make)(const FixtureFiles&);
        const char* expected;
        int scanItems;
    } cases[] = {
        {"one movie, VideoCD 2.0", OneMovieVcd, kOneMovieVcd, 1},
        {"still menu, two movies with chapters", StillMenuTwoMovies, kStillMenuTwoMovies, 3},
        {"SVCD, still menu with audio, motion sub menu", SvcdMenus, kSvcdMenus, 4},
        {"VideoCD 1.1", Vcd11, kVcd11, 1},
        {"three intros and an extro", IntrosAndExtro, kIntrosAndExtro, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DiscDescription d = c.make(files).build();
        ExpectText(d.Text, c.expected);
        EXPECT_EQ(d.ScanItemCount, c.scanItems);
    }
}

// Checks that an option line is written just when its value differs from what the disc type takes
// as default, and that the lines keep a fixed order: the six flags, then pregap, then front and
// rear margin.
TEST(DiscDescription, OptionLinesFollowTheDiscType) {
    struct Case {
        DiscType disc;
        bool flags;         // all six check boxes on
        // These stay text, as in the settings, because leading zeros matter to the comparison.
        const char* pregap; // Option7, Option8, Option9
        const char* front;
        const char* rear;
        QStringList lines;
    };
    // The expected order of the flag lines. The six flags are switched together in the cases, so
    // this pins the order and the wording of the lines, but not which setting belongs to which
    // line.
    const QStringList allFlags = {
        R"(<option name="relaxed aps" value="true"/>)",
        R"(<option name="svcd vcd30 mpegav" value="true"/>)",
        R"(<option name="svcd vcd30 entrysvd" value="true"/>)",
        R"(<option name="update scan offsets" value="true"/>)",
        R"(<option name="svcd vcd30 tracksvd" value="true"/>)",
        R"(<option name="leadout pause" value="true"/>)",
    };
    // The cases show the defaults per type. Pregap is "150" for all three. For VideoCD 2.0 the
    // margins are "30" and "45", so 0 and 0 give two lines while 30 and 45 give none. For SVCD
    // they are "0" and "0", so a front margin of 15 is written and a rear margin of 0 is not. For
    // VideoCD 1.1 neither 12 and 7 nor 0 and 0 produce a margin line.
    const Case cases[] = {
        {DiscType::Svcd, false, "150", "0", "0", {}},
        {DiscType::Vcd20,
         false,
         "150",
         "0",
         "0",
         {R"(<option name="track front margin" value="0"/>)",
          R"(<option name="track rear margin" value="0"/>)"}},
        {DiscType::Vcd20, false, "150", "30", "45", {}},
        {DiscType::Vcd11, false, "150", "12", "7", {}},
        {DiscType::Vcd11, false, "151", "0", "0", {R"(<option name="track pregap" value="151"/>)"}},
        // compared as text: "030" is not the default "30"
        {DiscType::Vcd20,
         false,
         "0150",
         "030",
         "45",
         {R"(<option name="track pregap" value="0150"/>)",
          R"(<option name="track front margin" value="030"/>)"}},
        {DiscType::Svcd, true, "150", "15", "0",
         allFlags + QStringList{R"(<option name="track front margin" value="15"/>)"}},
        {DiscType::Vcd11, true, "150", "0", "0", allFlags},
    };
    for (const Case& c : cases) {
        // The cases have no names, so the trace is put together from the disc type and the three
        // values to tell a failing row from the others.
        SCOPED_TRACE(::testing::Message()
                     << int(c.disc) << " " << c.pregap << " " << c.front << " " << c.rear);
        // A new project for each case, so no option set by one row carries over into the next.
        Fixture f = EmptyProject(c.disc, FixtureFiles{});
        DiscDescriptionSettings& s = f.Settings;
        s.Option1 = s.Option2 = s.Option3 = s.Option4 = s.Option5 = s.Option6 = c.flags;
        s.Option7 = c.pregap;
        s.Option8 = c.front;
        s.Option9 = c.rear;
        EXPECT_EQ(OptionLines(f.build().Text), c.lines);
    }
}

// Pins the whole end of the file for a project with no content, from the filesystem tag to the
// closing root tag. With no segment item the filesystem gets a SEGMENT folder, the empty item
// sections are left out entirely, and the pbc section is kept with nothing but its end list.
TEST(DiscDescription, EmptyProjectIsComplete) {
    Fixture f = EmptyProject(DiscType::Svcd, FixtureFiles{});
    const QStringList lines = Lines(f.build().Text);
    const int fs = lines.indexOf("  <filesystem>");
    // Has to stop the test here: with -1 the ranges below would start at the wrong place and give
    // misleading failures.
    ASSERT_GE(fs, 0);
    EXPECT_EQ(lines.mid(fs, 5),
              (QStringList{"  <filesystem>", "    <folder>", "      <name>SEGMENT</name>",
                           "    </folder>", "  </filesystem>"}));
    // Takes the rest of the file without a length, so anything written between the filesystem and
    // the pbc section, or after the root tag, fails the comparison. The empty string is the piece
    // behind the last CR LF.
    EXPECT_EQ(lines.mid(fs + 5), (QStringList{"  <pbc>", "    <endlist id=\"endlist\"/>",
                                              "  </pbc>", "</videocd>", ""}));
    EXPECT_TRUE(lines.contains("    <volume-id>NEW</volume-id>"));
}

// The version is taken from the tool's own version text and has to be compared number by number.
// As plain text "0.7.11" would sort before "0.7.9", yet it is the newer one and must give a
// default entry. The limit itself is covered from both sides: 0.7.9 is in, 0.7.8 is out.
TEST(DiscDescription, EntryChapterIsADefaultEntryFromVersion079On) {
    const struct {
        const char* version;
        bool defaultEntry;
    } cases[] = {
        {"vcdxbuild (GNU VCDImager) 2.0.1", true},
        {"vcdxbuild (GNU VCDImager) 0.7.24", true},
        {"vcdxbuild (GNU VCDImager) 0.7.11", true},
        {"vcdxbuild (GNU VCDImager) 0.7.9", true},
        {"vcdxbuild (GNU VCDImager) 0.7.8", false},
        {"vcdxbuild (GNU VCDImager) 0.6.2", false},
        // no version known: a current tool is assumed
        {"(GNU VCDImager)", true},
        {"No VCDImager detected", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Fixture f = OneMovieVcd(FixtureFiles{});
        f.Settings.VcdImagerVersion = c.version;
        const QStringList lines = Lines(f.build().Text);
        // The two checks go together: the start of the movie is written in exactly one of the two
        // forms, either as a default entry without a time or as an ordinary entry at 0.000 with
        // the same id. Since the id stays the same, links to it don't depend on the version.
        EXPECT_EQ(lines.contains("      <default-entry id=\"entry1-0\"/>"), c.defaultEntry);
        EXPECT_EQ(lines.contains("      <entry id=\"entry1-0\">0.000</entry>"), !c.defaultEntry);
    }
}

// Works in three steps: the escaping function alone, then names and paths through a whole build,
// then play-item lines that are stored in the project and have to be parsed before they are
// written.
TEST(DiscDescription, TextAndPathsAreEscaped) {
    // The raw side is a QString so that it can hold NUL characters; the Latin-1 case passes its
    // length of 14 because a plain C string would end after "sele". Text that looks escaped gets
    // no special treatment, so "&amp;" becomes "&amp;amp;" and reads back as it was typed. Tab, LF
    // and CR become character references, since an XML parser would turn them into spaces inside
    // an attribute. Surrogates without a partner are dropped, while the pair that makes up the
    // film symbol is kept.
    const struct {
        QString raw;
        const char* escaped;
    } cases[] = {
        {"plain", "plain"},
        {"A&B", "A&amp;B"},
        {R"(<"x">)", "&lt;&quot;x&quot;&gt;"},
        {"&amp;", "&amp;amp;"},
        // characters XML 1.0 cannot carry are left out, the three it can are kept
        {QString::fromLatin1("sele\0\0\0cn-m1-0", 14), "selecn-m1-0"},
        {"endliQ\x03\x1f\x0b", "endliQ"},
        {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
        {QString(QChar(0xd800)) + "x" + QChar(0xdc00) + QChar(0xfffe) + QChar(0xffff), "x"},
        {QString::fromUtf8("\xf0\x9f\x8e\xac \xc3\xa9"), "\xf0\x9f\x8e\xac \xc3\xa9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlEscaped(c.raw), QString::fromUtf8(c.escaped));

    // Puts special characters into the four places where outside text enters the file: the program
    // folder, the movie path, the volume name and the program version. The first two end up in
    // attributes, the others in element text, and both kinds must be escaped.
    FixtureFiles files;
    files.AppDir = "/home/a&b";
    // The quotes matter most here, because the path stands in a quoted src attribute and a bare
    // quote would end it early.
    files.VcdMovie = "/home/a&b/\"clip\" <1>.mpg";
    Fixture f = OneMovieVcd(files);
    f.Settings.VolumeID = "TOM & JERRY";
    f.Settings.PelmVersion = "PELM <beta>";
    const QStringList lines = Lines(f.build().Text);
    EXPECT_TRUE(lines.contains("    <volume-id>TOM &amp; JERRY</volume-id>"));
    EXPECT_TRUE(lines.contains("    <publisher-id>PELM &lt;beta&gt;</publisher-id>"));
    EXPECT_TRUE(
        lines.contains(R"(      <file src="/home/a&amp;b/CDI/cdi_imag.rtf" format="mixed">)"));
    EXPECT_TRUE(lines.contains(
        R"(    <sequence-item src="/home/a&amp;b/&quot;clip&quot; &lt;1&gt;.mpg" id="sequence-1">)"));

    // A stored play-item line is written again from the stream it names, never
    // taken as XML.
    aDetail* movie = nullptr;
    // Finds the detail record of the project's one movie, so the play-item line stored in it can
    // be changed directly between builds.
    for (TreeNode* n : f.Model->Tree.nodes())
        if (n->ImageIndex == imgMovie)
            movie = n->data();
    // The loop below writes through this pointer, so the test must end here if the fixture has no
    // movie node.
    ASSERT_NE(movie, nullptr);
    // A stored line counts only if it consists of a single play-item element; its ref is then
    // taken out, stripped of forbidden characters and escaped again. So se&q< followed by the
    // character 1 comes out as se&amp;q&lt;. A line with anything after the element is dropped
    // whole and not cut down to its valid part.
    const struct {
        QString stored;
        const char* written; // nullptr: no play-item line at all
    } items[] = {
        {R"(      <play-item ref="sequence-1"/>)", R"(      <play-item ref="sequence-1"/>)"},
        {"      <play-item ref=\"se&q<\x01\"/>", R"(      <play-item ref="se&amp;q&lt;"/>)"},
        {R"(      <play-item ref="sequence-1"/><evil/>)", nullptr},
        {"</selection>", nullptr},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.stored.toStdString());
        // The record belongs to the model's tree, so the next build sees the new value without the
        // project being made again.
        movie->PlayItemLine = item.stored;
        const QString text = f.build().Text;
        // The project has a single selection that plays something, so the count over the whole
        // text is 1 when the line is accepted and 0 when it is dropped.
        EXPECT_EQ(Lines(text).filter("<play-item").size(), item.written ? 1 : 0);
        if (item.written)
            EXPECT_TRUE(Lines(text).contains(item.written));
        EXPECT_FALSE(text.contains("evil") || text.contains("</selection>\r\n</selection>"));
    }
}

// A menu with gaps and empty links, and generated select pages under it.
TEST(DiscDescription, EmptyLinksAreLeftOutAndGapsLeadBack) {
    // SVCD keeps the expected text short, as an empty project of this type brings no CDI folder
    // and no option lines.
    Fixture f = EmptyProject(DiscType::Svcd, FixtureFiles{});
    ProjectModel& m = *f.Model;
    TreeNode* menu = AddMenuNode(m, nullptr, 1, "/media/smenu.mpg");
    aDetail& md = *menu->data();
    // An empty link must lead to no line at all, so the prev and return tags are expected to be
    // missing from the selection and not to be there with an empty ref.
    md.Previous.clear();
    md.Return.clear();
    md.setSelect(1, "selection-m1-0");
    // Number 2 is left unset on purpose. Select lines are counted by their position, so leaving
    // the gap out would move selection-m2-0 from key 3 to key 2. The gap is filled with a link
    // back to the menu itself, smenu-0.
    md.setSelect(3, "selection-m2-0");

    // The generated menu is one tree node with one record, but the description gets a selection
    // for each of its select entries. Each entry holds the page's movie path followed by the
    // target selection in brackets.
    TreeNode* pages = m.Tree.add(menu, "GeneratedMenu", imgGeneratedMenu);
    auto pd = std::make_unique<aDetail>();
    pd->Kind = kindGeneratedMenu;
    pd->Bsn = "1";
    // A page with zoom, one without, one with zoom again.
    pd->setSelect(1, "Z:/pelm/menues/selection-m1-0a.mpg(selection-m1-0)");
    // No "Z:" in front, which means a page without a zoom clip. It still gets its page item and
    // its selection, but none of the sgc or sg names.
    pd->setSelect(2, "/pelm/menues/selection-m2-0a.mpg(selection-m2-0)");
    pd->setSelect(3, "Z:/pelm/menues/selection-m3-0a.mpg(selection-m3-0)");
    pages->setOwnedData(std::move(pd));

    // One build serves all the checks below; they look at different parts of the same text.
    const DiscDescription d = f.build();
    EXPECT_FALSE(d.Text.contains("ref=\"\"")) << d.Text.toStdString();
    const QStringList lines = Lines(d.Text);
    // Returns the lines between the start tag and the end tag of a selection, without the tags
    // themselves. An unknown id gives an empty list, which the last check of this test uses to
    // show that a selection doesn't exist.
    auto selection = [&](const QString& id) {
        const int from = lines.indexOf("    <selection id=\"" + id + "\">");
        const int to = lines.indexOf("    </selection>", from);
        return from < 0 ? QStringList() : lines.mid(from + 1, to - from - 1);
    };

    EXPECT_EQ(
        selection("smenu-0"),
        (QStringList{"      <bsn>1</bsn>", "      <next ref=\"endlist\"/>",
                     "      <default ref=\"endlist\"/>", "      <wait>-1</wait>",
                     "      <loop jump-timing=\"delayed\">1</loop>",
                     "      <play-item ref=\"menu-0\"/>", "      <select ref=\"selection-m1-0\"/>",
                     "      <select ref=\"smenu-0\"/>", "      <select ref=\"selection-m2-0\"/>"}));

    // The "Z:" is a mark and not part of the path, so it must not show up in src. The page id is
    // "gm" plus the target selection. The zoom clip lies in the same folder as the page under the
    // name "gsc" plus the target, and its id is "sgc" plus the target.
    for (
        const char* item : {
            R"(    <segment-item src="/pelm/menues/selection-m1-0a.mpg" id="gmselection-m1-0"/>)",
            R"(    <segment-item src="/pelm/menues/selection-m2-0a.mpg" id="gmselection-m2-0"/>)",
            R"(    <segment-item src="/pelm/menues/selection-m3-0a.mpg" id="gmselection-m3-0"/>)",
            R"(    <sequence-item src="/pelm/menues/gscselection-m1-0.mpg" id="sgcselection-m1-0"/>)",
            R"(    <sequence-item src="/pelm/menues/gscselection-m3-0.mpg" id="sgcselection-m3-0"/>)",
        })
        EXPECT_TRUE(lines.contains(item)) << item;
    // One menu, three pages and two zoom clips make 6. The page without zoom adds just its own
    // item.
    EXPECT_EQ(d.ScanItemCount, 1 + 3 + 2);

    // The links to the three targets are the same on each page, so a number key reaches its movie
    // from whichever page is showing.
    const QStringList selects = {"      <select ref=\"selection-m1-0\"/>",
                                 "      <select ref=\"selection-m2-0\"/>",
                                 "      <select ref=\"selection-m3-0\"/>"};
    // The middle page is checked because it has a neighbour on both sides: prev and next go to the
    // pages of m1 and m3, while default starts the movie that belongs to the page. The record has
    // no return link, so the page has no return line either.
    EXPECT_EQ(selection("gselection-m2-0"),
              QStringList({"      <bsn>1</bsn>", "      <prev ref=\"gselection-m1-0\"/>",
                           "      <next ref=\"gselection-m3-0\"/>",
                           "      <default ref=\"selection-m2-0\"/>", "      <wait>1</wait>",
                           "      <play-item ref=\"gmselection-m2-0\"/>"}) +
                  selects);
    // Return on a zoom clip goes back to its page.
    EXPECT_EQ(selection("sgselection-m3-0"),
              (QStringList{"      <return ref=\"gselection-m3-0\"/>",
                           "      <timeout ref=\"selection-m3-0\"/>", "      <wait>0</wait>",
                           "      <play-item ref=\"sgcselection-m3-0\"/>"}));
    // Page 2 has no zoom clip, so a selection for one would play an item that is not in the file.
    EXPECT_TRUE(selection("sgselection-m2-0").isEmpty());
}

// A generated menu's own id is no selection of the description: links to it
// lead to its first page, also for projects stored with the same id twice.
TEST(DiscDescription, LinksToAGeneratedMenuLeadToItsFirstPage) {
    // The first target is the same in both cases, so only the second menu's id and the place it
    // leads to are listed.
    struct Case {
        const char* name;
        const char* secondId;
        const char* secondTarget; // where a link to the second menu's id leads
    };
    // With separate ids, each link finds its own menu, and genmenu-1- leads to gselection-m5-0.
    // When both menus are stored as genmenu-0-, the id can't tell them apart and the first menu in
    // the tree wins, so the second link leads to gselection-m1-0 as well.
    const Case cases[] = {{"ids of their own", "genmenu-1-", "gselection-m5-0"},
                          {"stored with one id", "genmenu-0-", "gselection-m1-0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f = EmptyProject(DiscType::Svcd, FixtureFiles{});
        ProjectModel& m = *f.Model;
        TreeNode* menu = AddMenuNode(m, nullptr, 1, "/media/smenu.mpg");
        // Adds a generated menu with two pages below the still menu. Its id goes into both the
        // selection id and the play item id, so the check that the id is absent from the text
        // covers both uses.
        auto generated = [&](const QString& id, const QString& first, const QString& second) {
            TreeNode* node = m.Tree.add(menu, "GeneratedMenu", imgGeneratedMenu);
            auto pd = std::make_unique<aDetail>();
            pd->Kind = kindGeneratedMenu;
            pd->SelectionId = id;
            pd->PlayItemId = id;
            pd->Return = "endlist";
            pd->setSelect(1, "/pelm/menues/" + first + "a.mpg(" + first + ")");
            pd->setSelect(2, "/pelm/menues/" + second + "a.mpg(" + second + ")");
            node->setOwnedData(std::move(pd));
        };
        // The order of these two calls matters for the case with one id, as the menu added first
        // is the one the links are expected to reach.
        generated("genmenu-0-", "selection-m1-0", "selection-m2-0");
        generated(c.secondId, "selection-m5-0", "selection-m6-0");
        menu->data()->setSelect(1, "genmenu-0-");
        menu->data()->setSelect(2, c.secondId);
        // A next link has to be translated like a select link, so the same id is used in both
        // kinds.
        menu->data()->Next = "genmenu-0-";

        const DiscDescription d = f.build();
        // Looks at the whole text, because an id left behind anywhere, as a link or as an item,
        // would name something the description doesn't define.
        EXPECT_FALSE(d.Text.contains("genmenu")) << d.Text.toStdString();
        const QStringList lines = Lines(d.Text);
        // Narrows the search to the menu's own selection. The generated pages also link to one
        // another by gselection ids, and those lines must not satisfy the checks below.
        const int from = lines.indexOf("    <selection id=\"smenu-0\">");
        const QStringList menuLines =
            lines.mid(from, lines.indexOf("    </selection>", from) - from);
        EXPECT_TRUE(menuLines.contains("      <next ref=\"gselection-m1-0\"/>"));
        EXPECT_TRUE(menuLines.contains("      <select ref=\"gselection-m1-0\"/>"));
        EXPECT_TRUE(menuLines.contains(QString("      <select ref=\"%1\"/>").arg(c.secondTarget)));
    }
}

// Sets up four pages, one for each outcome. The clip for m1 exists and has content, m2 has no
// file, m3 has a file of zero bytes, and m4 has no "Z:" and so needs no clip. Just m2 and m3 are
// reported.
TEST(DiscDescription, MissingZoomMoviesAreNamed) {
    QTemporaryDir app;
    QDir().mkpath(app.filePath("menues"));
    QFile made(app.filePath("menues/gscselection-m1-0.mpg"));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.write("movie");
    made.close();
    // An empty file counts as missing: that the name exists is not enough, it must also have
    // content.
    QFile empty(app.filePath("menues/gscselection-m3-0.mpg"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    Fixture f = EmptyProject(DiscType::Vcd20, FixtureFiles{});
    ProjectModel& m = *f.Model;
    TreeNode* node = m.Tree.add(m.RootNode, "GeneratedMenu", imgGeneratedMenu);
    auto pd = std::make_unique<aDetail>();
    pd->setSelect(1, "Z:" + app.path() + "/menues/selection-m1-0a.mpg(selection-m1-0)");
    pd->setSelect(2, "Z:" + app.path() + "/menues/selection-m2-0a.mpg(selection-m2-0)");
    pd->setSelect(3, "Z:" + app.path() + "/menues/selection-m3-0a.mpg(selection-m3-0)");
    pd->setSelect(4, app.path() + "/menues/selection-m4-0a.mpg(selection-m4-0)");
    node->setOwnedData(std::move(pd));
    // The result holds the full paths of the clips, not of the pages they belong to, and lists
    // them in the order of the select entries.
    EXPECT_EQ(MissingZoomMovies(m, app.path()),
              (QStringList{app.filePath("menues/gscselection-m2-0.mpg"),
                           app.filePath("menues/gscselection-m3-0.mpg")}));
}

// With several intros switched on, the number written is the smaller of the counter and the list
// length: counter 3 with one file gives one intro, and counter 1 with two files also gives one. An
// empty list falls back to the single intro, while a filled list with counter 0 gives no intro,
// even though a single intro is set too.
TEST(DiscDescription, IntroLoopsStayWithinTheIntroList) {
    // The two ways of storing an intro use different ids. From the list, item intro-0 is played by
    // selection sintro-0; the single intro is item intro, played by selection intro-0. So intro-0
    // names an item in one case and a selection in the other.
    const struct {
        const char* name;
        int introCount;
        QStringList list;
        QString single;
        QStringList items;      // intro sequence-item ids
        QStringList selections; // intro selection ids
    } cases[] = {
        {"counter above the list", 3, {"/m/i0.mpg"}, "", {"intro-0"}, {"sintro-0"}},
        {"counter below the list", 1, {"/m/i0.mpg", "/m/i1.mpg"}, "", {"intro-0"}, {"sintro-0"}},
        {"empty list falls back to the single intro", 2, {}, "/m/i.mpg", {"intro"}, {"intro-0"}},
        {"list ticked, counter 0", 0, {"/m/i0.mpg"}, "/m/i0.mpg", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f = OneMovieVcd(FixtureFiles{});
        f.Settings.MultipleIntros = true;
        f.Settings.MIntro = c.list;
        f.Settings.Intro = c.single;
        // The counter lives in the model while the list is in the settings, so the two can
        // disagree. That is what the first two cases set up.
        f.Model->IntroCount = c.introCount;
        const DiscDescription d = f.build();
        QStringList items, selections;
        // The raw string needs the delimiter "re" because the pattern contains a bracket followed
        // by a quote, which would end a plain raw string early.
        static const QRegularExpression item(R"re(<sequence-item src="[^"]*" id="(intro[^"]*)")re");
        // The optional s lets one pattern find the selections of both kinds, sintro-0 as well as
        // intro-0.
        static const QRegularExpression sel(R"re(<selection id="(s?intro[^"]*)")re");
        for (auto it = item.globalMatch(d.Text); it.hasNext();)
            items << it.next().captured(1);
        for (auto it = sel.globalMatch(d.Text); it.hasNext();)
            selections << it.next().captured(1);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(selections, c.selections);
        // The 1 is the movie of the fixture; each intro that is written adds one more.
        EXPECT_EQ(d.ScanItemCount, 1 + c.items.size());
        // the last intro leads to the first movie
        if (!c.selections.isEmpty())
            EXPECT_TRUE(d.Text.contains("<play-item ref=\"" + c.items.last() +
                                        "\"/>\r\n    </selection>\r\n    <selection "
                                        "id=\"selection-m1-0\">"));
    }
}

// Writes a good file first and then makes the writer fail in three ways: no folder, a folder in
// place of the target, and a write that breaks off. The order matters, because the last part needs
// the file from the first one as the old content that has to survive.
TEST(DiscDescription, WriterReplacesTheFileOnlyWhenComplete) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = DiscDescriptionPath(dir.path());
    EXPECT_EQ(path, dir.path() + "/PELM.xml");
    const Fixture f = OneMovieVcd(FixtureFiles{});

    QString error;
    DiscDescription written;
    ASSERT_TRUE(WriteDiscDescription(*f.Model, f.Settings, path, &error, &written));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares bytes with a fresh build, which checks the UTF-8 encoding and that the CR LF pairs
    // reach the disk unchanged. It also relies on two builds of the same project giving the same
    // text.
    EXPECT_EQ(file.readAll(), f.build().Text.toUtf8());
    file.close();
    EXPECT_EQ(written.ScanItemCount, 1);

    // Folder missing: an error, and nothing is created.
    const QString missing = dir.path() + "/nope/PELM.xml";
    EXPECT_FALSE(WriteDiscDescription(*f.Model, f.Settings, missing, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));

    // The target is a folder: the rename fails and the temporary file goes away.
    const QString folderTarget = dir.path() + "/sub/PELM.xml";
    // Creates a folder that is itself called PELM.xml. A file can't be renamed over a folder, so
    // the failure comes at the last step, after the temporary file has been written.
    ASSERT_TRUE(QDir().mkpath(folderTarget));
    EXPECT_FALSE(WriteDiscDescription(*f.Model, f.Settings, folderTarget, &error));
    EXPECT_TRUE(QFileInfo(folderTarget).isDir());
    // The Hidden filter is needed to see a temporary file whose name starts with a dot. The
    // PELM.xml folder isn't listed, because only files are asked for.
    EXPECT_EQ(QDir(dir.path() + "/sub").entryList(QDir::Files | QDir::Hidden), QStringList{});

    // The disk fills up in the middle of the write: the old file stays whole and
    // no partial file is left beside it.
    QFile old(path);
    // Taken before the limit is set, as the reference for the comparison at the end.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray oldContent = old.readAll();
    old.close();
    // A different and longer project, so its text is well above the limit set below and also can't
    // be mistaken for the old content.
    Fixture bigger = StillMenuTwoMovies(FixtureFiles{});
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write call returns an error instead, and the writer has to deal with it
    // as it would with a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Just the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without special rights.
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The failures above have left a message in the string, so it is emptied to make sure that the
    // check below sees a new one.
    error.clear();
    // The result is kept and checked later, since nothing else should write to a file while the
    // limit is in force, test output included.
    const bool ok = WriteDiscDescription(*bigger.Model, bigger.Settings, path, &error);
    // The limit goes back first and the signal handler second. The other way round there would be
    // a moment in which a long write could end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), oldContent);
    // The name must be the only one in the folder. The sub folder made earlier doesn't count, as
    // the filter asks for files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"PELM.xml"});
}

// User folders side by side and nested: each level has the same indentation and
// only the nesting shows the depth. A folder's sub-folders come before its
// files, whatever the order of adding, as vcdxbuild takes them.
TEST(DiscDescription, UserFoldersSideBySideAndNested) {
    Fixture f = EmptyProject(DiscType::Svcd, FixtureFiles{});
    ProjectModel& m = *f.Model;
    AddMenuNode(m, nullptr, 1, "/media/smenu.mpg"); // segment items: no SEGMENT folder
    // A folder with a short name gets a record with its source path and that name. With an empty
    // short name the record is left out, which is the state of a folder that exists only in the
    // project.
    auto folder = [&](TreeNode* parent, const QString& text, const QString& shortName) {
        TreeNode* n = m.Iso.add(parent, text, isoUserFolder);
        if (!shortName.isEmpty())
            n->IsoData = aDirs{"/src/" + text, shortName};
        return n;
    };
    // The node's text is the full source path, and the record pairs it with the name the file gets
    // on the disc.
    auto userFile = [&](TreeNode* parent, const QString& path, const QString& shortName) {
        m.Iso.add(parent, path, isoUserFile)->IsoData = aFiles{path, shortName};
    };
    // The tree is a with 1.txt and inner, inner with 2.txt, and b with 3.txt. The file 1.txt is
    // added before inner on purpose, so that the order of adding differs from the expected order
    // of writing.
    TreeNode* a = folder(m.CdRootNode, "a", "A");
    userFile(a, "/src/a/1.txt", "ONE.TXT");
    TreeNode* inner = folder(a, "inner", ""); // made by hand: no record, its text is the name
    userFile(inner, "/src/a/inner/2.txt", "TWO.TXT");
    TreeNode* b = folder(m.CdRootNode, "b", "B");
    userFile(b, "/src/b/3.txt", "THREE.TXT");

    const QStringList lines = Lines(f.build().Text);
    const int from = lines.indexOf("  <filesystem>");
    const int to = lines.indexOf("  </filesystem>");
    ASSERT_GE(from, 0);
    // In folder A the whole inner folder comes before 1.txt. The inner folder tag has the same
    // four spaces as its parent, so depth shows only in where the closing tags stand. B opens
    // after A has been closed, which makes it a neighbour and not a child.
    EXPECT_EQ(lines.mid(from + 1, to - from - 1), (QStringList{
                                                      "    <folder>",
                                                      "      <name>A</name>",
                                                      "    <folder>",
                                                      "      <name>inner</name>",
                                                      "      <file src=\"/src/a/inner/2.txt\">",
                                                      "        <name>TWO.TXT</name>",
                                                      "      </file>",
                                                      "    </folder>",
                                                      "      <file src=\"/src/a/1.txt\">",
                                                      "        <name>ONE.TXT</name>",
                                                      "      </file>",
                                                      "    </folder>",
                                                      "    <folder>",
                                                      "      <name>B</name>",
                                                      "      <file src=\"/src/b/3.txt\">",
                                                      "        <name>THREE.TXT</name>",
                                                      "      </file>",
                                                      "    </folder>",
                                                  }));
    // Nested and neighbouring folders must share a single filesystem section and not open one
    // each.
    EXPECT_EQ(lines.count("  <filesystem>"), 1);
}

// Motion menus go to the sequence items with "Motion-Menus in Sequence Folder" on
// and to the segment items with it off; either way the first menu is what the
// intro leads to.
TEST(DiscDescription, MotionMenusFollowTheSequenceFolderOption) {
    // Runs the same project with the option on and off, so that any difference in the text comes
    // from the option alone.
    for (const bool inSequence : {true, false}) {
        SCOPED_TRACE(inSequence);
        Fixture f = EmptyProject(DiscType::Svcd, FixtureFiles{});
        f.Settings.inSequenceFolder = inSequence;
        // The intro is there to give the menu something that leads to it; its next link is checked
        // below.
        f.Settings.Intro = "/media/intro.mpg";
        AddMenuNode(*f.Model, nullptr, 0, "/media/smotion.mpg");
        const DiscDescription d = f.build();
        const QStringList lines = Lines(d.Text);
        // The two lines differ just in the element name. The id menu-0 is the same in both places,
        // so the menu's play-item doesn't depend on the option.
        const QString segment = R"(    <segment-item src="/media/smotion.mpg" id="menu-0"/>)";
        const QString sequence = R"(    <sequence-item src="/media/smotion.mpg" id="menu-0"/>)";
        EXPECT_EQ(lines.contains(segment), !inSequence);
        EXPECT_EQ(lines.contains(sequence), inSequence);
        // no SEGMENT folder when the menu is a segment item
        EXPECT_EQ(lines.contains("      <name>SEGMENT</name>"), inSequence);
        // The link names the menu's selection and not its item, which is why it holds for both
        // settings.
        EXPECT_TRUE(lines.contains(R"(      <next ref="smenu-0"/>)"));
        // The intro and the menu make 2 in both cases, because segment items and sequence items
        // count alike.
        EXPECT_EQ(d.ScanItemCount, 2);
    }
}

// File names on Linux depend on case, so the name has to be looked up without regard to case and
// then used as it is spelled on disk. The test covers a name all in capitals, a mixed one and one
// that isn't there.
TEST(DiscDescription, CdiFilesAreNamedAsTheyLieInTheFolder) {
    QTemporaryDir app;
    ASSERT_TRUE(QDir(app.path()).mkpath("CDI"));
    for (const char* name : {"CDI_IMAG.RTF", "Cdi_vcd.app"}) {
        QFile f(app.filePath(QStringLiteral("CDI/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString cdi = app.path() + "/CDI/";
    EXPECT_EQ(CdiFilePath(app.path(), "cdi_imag.rtf"), cdi + "CDI_IMAG.RTF");
    EXPECT_EQ(CdiFilePath(app.path(), "cdi_vcd.app"), cdi + "Cdi_vcd.app");
    // With no match the path is still built, from the folder and the name as it was asked for, so
    // the caller gets a usable path to report and not an empty string.
    EXPECT_EQ(CdiFilePath(app.path(), "cdi_text.fnt"), cdi + "cdi_text.fnt"); // missing

    // A default model and default settings are enough to get the CDI folder into the text, so just
    // the program folder has to be set.
    ProjectModel model;
    DiscDescriptionSettings settings;
    settings.AppDir = app.path();
    const QString text = BuildDiscDescription(model, settings).Text;
    // The description must use the same lookup as the function above: the names in src are the
    // ones on disk, and the missing file is still listed under its lower case name.
    EXPECT_TRUE(text.contains("<file src=\"" + cdi + "CDI_IMAG.RTF\" format=\"mixed\">"));
    EXPECT_TRUE(text.contains("<file src=\"" + cdi + "Cdi_vcd.app\">"));
    EXPECT_TRUE(text.contains("<file src=\"" + cdi + "cdi_text.fnt\">"));
}
