// Zoom chapter movie speed: one chapter's zoom (113 PAL steps: step the
// player, grab the panel, compose the frame, write the BMP) in ms per step,
// against writing the same 704 x 576 BMPs alone, and the encoder's time per
// frame for the same movie (our pelm-tmpgenc on the motion PAL VCD job), all
// measured in the same run; the zoom and the writes alone in turns.
#include "BenchChecks.h"
#include "BenchTiming.h"
#include "MediaFixtures.h"
#include "menugen/MoviePanel.h"
#include "menugen/ZoomFrames.h"
#include "platform/MediaPlayer.h"
#include "production/AudioBatchJobs.h"
#include "production/MenuBatchJobs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace pelm;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString movie = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd, 20);
    if (movie.isEmpty()) {
        std::fprintf(stderr, "ffmpeg could not make the benchmark movie\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString seq = dir.path() + "/seq/";
    QDir().mkpath(seq);
    QImage page(704, 576, QImage::Format_RGB32);
    page.fill(QColor(20, 40, 90));
    const QString base = dir.path() + "/basepic.bmp";
    WriteBitmapFile(page, base);

    MenuGenState state;
    pChapter& item = state.ChapterItems[0];
    item.Visible = true;
    item.MenuPage = 1;
    item.XPos = 100;
    item.YPos = 50;
    item.PicWidth = 174;
    item.PicHeight = 126;
    item.FromFrame = item.ToFrame = 1;
    item.AllFrames = true;
    MenuPageLook look;
    ZoomJob job;
    job.movieFile = movie;
    job.startFrame = 100;
    job.baseFile = base;
    job.seqDir = seq;
    job.fps = 25;
    job.chapterLines = 1;

    MediaPlayer player;
    MoviePanel panel(player);
    const int steps = PlanZoom(item, 25, look.size).n + 1;
    // The first zoom is timed apart: it is the one that opens the movie and
    // meets every cache empty.
    int frames = 0;
    const double firstZoomMs = bench::timeMs([&] { frames = MakeZoom(state, look, job, panel); });

    // The same pictures written alone: the frame of every step, already composed.
    std::vector<QImage> composed;
    for (int s = 0; s < steps; ++s) {
        composed.push_back(QImage(ZoomFrameFile(seq, s)));
    }
    const std::vector<bench::Times> turns =
        bench::inTurns(4, {[&] { frames = MakeZoom(state, look, job, panel); },
                           [&] {
                               for (int s = 0; s < steps; ++s) {
                                   WriteBitmapFile(composed[size_t(s)], dir.path() + "/alone.bmp");
                               }
                           }});
    const double perStep = turns[0].warm() / steps;
    const double perWrite = turns[1].warm() / steps;

    // The encoder on the whole zoom movie.
    MakeZoom(state, look, job, panel);
    const QString tempDir = dir.path() + "/";
    WriteBatchFile(BatchFileName(tempDir),
                   EncodeBatchFile(MenuBatchFile(MenuBatchSet::MotionPalVcd,
                                                 {{ZoomFrameFile(seq, 0), seq + "chapter0.mpv"}})));
    bench::Checks checks;
    checks.expect(frames > 0 && std::none_of(composed.begin(), composed.end(),
                                             [](const QImage& i) { return i.isNull(); }),
                  QStringLiteral("the zoom of %1 steps made %2 files, not all readable")
                      .arg(steps)
                      .arg(frames));
    QElapsedTimer t;
    t.start();
    const bool ran =
        bench::RanCleanly(QStringLiteral(PELM_TMPGENC), {"/batch", BatchFileName(tempDir)});
    const double encodeMs = t.nsecsElapsed() / 1e6;
    const double perEncode = encodeMs / frames;
    checks.expect(ran && QFileInfo(seq + "chapter0.mpv").size() > 0,
                  "pelm-tmpgenc made no " + seq + "chapter0.mpv");
    if (checks.failed()) {
        return checks.refuseRatios();
    }

    std::printf("zoom of one PAL chapter: %d steps, %d files\n", steps, frames);
    std::printf("  warm: median of 3 runs in turns with the writes alone, after a first run\n");
    std::printf("  step + grab + compose + BMP: %8.2f ms per step warm, %8.2f first run\n", perStep,
                firstZoomMs / steps);
    std::printf("  the same BMPs written alone: %8.2f ms per file  (zoom/alone %.2f)\n", perWrite,
                perStep / perWrite);
    std::printf("  encoder (pelm-tmpgenc):      %8.2f ms per frame (zoom step/encode %.2f)\n",
                perEncode, perStep / perEncode);
    return 0;
}
