// A zoom movie grabbed from a real movie: every step shows the frame after
// the one before it, from the frame after the chapter's start on.
#include "MediaFixtures.h"
#include "menugen/MoviePanel.h"
#include "menugen/ZoomFrames.h"
#include "platform/MediaPlayer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

TEST(ZoomTools, StepSShowsTheFrameAfterTheChaptersStartPlusS) {
    const QString movie = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd, 10);
    ASSERT_FALSE(movie.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MenuGenState state;
    pChapter& item = state.ChapterItems[0];
    item.Visible = true;
    item.MenuPage = 1;
    item.XPos = 100;
    item.YPos = 50;
    item.PicWidth = 174;
    item.PicHeight = 126;
    item.AllFrames = true;
    MenuPageLook look;
    ZoomJob job;
    job.movieFile = movie;
    job.startFrame = 30;
    job.seqDir = dir.path() + "/";
    job.fps = 25;
    job.chapterLines = 1;
    MediaPlayer player;
    MoviePanel panel(player);
    ASSERT_EQ(MakeZoom(state, look, job, panel), 113);
    const ZoomPlan plan = PlanZoom(item, 25, look.size);
    for (int s : {0, 1, 20, 41, 82}) {
        SCOPED_TRACE(s);
        const QImage frame(ZoomFrameFile(job.seqDir, s));
        // The picture inside its place, clear of the stretched edges.
        const QRect place = plan.target(s).adjusted(3, 3, -3, -3);
        EXPECT_EQ(pelm::testing::frameNumberOf(frame.copy(place)), 30 + 1 + s);
    }
    EXPECT_EQ(QImage(ZoomFrameFile(job.seqDir, 112)), QImage(ZoomFrameFile(job.seqDir, 82)));
}
