/*
 * Feeds single cdrdao output lines to TBurnDisplay and checks what each one changes.
 * RunningBurnUpdate reads a line, updates the bars, captions and times held in the display, and
 * returns what is left for the caller: a line to log, a disc or calibration picture to redraw. The
 * display keeps state between lines, such as the burn's start, the last disc radius and the
 * current track, so most tests make a new one per line, while others send lines in a meaningful
 * order. Time comes from a clock the test controls, and the time-left text and the disc picture
 * are also tested on their own.
 */
#include "production/CdrdaoOutput.h"
#include "QStringPrint.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace pelm;

namespace {

// A clock the test moves by hand; the wall time is independent of it, so a
// burn can cross midnight while the monotonic count keeps going up.
struct FakeClock {
    // A multiple of five, because the estimate is refreshed just in such seconds.
    qint64 mono = 1000;
    QString wall = QStringLiteral("23:59:58");
    BurnClock clock() {
        // Both functions refer back to this object, so it has to outlive the display. The tests
        // declare it first for that reason.
        return {[this] { return mono; }, [this] { return wall; }};
    }
};

} // namespace

TEST(CdrdaoOutput, WroteLinesDriveBarsCounterAndDisc) {
    struct Case {
        const char* line;
        int barMax, barPos, buffer, radius;
        const char* counter;
    } cases[] = {
        // 54 / 757 * 100 = 7.13 -> 7, + 21
        {"Wrote 100 of 650 MB (Buffer  98%).", 650, 100, 98, 28, "100 MB of 650 MB"},
        {"Wrote 100 of 650 MB (Buffers  97%  99%).", 650, 100, 97, 28, "100 MB of 650 MB"},
        {"Wrote 100 of 650 MB.", 650, 100, 0, 28, "100 MB of 650 MB"},
        // 800 lies in 757..827: 54 / 827 * 400 = 26.1 -> 26
        {"Wrote 400 of 800 MB (Buffer 100%).", 800, 400, 100, 47, "400 MB of 800 MB"},
        // 828 is past the larger disc again: 54 / 757 * 400 = 28.5 -> 29
        {"Wrote 400 of 828 MB (Buffer   5%).", 828, 400, 5, 50, "400 MB of 828 MB"},
        {"Wrote 757 of 757 MB (Buffer 100%).", 757, 757, 100, 70, "757 MB of 757 MB"},
    };
    // Each line gets a new display, so its radius starts at 0 and the first write line always
    // counts as a change of the disc.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        FakeClock fc;
        TBurnDisplay d(fc.clock());
        const auto r = d.RunningBurnUpdate(QString::fromUtf8(c.line));
        EXPECT_FALSE(r.log);
        EXPECT_TRUE(r.pump);
        EXPECT_EQ(d.ALProgressBar3.Max, c.barMax);
        EXPECT_EQ(d.ALProgressBar3.Position, c.barPos);
        EXPECT_EQ(d.ALProgressBar3.PosTextPrefix, "burned ");
        EXPECT_EQ(d.ALProgressBar3.PosTextSuffix, "% of CD");
        EXPECT_EQ(d.ALProgressBar4.Position, c.buffer);
        // A line without a buffer figure leaves the bar at 0 and without its prefix.
        EXPECT_EQ(d.ALProgressBar4.PosTextPrefix, c.buffer ? "Buffer: " : "");
        EXPECT_EQ(d.MBCounterCaption, QString::fromUtf8(c.counter));
        // A total of 757 already counts as the larger disc: 54 / 827 * 757 = 49.4, rounded to 49,
        // plus 21 gives 70.
        EXPECT_EQ(d.LastDiscRadius, c.radius);
        EXPECT_TRUE(r.discChanged);
        EXPECT_EQ(d.BurnStartTime, "23:59:58");
    }
}

