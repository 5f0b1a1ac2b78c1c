// Media player speed: opening an SVCD movie and stepping through its first
// 1000 frames against the ffmpeg command line opening it and decoding the same
// frames, in turns, and frame-exact seeks. Prints ratios against the reference
// measured in the same run, warm and for the first run. A seek counts
// as exact when the picture it shows is ffmpeg's decode of that frame (their
// checksums agree), not when the player merely says it is at that frame.
#include "BenchTiming.h"
#include "MediaFixtures.h"
#include "platform/MediaPlayer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using pelm::MediaPlayer;
using pelm::bench::median;

namespace {

void ffmpegDecode(const QString& file, int frames) {
    QProcess p;
    p.start("ffmpeg",
            {"-v", "error", "-i", file, "-frames:v", QString::number(frames), "-f", "null", "-"});
    p.waitForFinished(-1);
}

// The MD5 of every frame of `file` as ffmpeg decodes it, in presentation
// order, converted as the player converts (32-bit BGRA, bilinear).
QStringList FfmpegFrameSums(const QString& file) {
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-i", file, "-map", "0:v", "-fps_mode", "passthrough",
                       "-sws_flags", "bilinear", "-pix_fmt", "bgra", "-f", "framemd5", "-"});
    p.waitForFinished(-1);
    QStringList sums;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith('#') || line.trimmed().isEmpty()) {
            continue;
        }
        sums << QString::fromLatin1(line.split(',').last().trimmed());
    }
    return sums;
}

QString PictureSum(const QImage& picture) {
    QCryptographicHash md5(QCryptographicHash::Md5);
    for (int y = 0; y < picture.height(); ++y) {
        md5.addData(QByteArrayView(reinterpret_cast<const char*>(picture.constScanLine(y)),
                                   4 * picture.width()));
    }
    return QString::fromLatin1(md5.result().toHex());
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

    // The same work on both sides: ffmpeg opens the file and decodes its
    // first 1000 frames; the player opens it (showing the first frame), steps
    // 999 times and is closed. The open alone is timed in its own turn.
    bool failed = false;
    const auto openAndStep = [&](bool shown) {
        MediaPlayer player;
        if (!player.open(file)) {
            std::fprintf(stderr, "%s\n", qPrintable(player.errorMessage()));
            failed = true;
            return;
        }
        for (int i = 1; i < frames; ++i) {
            player.step();
            if (shown) {
                // As the display needs it: every stepped frame converted to a picture.
                (void)player.currentFrame();
            }
        }
    };
    const std::vector<pelm::bench::Times> t =
        pelm::bench::inTurns(5, {[&] { ffmpegDecode(file, frames); },
                                 [&] {
                                     MediaPlayer player;
                                     failed |= !player.open(file);
                                 },
                                 [&] { openAndStep(false); }, [&] { openAndStep(true); }});
    if (failed) {
        return 1;
    }

    MediaPlayer player;
    player.open(file);
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> any(0, player.length() - 1);
    const QStringList sums = FfmpegFrameSums(file);
    std::vector<double> seeks;
    int exact = 0;
    int otherFrame = 0;
    const int seekCount = 100;
    for (int i = 0; i < seekCount; ++i) {
        const int n = any(random);
        QElapsedTimer t;
        t.start();
        player.seek(n);
        const QImage picture = player.currentFrame();
        seeks.push_back(t.nsecsElapsed() / 1e6);
        const QString sum = PictureSum(picture);
        if (n < sums.size() && sums[n] == sum) {
            ++exact;
        } else {
            const qsizetype shown = sums.indexOf(sum);
            if (shown >= 0) {
                ++otherFrame;
            }
            std::fprintf(stderr, "seek to %d (position %d) showed %s\n", n, player.position(),
                         shown >= 0 ? qPrintable(QStringLiteral("frame %1").arg(shown))
                                    : "a picture ffmpeg does not decode");
        }
    }

    const double ref = t[0].warm();
    std::printf("movie: %s (%d frames, %dx%d)\n", qPrintable(file), player.length(),
                player.frameSize().width(), player.frameSize().height());
    std::printf("in turns, 5 runs each; warm: median of the runs after the first; first: the "
                "first run in this process\n");
    std::printf("ffmpeg -frames:v %d -f null:        %8.1f ms warm, %8.1f ms first (reference)\n",
                frames, ref, t[0].first());
    std::printf("player open:                       %8.1f ms warm, %8.1f ms first\n", t[1].warm(),
                t[1].first());
    const auto row = [&](const char* name, const pelm::bench::Times& times) {
        std::printf("%-34s %8.1f ms warm, %8.1f ms first  ratio %.2f warm, %.2f first\n", name,
                    times.warm(), times.first(), times.warm() / ref, times.first() / t[0].first());
    };
    row(qPrintable(QStringLiteral("player open + step x%1:").arg(frames - 1)), t[2]);
    row(qPrintable(QStringLiteral("player open + step x%1 + picture:").arg(frames - 1)), t[3]);
    std::printf("random frame-exact seek (%d):   median %.1f ms, max %.1f ms\n", seekCount,
                median(seeks), *std::max_element(seeks.begin(), seeks.end()));
    std::printf("exact pictures (checksum = ffmpeg's decode of the frame, %lld frames summed): "
                "%d of %d, %d showed another frame\n",
                static_cast<long long>(sums.size()), exact, seekCount, otherFrame);
    return 0;
}
