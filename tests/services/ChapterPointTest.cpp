// Where a plug-in's chapter point lands when the movie spans several discs.
#include "services/ChapterPoint.h"
#include "platform/HandlerGuard.h"

#include <gtest/gtest.h>
#include <optional>

namespace pelm::testing {

namespace {

// Builds the settings as text, the form in which sizes and offset are parsed later, so a test can
// also pass text that is no number. The defaults mean no disc sizes and no offset.
ChapterImportSettings Import(const QString& style, const QString& disc, bool more,
                             std::array<QString, 4> sizes = {"0", "0", "0", "0"},
                             const QString& offset = "0") {
    ChapterImportSettings s;
    s.style = style;
    s.disc = disc;
    s.moreThanOne = more;
    s.sizes = sizes;
    s.offset = offset;
    return s;
}

// Milliseconds and timeText are kept apart because they can differ: a fraction sent as 050 is the
// number 50 but stays 050 in the text.
struct Expected {
    int seconds;
    int milliseconds;
    QString timeText;
    int frame;
};

// One call and its result. param is the frame rate times 1000, so 25000 means 25 frames a second.
// The unit in the settings decides whether frame or seconds is held against the disc's limits.
struct PointCase {
    const char* name;
    ChapterImportSettings settings;
    QString text;
    qint64 frame;
    int param;
    int seconds;
    std::optional<Expected> record; // nullopt: nothing is added
};

} // namespace

// A disc's range excludes its start and includes its end, so a point exactly on a border belongs
// to the earlier disc. Times and frames in the record count from the disc's start.
TEST(ChapterPoint, LandsOnItsDiscRelativeToTheDiscStart) {
    // Discs 1 and 2 hold 2000 frames together, so disc 3 takes frames 2001 to 3000. Its start lies
    // at 2000 / 25 = 80 seconds, which is taken off the time sent.
    const auto discs3 = Import("frames", "3", true, {"1000", "1000", "1000", "0"});
    // Disc 2 takes seconds 3001 to 5800. Its start is frame 3000 * 25 = 75000, so second 3200 at
    // frame 80000 becomes second 200 at frame 5000.
    const auto secs2 = Import("secs", "2", true, {"3000", "2800", "0", "0"});
    // Two rows need care. The offset changes only the time, 12 + 5 = 17, and leaves frame 300
    // alone. In the last row the start is 1 * 12.5 frames, which rounds to the even 12 and gives
    // frame 88; rounding up would give 87.
    const PointCase cases[] = {
        {"seconds on disc 2 lose the first disc", secs2, "3200;480", 80000, 25000, 3200,
         Expected{200, 480, "200.480", 5000}},
        {"the first disc's end belongs to disc 1, not 2", secs2, "3000;0", 75000, 25000, 3000,
         std::nullopt},
        {"disc 2's end is still disc 2", secs2, "5800;0", 145000, 25000, 5800,
         Expected{2800, 0, "2800.0", 70000}},
        {"one disc holds 244000 frames", Import("frames", "1", false), "9760;0", 244000, 25000, 0,
         Expected{9760, 0, "9760.0", 244000}},
        {"the frame after it is not on the disc", Import("frames", "1", false), "9760;40", 244001,
         25000, 0, std::nullopt},
        {"one disc holds 532000 seconds", Import("secs", "1", false), "532000;5", 0, 25000, 532000,
         Expected{532000, 5, "532000.5", 0}},
        {"second 532001 is not on it", Import("secs", "1", false), "532001;5", 0, 25000, 532001,
         std::nullopt},
        {"disc 3 starts after frame 2000", discs3, "80;40", 2001, 25000, 0,
         Expected{0, 40, "0.40", 1}},
        {"disc 3 ends with frame 3000", discs3, "120;0", 3000, 25000, 0,
         Expected{40, 0, "40.0", 1000}},
        {"frame 2000 is disc 2's", discs3, "80;0", 2000, 25000, 0, std::nullopt},
        {"the offset is added and the fraction kept as sent",
         Import("frames", "1", false, {"0", "0", "0", "0"}, "5"), "12;050", 300, 25000, 0,
         Expected{17, 50, "17.050", 300}},
        {"a later disc without more than one disc has no window", Import("frames", "2", false),
         "12;0", 300, 25000, 0, std::nullopt},
        {"an unknown disc number", Import("frames", "5", true), "12;0", 300, 25000, 0,
         std::nullopt},
        {"an unknown unit", Import("minutes", "1", false), "12;0", 300, 25000, 0, std::nullopt},
        {"a disc measured in seconds starts at a frame rounded half to even",
         Import("secs", "2", true, {"1", "10", "0", "0"}), "5;0", 100, 12500, 5,
         Expected{4, 0, "4.0", 100 - 12}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = ChapterPointRecord(c.settings, c.text, c.frame, c.param, c.seconds);
        // This has to be an ASSERT: if a record were expected but missing, the checks below would
        // read through an empty result.
        ASSERT_EQ(bool(record), c.record.has_value());
        if (!record)
            continue;
        EXPECT_EQ(record->Seconds, c.record->seconds);
        EXPECT_EQ(record->Milliseconds, c.record->milliseconds);
        EXPECT_EQ(record->TimeText, c.record->timeText);
        EXPECT_EQ(record->Frame, c.record->frame);
    }
}

// Errors come out as exceptions, and their message texts are part of what is checked.
TEST(ChapterPoint, BadNumbersAndAZeroRateRaiseTheirErrors) {
    struct ErrorCase {
        const char* name;
        ChapterImportSettings settings;
        QString text;
        int param;
        QString message;
    };
    // The fourth size is parsed even though the point is for disc 1, so one bad size stops the
    // import whichever disc is chosen. In the last row the first disc's 1000 frames cannot be
    // turned into seconds at rate 0.
    const ErrorCase cases[] = {
        {"no separator: the seconds text is empty", Import("frames", "1", false), "sendpicture",
         25000, "'' is not a valid integer value"},
        {"seconds that are no number", Import("frames", "1", false), "abc;1", 25000,
         "'abc' is not a valid integer value"},
        {"a fraction that is no number", Import("frames", "1", false), "1;x", 25000,
         "'x' is not a valid integer value"},
        {"a disc size that is no number, even after this disc",
         Import("frames", "1", true, {"1000", "0", "0", "lots"}), "1;0", 25000,
         "'lots' is not a valid integer value"},
        {"frames need a frame rate", Import("frames", "1", true, {"1000", "0", "0", "0"}), "1;0", 0,
         "Floating point division by zero"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ChapterPointRecord(c.settings, c.text, 100, c.param, 1);
            // Reached only when the call returns normally. Without it a case that raises no error
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // Seconds need no frame rate.
    EXPECT_TRUE(
        ChapterPointRecord(Import("secs", "1", true, {"1000", "0", "0", "0"}), "1;0", 0, 0, 1));
}

} // namespace pelm::testing