TEST(CdrdaoOutput, DiscIsRedrawnOnlyWhenTheRadiusMovesAndOverburnKeepsTheBar) {
    FakeClock fc;
    TBurnDisplay d(fc.clock());
    EXPECT_TRUE(d.RunningBurnUpdate("Wrote 100 of 650 MB (Buffer  98%).").discChanged);
    // 54 / 757 * 101 = 7.2 rounds to 7 as it did for 100 MB, so the radius stays 28 and nothing is
    // drawn.
    EXPECT_FALSE(d.RunningBurnUpdate("Wrote 101 of 650 MB (Buffer  98%).").discChanged);
    // Past the total: the bar ignores the position and the disc stays.
    const auto r = d.RunningBurnUpdate("Wrote 700 of 650 MB (Buffer  98%).");
    EXPECT_FALSE(r.discChanged);
    // The bar still shows the 101 MB of the line before, while the counter below follows the real
    // figure.
    EXPECT_EQ(d.ALProgressBar3.Position, 101);
    EXPECT_EQ(d.MBCounterCaption, "700 MB of 650 MB");
}

TEST(CdrdaoOutput, UnreadableWroteLinesAreShownAndMoveNothing) {
    // Each line breaks the pattern in its own way: missing or non-numeric figures, text in front,
    // a number too large for a 32-bit int, a buffer without its percent sign, or text after the
    // end.
    for (const char* line : {"Wrote", "Wrote x of y MB (Buffer z%).", "Wrote 10 of MB.",
                             "   INFO: [mplex] Wrote 3 of 4 MB", "Wrote 99999999999 of 650 MB.",
                             "Wrote 10 of 650 MB (Buffer 98).", "Wrote 10 of 650 MB trailing"}) {
        SCOPED_TRACE(line);
        FakeClock fc;
        TBurnDisplay d(fc.clock());
        // A marker text, since an ordinary log line would reset this label to 00:00 and these
        // lines must not.
        d.Label153Caption = "kept";
        const auto r = d.RunningBurnUpdate(QString::fromUtf8(line));
        // The optional has to hold a value before the next line reads it.
        ASSERT_TRUE(r.log);
        EXPECT_EQ(*r.log, QString::fromUtf8(line));
        EXPECT_FALSE(r.discChanged);
        // A maximum of 100 and a position of 0 are the values a new display starts with.
        EXPECT_EQ(d.ALProgressBar3.Max, 100);
        EXPECT_EQ(d.ALProgressBar3.Position, 0);
        EXPECT_EQ(d.ALProgressBar4.Position, 0);
        EXPECT_EQ(d.MBCounterCaption, "");
        EXPECT_EQ(d.Label153Caption, "kept");
        // A line that cannot be read must not start the burn's clock either, or later estimates
        // would count from the wrong moment.
        EXPECT_EQ(d.BurnStartTime, "");
    }
}

