// The motion menu encoder's command lines and the reading of its output lines.
#include "production/MotionMenuEncode.h"
#include "platform/HandlerGuard.h"
#include "production/Mpeg2EncOutput.h"

#include <gtest/gtest.h>

using namespace pelm;

namespace {

// Paths for comparing text: the tests look at the command lines built from them and start none of
// the programs.
const StillTools kTools{"/bin/sh", "/usr/bin/jpeg2yuv", "/usr/bin/mpeg2enc", "/usr/bin/mplex"};

} // namespace

TEST(MotionMenuEncode, CommandLinesByTvSystemAndDisc) {
    // Two tools have an -f option with different meanings: rate goes to jpeg2yuv as the frame
    // rate, while format and muxFormat choose the stream type for mpeg2enc and mplex.
    struct Case {
        TvSystem tv;
        DiscType disc;
        const char* rate;
        const char* format;
        const char* muxFormat;
    };
    // Only an SVCD gets MPEG-2; a VCD 1.1 is encoded like a VCD 2.0.
    const Case cases[] = {{TvSystem::Ntsc, DiscType::Svcd, "29.97", "-f 4 -a 2 -s", "4"},
                          {TvSystem::Pal, DiscType::Svcd, "25", "-f 4 -a 2 -s", "4"},
                          {TvSystem::Pal, DiscType::Vcd20, "25", "-f 1 -s", "1"},
                          {TvSystem::Ntsc, DiscType::Vcd20, "29.97", "-f 1 -s", "1"},
                          {TvSystem::Pal, DiscType::Vcd11, "25", "-f 1 -s", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.tv) << " " << int(c.disc));
        // The folder holds a space, so the expected line shows that every path is quoted.
        const ToolCommand run =
            MotionEncoderRun(kTools, "/app dir/seq/", c.tv, c.disc, "200", "/m/menu.mpv");
        EXPECT_EQ(run.program, "/bin/sh");
        // Built by joining: the frame pattern's "%0" is no place marker here.
        EXPECT_EQ(run.parameters, QString(" -c \"'/usr/bin/jpeg2yuv' -n -1 -f ") + c.rate +
                                      " -I p -j '/app dir/seq/seq-%0.7d.jpg' | "
                                      "'/usr/bin/mpeg2enc' -v 1 -M0 -T 200 " +
                                      c.format + " -o '/m/menu.mpv' 2>&1\"");
        // mplex is started without a shell, hence the plain double quotes. An empty audio name
        // must vanish from the line; a pair of empty quotes would be one more input file.
        const ToolCommand mux =
            MotionMultiplexerRun(kTools, c.disc, "/m/menu.mpg", "/m/menu.mpv", "");
        EXPECT_EQ(mux.program, "/usr/bin/mplex");
        EXPECT_EQ(mux.parameters,
                  QString(" -f %1 -o \"/m/menu.mpg\" \"/m/menu.mpv\"").arg(c.muxFormat));
    }
    EXPECT_EQ(
        MotionMultiplexerRun(kTools, DiscType::Svcd, "/m/a.mpg", "/m/a.mpv", "/m/a.mp2").parameters,
        " -f 4 -o \"/m/a.mpg\" \"/m/a.mpv\" \"/m/a.mp2\"");
    // A quote in a name cannot end the shell's word early.
    EXPECT_TRUE(MotionEncoderRun(kTools, "/a", TvSystem::Pal, DiscType::Vcd20, "120", "/m/it's.mpv")
                    .parameters.contains("'/m/it'\\''s.mpv'"));
    // The -T value stands unquoted in the shell line, so it must be a number. Other text raises
    // EConvertError and no command is returned.
    EXPECT_THROW(
        MotionEncoderRun(kTools, "/a", TvSystem::Pal, DiscType::Vcd20, "1; rm -rf /", "/m/x.mpv"),
        EConvertError);
}

TEST(MotionMenuEncode, TheStreamNeverOverwritesTheMenuFile) {
    // An .mpv target is the bare video stream and is written directly. An .mpg is made from the
    // stream by mplex, so the stream goes to the temporary folder, ending in .m1v or .m2v by disc
    // type. The ending is compared without regard to case.
    EXPECT_EQ(MotionStreamFile("/m/menu.mpv", DiscType::Vcd20, "/t/"), "/m/menu.mpv");
    EXPECT_EQ(MotionStreamFile("/m/menu.mpg", DiscType::Vcd20, "/t/"), "/t/motion.m1v");
    EXPECT_EQ(MotionStreamFile("/m/menu.MPG", DiscType::Svcd, "/t/"), "/t/motion.m2v");
}

TEST(MotionMenuEncode, ProgressLinesMoveTheirBarsAndOthersGoToTheLog) {
    // The frame total becomes the bar's maximum. Each line is then offered to RunningMPEG2Enc: an
    // empty result means a bar used it up, a text is what belongs in the log.
    TMpeg2EncDisplay d(2);
    EXPECT_EQ(d.ALProgressBar2.Max, 2);
    EXPECT_FALSE(d.RunningMPEG2Enc("   INFO: [jpeg2yuv] Processing non-interlaced a.jpg"));
    EXPECT_EQ(d.ALProgressBar2.Position, 1);
    EXPECT_EQ(d.ALProgressBar2.PosTextPrefix, "converted ");
    EXPECT_EQ(d.ALProgressBar2.PosTextSuffix, "% from JPG to YUV");
    // With the line before, four lines for two frames.
    for (int i = 0; i < 3; ++i) {
        d.RunningMPEG2Enc("   INFO: [jpeg2yuv] Processing non-interlaced b.jpg");
    }
    EXPECT_EQ(d.ALProgressBar2.Position, 2); // more lines than frames: stays full
    // Encoder lines move the second bar only; the two tools run at the same time in one pipe and
    // their lines may come mixed.
    EXPECT_FALSE(d.RunningMPEG2Enc("   INFO: [mpeg2enc] Enc1      0     0( 0) I q=5.81"));
    EXPECT_EQ(d.ALProgressBar5.Position, 1);
    EXPECT_EQ(d.ALProgressBar5.PosTextSuffix, "% to MPV");
    EXPECT_EQ(d.RunningMPEG2Enc("**ERROR: [mpeg2enc] Could not read"),
              std::optional<QString>("**ERROR: [mpeg2enc] Could not read"));
    EXPECT_EQ(d.ALProgressBar5.Position, 1);
    d.Finish();
    EXPECT_EQ(d.ALProgressBar2.Position, 2);
    EXPECT_EQ(d.ALProgressBar2.PosTextPrefix, "");
    EXPECT_EQ(d.ALProgressBar2.PosTextSuffix, "% done");
    EXPECT_FALSE(d.ALProgressBar5Visible);
    // With no frames there is nothing to divide by: both a progress line and Finish must leave the
    // bar at 0.
    TMpeg2EncDisplay none(0);
    none.RunningMPEG2Enc("INFO: [mpeg2enc] Enc1");
    none.Finish();
    EXPECT_EQ(none.ALProgressBar2.Position, 0);
}
