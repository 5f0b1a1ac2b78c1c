/*
 * Runs the player over generated movies whose frames carry their own number, so the position the
 * player reports and the picture it holds are checked apart from each other. The fixture opens a
 * fresh player on one movie before each test, and the same tests run for three kinds of movie. The
 * tests after them need no fixture: they cover files that cannot be opened and calls on a player
 * that is closed.
 */
#include "platform/MediaPlayer.h"
#include "MediaFixtures.h"
#include "Waits.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace pelm;
using pelm::testing::frameNumberOf;
using pelm::testing::NumberedMovie;
using pelm::testing::numberedMovie;
using pelm::testing::WaitUntil;

namespace {

// The name ends the name of the test, the kind picks the movie to make, and the size is what the
// player must report after opening it.
struct MovieCase {
    const char* name;
    NumberedMovie kind;
    QSize size;
};

class PlayerOnMovie : public ::testing::TestWithParam<MovieCase> {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on an open
    // player.
    void SetUp() override {
        file = numberedMovie(GetParam().kind);
        ASSERT_FALSE(file.isEmpty()) << "ffmpeg could not make the test movie";
        ASSERT_TRUE(player.open(file)) << player.errorMessage().toStdString();
    }
    // Reads the number out of the picture itself. A player that counts correctly but shows the
    // wrong frame is caught only this way.
    int shown() const { return frameNumberOf(player.currentFrame()); }

    QString file;
    MediaPlayer player;
};

TEST_P(PlayerOnMovie, OpensWithLengthRateAndFirstFrame) {
    // 250 frames at 25 a second are ten seconds, numbered 0 to 249.
    EXPECT_EQ(player.length(), 250);
    EXPECT_DOUBLE_EQ(player.frameRate(), 25.0);
    EXPECT_EQ(player.frameSize(), GetParam().size);
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(player.errorCode(), MediaPlayer::NoError);
}

TEST_P(PlayerOnMovie, StepsThroughEveryFrameInDisplayOrder) {
    for (int n = 1; n < player.length(); ++n) {
        // ASSERT ends the test at the first wrong frame, as each later one would most likely be
        // wrong too.
        ASSERT_TRUE(player.step());
        ASSERT_EQ(player.position(), n);
        ASSERT_EQ(shown(), n) << "after stepping to " << n;
    }
    // The last frame stays; stepping on does not move past it.
    EXPECT_TRUE(player.step());
    // The step at the end returned true although nothing moved, so its result cannot be used to
    // detect the end of the movie.
    EXPECT_EQ(player.position(), player.length() - 1);
    EXPECT_EQ(shown(), player.length() - 1);
    // Steps go back too.
    player.setStepSize(-3);
    EXPECT_TRUE(player.step());
    // From frame 249 a step of -3 leads to 246, which is the length less 4.
    EXPECT_EQ(shown(), player.length() - 4);
}

TEST_P(PlayerOnMovie, SeeksToExactFrames) {
    // Keyframes, the B-frames around them, long jumps both ways, both ends.
    const int targets[] = {0, 1, 2, 11, 12, 13, 14, 100, 37, 36, 5, 249, 248, 125, 124, 0, 60};
    for (int n : targets) {
        ASSERT_TRUE(player.seek(n)) << n << player.errorMessage().toStdString();
        EXPECT_EQ(player.position(), n);
        EXPECT_EQ(shown(), n) << "after seeking to " << n;
        // The step after each seek checks that decoding goes on from the right place, not just
        // that one picture is right. After a seek to 249 the step stays there, hence the min.
        ASSERT_TRUE(player.step());
        EXPECT_EQ(shown(), std::min(n + 1, 249)) << "stepping after seeking to " << n;
    }
    // The fixed seed gives the same targets on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> any(0, player.length() - 1);
    for (int i = 0; i < 40; ++i) {
        const int n = any(random);
        ASSERT_TRUE(player.seek(n));
        EXPECT_EQ(shown(), n) << "after seeking to " << n;
    }
    // Positions outside the movie are held at its ends.
    EXPECT_TRUE(player.seek(5000));
    // Both calls succeed: 5000 ends at frame 249 and -4 at frame 0.
    EXPECT_EQ(shown(), 249);
    EXPECT_TRUE(player.seek(-4));
    EXPECT_EQ(shown(), 0);
}

TEST_P(PlayerOnMovie, PlaysToTheEndAndNotifiesOnce) {
    int notified = 0;
    QObject::connect(&player, &MediaPlayer::notify, [&] { ++notified; });
    // Waits for the playing to end, not for the notification, so it also serves the second run,
    // where none comes.
    auto waitWhilePlaying = [&] { WaitUntil([&] { return !player.isPlaying(); }); };
    player.setNotify(true);
    // Starts at frame 244, so just the last six frames are played and the test stays short.
    ASSERT_TRUE(player.play(player.length() - 6));
    EXPECT_TRUE(player.isPlaying());
    waitWhilePlaying();
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.position(), player.length() - 1);
    EXPECT_EQ(shown(), player.length() - 1);
    // The notification uses up the arming; a caller who wants another must call setNotify(true)
    // again.
    EXPECT_FALSE(player.notifyEnabled());
    // Played again without re-arming: it ends without a notification.
    ASSERT_TRUE(player.play(player.length() - 3));
    waitWhilePlaying();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(notified, 1);
}

