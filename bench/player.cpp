// Media player speed: stepping through 1000 frames of an SVCD movie against
// the ffmpeg command line decoding the same frames, and frame-exact seeks.
// Prints ratios against the reference measured in the same run.
#include "BenchTiming.h"
#include "MediaFixtures.h"
#include "platform/MediaPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using pelm::MediaPlayer;
using pelm::bench::median;

namespace {

double ffmpegDecodeMs(const QString& file, int frames) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start("ffmpeg",
            {"-v", "error", "-i", file, "-frames:v", QString::number(frames), "-f", "null", "-"});
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int frames = 1000;
    const QString file = pelm::testing::makeMovie(
        "bench-svcd-60.mpg",
        {"-f", "lavfi", "-i", "testsrc=size=480x576:rate=25", "-f", "lavfi", "-i",
         "sine=frequency=440:sample_rate=44100", "-t", "60", "-target", "pal-svcd", "-bf", "2"});
    if (file.isEmpty()) {
        std::fprintf(stderr, "ffmpeg could not make the benchmark movie\n");
        return 1;
    }

    std::vector<double> reference, open, stepOnly, stepShown;
    for (int run = 0; run < 3; ++run) {
        reference.push_back(ffmpegDecodeMs(file, frames));

        MediaPlayer player;
        QElapsedTimer t;
        t.start();
        if (!player.open(file)) {
            std::fprintf(stderr, "%s\n", qPrintable(player.errorMessage()));
            return 1;
        }
        open.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        for (int i = 1; i < frames; ++i)
            player.step();
        stepOnly.push_back(t.nsecsElapsed() / 1e6);

        // As the display needs it: every stepped frame converted to a picture.
        player.seek(0);
        t.restart();
        for (int i = 1; i < frames; ++i) {
            player.step();
            (void)player.currentFrame();
        }
        stepShown.push_back(t.nsecsElapsed() / 1e6);
    }

    MediaPlayer player;
    player.open(file);
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> any(0, player.length() - 1);
    std::vector<double> seeks;
    for (int i = 0; i < 100; ++i) {
        const int n = any(random);
        QElapsedTimer t;
        t.start();
        player.seek(n);
        (void)player.currentFrame();
        seeks.push_back(t.nsecsElapsed() / 1e6);
        if (player.position() != n) {
            std::fprintf(stderr, "seek to %d showed %d\n", n, player.position());
            return 1;
        }
    }

    const double ref = median(reference);
    std::printf("movie: %s (%d frames, %dx%d)\n", qPrintable(file), player.length(),
                player.frameSize().width(), player.frameSize().height());
    std::printf("ffmpeg -frames:v %d -f null:      %8.1f ms (reference)\n", frames, ref);
    std::printf("player open:                     %8.1f ms\n", median(open));
    std::printf("player step x%d:                %8.1f ms  ratio %.2f\n", frames - 1,
                median(stepOnly), median(stepOnly) / ref);
    std::printf("player step x%d + picture:      %8.1f ms  ratio %.2f\n", frames - 1,
                median(stepShown), median(stepShown) / ref);
    std::printf("random frame-exact seek (100):   median %.1f ms, max %.1f ms\n", median(seeks),
                *std::max_element(seeks.begin(), seeks.end()));
    return 0;
}