TEST(CdrdaoOutput, LineKindsLogAndMarkAsTheyShould) {
    // Most logged lines also reset the estimate, but the write summary and the lead-out line do
    // not. Position lines such as 12:34:56 are kept out of the log, while abcdefgh has the same
    // length and is logged, so length alone does not decide. For an AU line the text after DTS= is
    // shown, or the whole trimmed line if there is none.
    struct Case {
        const char* line;
        bool logged;
        bool estimateReset;
        const char* burnProof;
        int calibration;
        const char* dts;
    } cases[] = {
        {"   INFO: Found AU 12: DTS=00:00:01.200", false, false, "", -1, "00:00:01.200"},
        {"   INFO: Found AU 12 without stamp", false, false, "", -1,
         "INFO: Found AU 12 without stamp"},
        {"Turning BURN-Proof on", true, true, "BURN-Proof on", -1, ""},
        {"Executing power calibration...", true, true, "", 0, ""},
        {"Power calibration successful.", true, true, "", 1, ""},
        {"Process can be aborted with QUIT signal (usually CTRL-\\).", false, false, "", -1, ""},
        {"Wrote 1234 blocks. Buffer fill min 98%/max 100%.", true, false, "", -1, ""},
        {"Wrote LEAD-OUT", true, false, "", -1, ""},
        {"abcdefgh", true, true, "", -1, ""},
        {"12:34:56", false, false, "", -1, ""},
        {"", true, true, "", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        FakeClock fc;
        TBurnDisplay d(fc.clock());
        const auto r = d.RunningBurnUpdate(QString::fromUtf8(c.line));
        EXPECT_EQ(bool(r.log), c.logged);
        if (r.log)
            EXPECT_EQ(*r.log, QString::fromUtf8(c.line));
        // The label of a new display is empty, so an empty text here means that the line did not
        // touch it.
        EXPECT_EQ(d.Label153Caption, c.estimateReset ? "est. time left: 00:00" : "");
        EXPECT_EQ(d.BurnProofCaption, QString::fromUtf8(c.burnProof));
        EXPECT_EQ(d.CalibrationPicture, c.calibration);
        EXPECT_EQ(r.calibrationChanged, c.calibration >= 0);
        EXPECT_EQ(d.Edit2Text, QString::fromUtf8(c.dts));
        // The position line comes without a track line before it and so must not move the bar.
        EXPECT_EQ(d.ALProgressBar3.Position, 0);
    }
}

TEST(CdrdaoOutput, PureOutputLogsWriteLinesAndMovesNoBar) {
    FakeClock fc;
    TBurnDisplay d(fc.clock());
    // In this mode the write and track lines go to the log as they are and drive no display.
    // Position lines stay out of the log even here.
    d.PureOutput = true;
    for (const char* line : {"Wrote 100 of 650 MB (Buffer  98%).",
                             "Copying data track 1 (MODE2_RAW): start 00:02:00, length 74:38:52 to "
                             "\"/tmp/cdcopy.tmp\"...",
                             "12:34:56"}) {
        SCOPED_TRACE(line);
        const auto r = d.RunningBurnUpdate(QString::fromUtf8(line));
        EXPECT_EQ(bool(r.log), QString::fromUtf8(line) != "12:34:56");
        EXPECT_EQ(d.ALProgressBar3.Max, 100);
        EXPECT_EQ(d.ALProgressBar3.Position, 0);
        EXPECT_EQ(d.LastDiscRadius, 0);
    }
}

TEST(CdrdaoOutput, CopyProgressCountsFromTheTrackStart) {
    FakeClock fc;
    TBurnDisplay d(fc.clock());
    const QString copying = "Copying data track 1 (MODE2_RAW): start 00:02:00, length 74:38:52 to "
                            "\"/tmp/cdcopy.tmp\"...";
    const auto r = d.RunningBurnUpdate(copying);
    EXPECT_EQ(r.log, copying);
    // Times are kept as MMSS digits without the frames, not as seconds: 00:02:00 becomes 2 and
    // 74:38:52 becomes 7438. The bar's range is the difference, 7436.
    EXPECT_EQ(d.TrackStartMMSS, 2);
    EXPECT_EQ(d.TrackLengthMMSS, 7438);
    EXPECT_EQ(d.ALProgressBar3.Max, 7436);
    EXPECT_FALSE(d.RunningBurnUpdate("12:34:56").log);
    EXPECT_EQ(d.TrackPosMMSS, 1234);
    // 1234 - 2 + 1 = 1233, so the bar is already at 1 on the track's first position.
    EXPECT_EQ(d.ALProgressBar3.Position, 1233);
    // Unreadable positions and track lines move nothing.
    d.RunningBurnUpdate("1a:bc:de");
    d.RunningBurnUpdate("Copying data track 2 (MODE2_RAW): start soon, length long");
    EXPECT_EQ(d.ALProgressBar3.Max, 7436);
    EXPECT_EQ(d.ALProgressBar3.Position, 1233);
}

TEST(CdrdaoOutput, TimeLeftOnAMonotonicClock) {
    FakeClock fc;
    TBurnDisplay d(fc.clock());
    // The first write line sets the start mark. No time has passed by then, so there is nothing to
    // estimate from and the label shows 00:00.
    d.RunningBurnUpdate("Wrote 10 of 650 MB (Buffer  98%)."); // start mark at 1000
    EXPECT_EQ(d.BurnStartSeconds, 1000);
    EXPECT_EQ(d.Label153Caption, "est. time left: 00:00");
    fc.mono = 1010; // 650 / 20 * 10 = 325 in all, 315 left
    // The wall clock has passed midnight and now reads less than at the start. The estimate must
    // not notice, and the start time shown must stay the first one.
    fc.wall = "00:00:08";
    d.RunningBurnUpdate("Wrote 20 of 650 MB (Buffer  98%).");
    EXPECT_EQ(d.Label153Caption, "est. time left: 05:15");
    EXPECT_EQ(d.BurnStartTime, "23:59:58");
    fc.mono = 1013; // only in seconds that are multiples of five
    d.RunningBurnUpdate("Wrote 30 of 650 MB (Buffer  98%).");
    EXPECT_EQ(d.Label153Caption, "est. time left: 05:15");
    fc.mono = 1015; // overburn: more written than the total, nothing left
    // 650 / 700 * 15 is about 14 seconds in all, less than the 15 already gone. The negative rest
    // is shown as 00:00.
    d.RunningBurnUpdate("Wrote 700 of 650 MB (Buffer  98%).");
    EXPECT_EQ(d.Label153Caption, "est. time left: 00:00");
    fc.mono = 1020; // nothing written yet: the label keeps its text
    d.Label153Caption = "kept";
    // With nothing written the estimate would divide by zero, so it is skipped.
    d.RunningBurnUpdate("Wrote 0 of 650 MB (Buffer  98%).");
    EXPECT_EQ(d.Label153Caption, "kept");

    // Minutes are not split into hours: 1 of 650 MB in 10 seconds means 6500 in all and 6490 left,
    // which is 108:10. Half written after 65 seconds leaves another 65, or 01:05. Called directly
    // with nothing written, the function returns 00:00.
    struct Case {
        int written, total;
        qint64 elapsed;
        const char* text;
    } cases[] = {{1, 650, 10, "est. time left: 108:10"},
                 {325, 650, 65, "est. time left: 01:05"},
                 {650, 650, 600, "est. time left: 00:00"},
                 {0, 650, 10, "est. time left: 00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeLeftText(c.written, c.total, c.elapsed), c.text);
}

TEST(CdrdaoOutput, DiscPicturePixels) {
    const QRgb bg = qRgb(200, 200, 200), face = qRgb(240, 240, 240);
    // Radius 0 stands for a disc with nothing written. The background colour fills the area
    // outside the disc and the face colour its hole.
    const QImage blank = DrawDiscPicture(150, 150, 0, false, bg, face);
    const QImage burnt = DrawDiscPicture(150, 150, 28, false, bg, face);
    const QImage simulated = DrawDiscPicture(150, 150, 28, true, bg, face);
    EXPECT_EQ(blank.pixel(0, 0), bg);                       // corner outside the disc
    EXPECT_EQ(blank.pixel(75, 75), face);                   // centre hole
    EXPECT_EQ(blank.pixel(75 + 25, 75), qRgb(0, 255, 255)); // unwritten
    EXPECT_EQ(burnt.pixel(75 + 25, 75), qRgb(0, 0, 255));   // written, inside radius 28
    EXPECT_EQ(burnt.pixel(75 + 31, 75), qRgb(0, 255, 255)); // beyond the written area
    // The same pixel that is blue on the burnt disc keeps the unwritten colour in a simulation.
    EXPECT_EQ(simulated.pixel(75 + 25, 75), qRgb(0, 255, 255));
}

// The display made without a clock of its own follows the program's clock:
// a burn that starts a second before midnight still counts forward.
TEST(CdrdaoOutput, ProgramClockAcrossMidnight) {
    ManualClock clock(QDateTime(QDate(2026, 12, 12), QTime(23, 59, 55)));
    // The old clock is kept so that it can be put back at the end.
    Clock* old = setClock(&clock);
    TBurnDisplay d;
    d.RunningBurnUpdate("Wrote 10 of 650 MB (Buffer  98%).");
    EXPECT_EQ(d.BurnStartTime, "23:59:55");
    // Ten seconds in milliseconds. A count based on the time of day would jump backwards here.
    clock.advance(10000); // 00:00:05 on the wall
    d.RunningBurnUpdate("Wrote 20 of 650 MB (Buffer  98%).");
    // 650 / 20 * 10 = 325 seconds in all, less the 10 gone, leaves 315 or 05:15, the same as with
    // the hand-moved clock.
    EXPECT_EQ(d.Label153Caption, "est. time left: 05:15");
    // The manual clock lives on this test's stack, so the program must not keep pointing to it
    // once the test returns.
    setClock(old);
}
