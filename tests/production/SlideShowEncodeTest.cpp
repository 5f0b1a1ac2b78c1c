// A slide show's conversion: every picture that fails is named with its
// reason while the rest go on, and Break names the pictures left.
#include "production/SlideShowEncode.h"
#include "platform/PictureFiles.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

TEST(SlideShowConvert, EveryFailedPictureIsNamedWithItsReasonAndTheRestGoOn) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    QImage image(64, 48, QImage::Format_RGB888);
    image.fill(Qt::red);
    const QString good = app.path() + "/good.jpg";
    SaveJpeg(image, good, 90);
    const QString missing = app.path() + "/missing.jpg";
    const QStringList pictures = {missing, good, good};

    // The stand-in encoder writes nothing: each readable picture fails at its
    // first stream, the unreadable one before any tool runs.
    int runs = 0;
    auto run = [&](const ToolCommand&) { return ++runs, ToolRunResult{}; };
    std::vector<int> progress;
    StillMenuOptions o;
    const auto failures = ConvertSlideShow(pictures, app.path(), o, StillTools{}, run,
                                           [&](int done) { progress.push_back(done); });
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0].picture, missing);
    EXPECT_FALSE(failures[0].reason.isEmpty());
    const QString message = SlideConvertMessage(failures);
    EXPECT_FALSE(message.contains("All Pictures are encoded !"));
    EXPECT_TRUE(message.contains(missing + ": " + failures[0].reason));
    EXPECT_TRUE(message.contains(good + ": mpeg2enc produced no file"));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(SlideConvertMessage({}), "All Pictures are encoded !");
}

TEST(SlideShowConvert, BreakStopsTheConversionAndNamesThePicturesLeft) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    int runs = 0;
    auto run = [&](const ToolCommand&) { return ++runs, ToolRunResult{}; };
    const QStringList pictures = {app.path() + "/1.jpg", app.path() + "/2.jpg",
                                  app.path() + "/3.jpg"};
    const auto failures = ConvertSlideShow(pictures, app.path(), StillMenuOptions(), StillTools{},
                                           run, {}, [] { return true; });
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[1].picture, pictures[1]);
    EXPECT_EQ(failures[1].reason, "the conversion was stopped");
    EXPECT_EQ(failures[2].reason, "the conversion was stopped");
}
