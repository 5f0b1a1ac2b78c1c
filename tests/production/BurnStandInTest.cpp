// The burn's output reader driven by a stand-in cdrdao that prints lines
// recorded from real runs, through the program's own console runner.
#include "QStringPrint.h"
#include "frame/ConsoleApp.h"
#include "production/BurnCommandLine.h"
#include "production/CdrdaoOutput.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

const QString kStandIn = QStringLiteral(PELM_FIXTURES "/burn/cdrdao.exe");

// Runs the stand-in; the monotonic clock moves five seconds with every write
// line, so each one is in a second where the estimate is made.
struct StandInRun {
    qint64 mono = 1000;
    TBurnDisplay display{BurnClock{[this] { return mono; }, [] { return QString("12:00:00"); }}};
    QStringList log;
    QStringList estimates; // the estimate label after each write line
    QList<int> radii;      // the disc radius after each redraw
    int exitCode = -1;

    void run(const QString& params) {
        bool first = true;
        exitCode = RunConsoleApp(kStandIn, params, nullptr,
                                 [this, &first](qint64, const QString& line, bool& abort) {
                                     if (line.startsWith("Wrote ") && !first)
                                         mono += 5;
                                     if (line.startsWith("Wrote "))
                                         first = false;
                                     const auto r = display.RunningBurnUpdate(line);
                                     EXPECT_FALSE(abort);
                                     if (r.log)
                                         log << *r.log;
                                     if (r.discChanged)
                                         radii << display.LastDiscRadius;
                                     if (line.startsWith("Wrote ") && !line.contains("blocks"))
                                         estimates << display.Label153Caption;
                                 });
    }
};

CdrdaoSettings Writer() {
    CdrdaoSettings s;
    s.device = "/dev/sr0";
    s.speedText = "8x";
    return s;
}

} // namespace

TEST(BurnStandIn, WriteLinesDriveBarsCounterEstimateAndDisc) {
    QTemporaryDir dir;
    const QString argsFile = dir.path() + "/args";
    qputenv("PELM_STANDIN_ARGS", argsFile.toLocal8Bit());
    StandInRun r;
    r.run(CdrdaoWriteParams(Writer(), dir.path() + "/my disc/pelm.cue"));
    qunsetenv("PELM_STANDIN_ARGS");
    EXPECT_EQ(r.exitCode, 0);

    // The cue path with its blank arrives as one argument.
    QFile args(argsFile);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(args.readAll()).split('\n', Qt::SkipEmptyParts),
              QStringList({"write", "-v", "2", "--overburn", "--speed", "8", "--device", "/dev/sr0",
                           dir.path() + "/my disc/pelm.cue"}));

    const TBurnDisplay& d = r.display;
    EXPECT_EQ(d.BurnProofCaption, "BURN-Proof on");
    EXPECT_EQ(d.CalibrationPicture, 1);
    EXPECT_EQ(d.ALProgressBar3.Max, 650);
    EXPECT_EQ(d.ALProgressBar3.Position, 400);
    EXPECT_EQ(d.ALProgressBar3.PosTextPrefix, "burned ");
    EXPECT_EQ(d.ALProgressBar4.Position, 100); // "(Buffers 100%  88%)": cdrdao's own buffer
    EXPECT_EQ(d.ALProgressBar4.PosTextPrefix, "Buffer: ");
    EXPECT_EQ(d.MBCounterCaption, "400 MB of 650 MB");
    // 54 / 757 * written + 21: 100 and 101 MB give 28, 325 MB 44, 400 MB 50.
    EXPECT_EQ(r.radii, QList<int>({28, 44, 50}));
    // Start at the first write line; then 650/101*5 = 32 -> 27 left, 650/325*10 = 20 -> 10,
    // the unreadable line keeps the label, 650/400*20 = 32.5 -> 32 (halves to even) -> 12.
    EXPECT_EQ(r.estimates, QStringList({"est. time left: 00:00", "est. time left: 00:27",
                                        "est. time left: 00:10", "est. time left: 00:10",
                                        "est. time left: 00:12"}));
    // The unreadable write line and the summary are in the log; progress and
    // the QUIT hint are not; the run went on to the end.
    EXPECT_TRUE(r.log.contains("Wrote 325 of 650 MB (Buffer 1O0%)."));
    EXPECT_TRUE(r.log.contains("Wrote 332800 blocks. Buffer fill min 95%/max 100%."));
    EXPECT_TRUE(r.log.contains("Turning BURN-Proof on"));
    EXPECT_FALSE(r.log.join('\n').contains("QUIT"));
    EXPECT_FALSE(r.log.contains("Wrote 100 of 650 MB (Buffer  98%)."));
    EXPECT_EQ(d.Label153Caption, "est. time left: 00:00"); // reset by the closing lines
}

TEST(BurnStandIn, CopyPositionsAndExitCode) {
    qputenv("PELM_STANDIN_EXIT", "3");
    StandInRun r;
    r.run(CdrdaoCopyParams(Writer(), {"/dev/sr1", "", false, "/tmp/cdcopy.tmp"}));
    qunsetenv("PELM_STANDIN_EXIT");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.display.ALProgressBar3.Max, 7436);
    EXPECT_EQ(r.display.ALProgressBar3.Position, 1233);
    EXPECT_EQ(r.display.TrackPosMMSS, 1234);
    EXPECT_TRUE(r.log.contains("Reading of source CD finished successfully."));
    EXPECT_FALSE(r.log.contains("12:34:56"));
}