TEST_P(PlayerOnMovie, DisplayImageIsTheFrameStretchedIntoTheDisplayRectangle) {
    ASSERT_TRUE(player.seek(77));
    // Until a rectangle is set, it is the movie's own size at the origin, so the display image
    // equals the frame with no scaling.
    EXPECT_EQ(player.displayRect(), QRect(QPoint(0, 0), GetParam().size));
    EXPECT_EQ(player.displayImage(), player.currentFrame());
    player.setDisplayRect(QRect(2, 2, 244, 180));
    // The rectangle's offset of 2,2 does not enter the image, which has just its width and height.
    EXPECT_EQ(player.displayImage().size(), QSize(244, 180));
    EXPECT_EQ(frameNumberOf(player.displayImage()), 77);
}

// The last argument names each run after its case, such as
// Movies/PlayerOnMovie.SeeksToExactFrames/Vcd. These names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Movies, PlayerOnMovie,
                         ::testing::Values(MovieCase{"Vcd", NumberedMovie::Vcd, {352, 288}},
                                           MovieCase{"Svcd", NumberedMovie::Svcd, {480, 576}},
                                           MovieCase{"Avi", NumberedMovie::Avi, {352, 288}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MediaPlayerErrors, FailedOpensTellWhy) {
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.mpg");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The name ends in .mpg, so the UnknownFormat expected below has to come from the content.
    f.write("This is a text file, not a movie.\n");
    f.close();
    // A tone without a picture can be read as media, so it must fail with NoVideo and not with
    // UnknownFormat.
    const QString audio = pelm::testing::makeMovie(
        "tone.mp2", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "1"});
    ASSERT_FALSE(audio.isEmpty());

    struct Case {
        QString file;
        int code;
    } cases[] = {
        {dir.filePath("missing.mpg"), MediaPlayer::FileNotFound},
        {text, MediaPlayer::UnknownFormat},
        {audio, MediaPlayer::NoVideo},
        {QString(), MediaPlayer::NoFileName},
    };
    for (const Case& c : cases) {
        MediaPlayer player;
        EXPECT_FALSE(player.open(c.file)) << c.file.toStdString();
        EXPECT_FALSE(player.isOpen());
        EXPECT_EQ(player.errorCode(), c.code) << c.file.toStdString();
        EXPECT_TRUE(player.errorMessage().startsWith(MediaPlayer::errorText(c.code)));
        // The empty name is left out because any text contains an empty string, so the check would
        // prove nothing.
        if (!c.file.isEmpty())
            EXPECT_TRUE(player.errorMessage().contains(c.file));
        // A failed open leaves no half-open state: no frame and a length of 0.
        EXPECT_TRUE(player.currentFrame().isNull());
        EXPECT_EQ(player.length(), 0);
    }
}

TEST(MediaPlayerErrors, ClosedPlayerRefusesToMove) {
    MediaPlayer player;
    EXPECT_FALSE(player.seek(3));
    EXPECT_EQ(player.errorCode(), MediaPlayer::NotOpen);
    EXPECT_FALSE(player.step());
    EXPECT_FALSE(player.play());
    ASSERT_TRUE(player.open(numberedMovie(NumberedMovie::Vcd)));
    // A successful open clears the NotOpen error left by the refused calls.
    EXPECT_EQ(player.errorCode(), MediaPlayer::NoError);
    player.close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_FALSE(player.seek(3));
    // With no file involved, the message is the bare text of the code.
    EXPECT_EQ(player.errorText(MediaPlayer::NotOpen), player.errorMessage());
}

} // namespace
