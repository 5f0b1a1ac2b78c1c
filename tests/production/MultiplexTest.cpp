// mplex and bbDMUX command lines, output names, the needed space and the job
// texts handed to job control.
#include "production/Multiplex.h"
#include "platform/Process.h"
#include "production/JobHandOff.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

// The paths need not exist, because the tests work on the names alone. Whatever is not set here
// keeps the struct's default, which the expectations below show to be -f 4, no user rate and no
// splitting.
MplexSettings streams(const QString& output) {
    MplexSettings s;
    s.output = output;
    s.mpv = "/in/v.mpv";
    s.mpa = "/in/a.mpa";
    return s;
}

} // namespace

// The -f number follows two switches: 1 for vcd and 4 otherwise, raised by one, to 2 or 5, when
// the user rate is on. The user rate also adds the numeric options, and -V and -h for the two
// flags that vcdUser turns off.
TEST(Multiplex, ArgumentsFollowTheStreamTypeUserRateAndSplitting) {
    const QString names = R"( "/in/v.mpv" "/in/a.mpa")";
    MplexSettings vcd = streams("/out/movie.mpg");
    vcd.vcd = true;
    MplexSettings vcdUser = vcd;
    vcdUser.userRate = true;
    vcdUser.vbr = false;
    vcdUser.sheader = false;
    MplexSettings svcd = streams("/out/movie.mpg");
    MplexSettings svcdUser = svcd;
    svcdUser.userRate = true;
    MplexSettings split = streams("/out/movie.mpg");
    // Splitting adds -S with the size and puts the separator and %d before the extension; -M goes
    // with multiFile. MplexFirstOutput fills in 1, so movie_%d.mpg gives movie_1.mpg.
    split.split = "650";
    MplexSettings splitSingle = split;
    splitSingle.multiFile = false;
    splitSingle.separator = "-";
    // The only dot is in the folder's name, so there is no extension and _%d goes at the very end.
    // Cutting at the last dot of the whole path would change the folder instead.
    MplexSettings dotted = streams("/out/a.b/movie");
    dotted.split = "650";
    MplexSettings noSplitEmpty = streams("/out/movie.mpg");
    noSplitEmpty.split = "";
    MplexSettings videoOnly = streams("/out/movie.mpg");
    videoOnly.mpa = "";
    MplexSettings audioOnly = streams("/out/movie.mpg");
    audioOnly.mpv = "";
    MplexSettings dashed = streams("/out/movie.mpg");
    // Stream names are made absolute and tidied: this one shrinks to /in/v.mpv, and -a.mpa gets
    // the current folder in front, so the argument no longer starts with a dash.
    dashed.mpv = "/in/../in/v.mpv";
    dashed.mpa = "-a.mpa"; // a relative name that looks like an option
    struct Case {
        const char* name;
        MplexSettings s;
        QString params;
        QString first;
    } cases[] = {
        {"vcd", vcd, R"( -f 1 -o "/out/movie.mpg")" + names, "/out/movie.mpg"},
        {"vcd with user rate", vcdUser,
         R"( -f 2 -p 1 -b 230 -s 2324 -r 6972 -O 0 -o "/out/movie.mpg")" + names, "/out/movie.mpg"},
        {"svcd", svcd, R"( -f 4 -o "/out/movie.mpg")" + names, "/out/movie.mpg"},
        {"svcd with user rate", svcdUser,
         R"( -f 5 -p 1 -b 230 -s 2324 -r 6972 -O 0 -V -h -o "/out/movie.mpg")" + names,
         "/out/movie.mpg"},
        {"split 650", split, R"( -f 4 -S 650 -M -o "/out/movie_%d.mpg")" + names,
         "/out/movie_1.mpg"},
        {"split, single program", splitSingle, R"( -f 4 -S 650 -o "/out/movie-%d.mpg")" + names,
         "/out/movie-1.mpg"},
        {"split, dotted folder", dotted, R"( -f 4 -S 650 -M -o "/out/a.b/movie_%d")" + names,
         "/out/a.b/movie_1"},
        {"empty split is no split", noSplitEmpty, R"( -f 4 -o "/out/movie.mpg")" + names,
         "/out/movie.mpg"},
        {"video alone", videoOnly, R"( -f 4 -o "/out/movie.mpg" "/in/v.mpv")", "/out/movie.mpg"},
        {"audio alone", audioOnly, R"( -f 4 -o "/out/movie.mpg" "/in/a.mpa")", "/out/movie.mpg"},
        {"streams as absolute paths", dashed,
         R"( -f 4 -o "/out/movie.mpg" "/in/v.mpv" ")" + QDir::currentPath() + R"(/-a.mpa")",
         "/out/movie.mpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MplexParams(c.s), c.params);
        EXPECT_EQ(MplexFirstOutput(c.s), c.first);
        EXPECT_TRUE(MplexRefusal(c.s).isEmpty());
    }
}

// The extension starts at the last dot after the last separator, and slash and backslash both
// count as separators. In each case the two results join up to the full name: .hidden is all
// extension, with /a/ left in front of it.
TEST(Multiplex, FileNamePartsIgnoreDotsInFolders) {
    struct Case {
        QString name, withoutExt, ext;
    } cases[] = {
        {"/a/movie.mpg", "/a/movie", ".mpg"},
        {"/a.b/movie", "/a.b/movie", ""},
        {"/a.b/movie.x.mpg", "/a.b/movie.x", ".mpg"},
        {"movie", "movie", ""},
        {"/a/.hidden", "/a/", ".hidden"},
        {"C:\\v.1\\movie", "C:\\v.1\\movie", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(DelExt(c.name), c.withoutExt);
        EXPECT_EQ(FileNameExt(c.name), c.ext);
    }
}

TEST(Multiplex, RefusesAnEmptyOutputAndAnOutputThatIsAStream) {
    EXPECT_FALSE(MplexRefusal(streams("")).isEmpty());
    EXPECT_FALSE(MplexRefusal(streams("  ")).isEmpty());
    EXPECT_FALSE(MplexRefusal(streams("/in/v.mpv")).isEmpty());
    // The typed name is no input here, but with an empty separator a.mpa becomes a%d.mpa, so the
    // first part is the audio stream itself. The refusal has to look at the name really written,
    // not the one typed.
    MplexSettings splitOnto = streams("/in/a.mpa");
    splitOnto.split = "1";
    splitOnto.separator = "";
    splitOnto.mpa = "/in/a1.mpa";
    EXPECT_FALSE(MplexRefusal(splitOnto).isEmpty()); // writes /in/a1.mpa first
}

// The limits are tested at their edges: 30000 passes and 30001 does not, 20 passes and 19 does
// not. 5000 nines fit no integer type, so the check must refuse them rather than wrap round to a
// small number. Blanks around a number are allowed; an empty packets field is not.
TEST(Multiplex, EveryTypedNumberIsCheckedInItsRangeBeforeAnyArgumentIsBuilt) {
    struct Case {
        const char* name;
        QString MplexSettings::*field;
        QString text;
        QString named; // the caption in the refusal; empty: accepted
    } cases[] = {
        {"an option pasted into the data rate", &MplexSettings::dataRate, "1152 -S 1 /etc/passwd",
         "Data rate (kbit/s)"},
        {"a data rate above the range", &MplexSettings::dataRate, "30001", "Data rate (kbit/s)"},
        {"the largest data rate", &MplexSettings::dataRate, "30000", ""},
        {"a negative delay", &MplexSettings::timestamps, "-5", "Video delay (ms)"},
        {"a very long delay text", &MplexSettings::timestamps, QString(5000, '9'),
         "Video delay (ms)"},
        {"a video buffer below the range", &MplexSettings::videoBuffer, "19", "Video buffer (kB)"},
        {"the smallest video buffer", &MplexSettings::videoBuffer, "20", ""},
        {"sectors with a fraction", &MplexSettings::sectors, "2324.5", "Sector size (bytes)"},
        {"sectors above the range", &MplexSettings::sectors, "16385", "Sector size (bytes)"},
        {"packets per pack empty", &MplexSettings::packetsPack, "", "Packets per pack"},
        {"packets per pack with blanks around", &MplexSettings::packetsPack, " 2 ", ""},
        {"a split size with an option", &MplexSettings::split, "1 -o /etc/x", "Split after (MB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MplexSettings s = streams("/out/movie.mpg");
        s.userRate = true;
        s.*(c.field) = c.text;
        const QString refusal = MplexRefusal(s);
        if (c.named.isEmpty()) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        } else {
            EXPECT_TRUE(refusal.startsWith(c.named)) << refusal.toStdString();
        }
        // Whatever the text, it never becomes options of its own.
        const QStringList args = SplitCommandLine(MplexParams(s));
        EXPECT_FALSE(args.contains("/etc/passwd"));
        // The arguments are built even for refused settings. A split text that is no number gives
        // no -S at all, and the single -o is the one for the output.
        EXPECT_EQ(args.count("-S"), 0);
        EXPECT_EQ(args.count("-o"), 1);
    }
    // Without "User-Rate" the user parameters are not used and not checked.
    MplexSettings off = streams("/out/movie.mpg");
    off.dataRate = "junk";
    EXPECT_TRUE(MplexRefusal(off).isEmpty());
}

TEST(Multiplex, NeededSpaceSumsTheStreamsRealSizesAndRoundsUp) {
    const qint64 mib = 1048576;
    EXPECT_EQ(NeededSpaceText(700 * mib, 50 * mib), "750 MB");
    // two streams of 1.7 MiB need 3.4 MiB: room for 4, never 2
    EXPECT_EQ(NeededSpaceText(17 * mib / 10, 17 * mib / 10), "4 MB");
    EXPECT_EQ(NeededSpaceText(700 * mib + mib - 1, 50 * mib + mib - 1), "752 MB");
    EXPECT_EQ(NeededSpaceText(700 * mib, std::nullopt), "700 MB");
    EXPECT_EQ(NeededSpaceText(mib - 1, 0), "1 MB");
    EXPECT_EQ(NeededSpaceText(0, std::nullopt), "0 MB");
}

TEST(Multiplex, DemuxArgumentsAndJobTexts) {
    EXPECT_EQ(BbdmuxParams("/my films/in put.mpg", kVideoStreamId, "/out/v 1.mpv"),
              R"("/my films/in put.mpg" 0xe0 "/out/v 1.mpv")");
    EXPECT_EQ(BbdmuxParams("/in.mpg", kAudioStreamId, "/a.mpa"), R"("/in.mpg" 0xc0 "/a.mpa")");
    // The program stands unquoted here, because tabs mark where it ends. The demultiplex text has
    // blanks between its parts and so has to quote the program.
    EXPECT_EQ(MplexJobText("/usr/bin/mplex", " -f 1 -o \"o.mpg\""),
              "[mplex]\t/usr/bin/mplex\t -f 1 -o \"o.mpg\"\t");
}

TEST(Multiplex, ADemuxJobTextSplitsBackIntoProgramAndArguments) {
    struct Case {
        const char* name;
        QString program;
        QString arguments;
        QStringList split;
    } cases[] = {
        {"plain names",
         "/p/pelm-bbdmux",
         BbdmuxParams("/m/in.mpg", kVideoStreamId, "/m/v.mpv"),
         {"/p/pelm-bbdmux", "/m/in.mpg", "0xe0", "/m/v.mpv"}},
        {"blanks in the program's folder",
         "/my tools/pelm-bbdmux",
         BbdmuxParams("/m/in.mpg", kAudioStreamId, "/m/a.mpa"),
         {"/my tools/pelm-bbdmux", "/m/in.mpg", "0xc0", "/m/a.mpa"}},
        {"arguments with a blank of their own",
         "/p/pelm-tmpgenc",
         " /batch \"/t/pelm.tbe\"",
         {"/p/pelm-tmpgenc", "/batch", "/t/pelm.tbe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = DplexJobText(c.program, c.arguments);
        ASSERT_TRUE(text.startsWith("[dplex]"));
        // "[dplex]" is 7 characters long, so mid(7) leaves a plain command line. The quotes round
        // the program keep /my tools/pelm-bbdmux one argument.
        EXPECT_EQ(SplitCommandLine(text.mid(7)), c.split);
    }
}

// The stamp taken before a run is -1 when there is no file. Afterwards the file counts only if it
// is not empty and its stamp has changed, which keeps a file left by an earlier run from passing
// for a new result.
TEST(Multiplex, AnOutputCountsOnlyWhenThisRunWroteIt) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.mpg");
    EXPECT_EQ(OutputStamp(out), -1);
    EXPECT_FALSE(OutputWritten(out, -1));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(OutputWritten(out, -1)); // empty
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("data");
    f.close();
    EXPECT_TRUE(OutputWritten(out, -1));
    const qint64 stamp = OutputStamp(out);
    EXPECT_FALSE(OutputWritten(out, stamp)); // left from before the run
    // ReadWrite keeps the four bytes, where WriteOnly would empty the file, so the time is the
    // only thing that changes. Moving it five seconds ahead makes the stamps differ even on a file
    // system that stores coarse times.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::fromMSecsSinceEpoch(stamp + 5000), QFileDevice::FileModificationTime);
    f.close();
    EXPECT_TRUE(OutputWritten(out, stamp));
}
