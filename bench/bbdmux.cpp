// Demultiplexing the video of a 60 s SVCD stream: pelm-bbdmux against
// `ffmpeg -map 0:i:0x1e0 -c copy -f mpeg2video`, both as processes, measured
// in the same run, in turns. Prints the median of the warm runs and the first
// run of each and their ratios.
//   cmake --build build --target bbdmux_bench pelm-bbdmux && build/bench/bbdmux_bench
#include "BenchChecks.h"
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString cache = QStringLiteral(PELM_BENCH_CACHE);
    QDir().mkpath(cache);
    const QString stream = cache + "/svcd-60s.mpg";
    using pelm::bench::RanCleanly;
    if (QFile(stream).size() <= 0 &&
        !RanCleanly("ffmpeg",
                    {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=480x576:rate=25", "-f",
                     "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "60", "-target",
                     "pal-svcd", stream})) {
        return 1;
    }
    QTemporaryDir out;
    const QString bbdmux = QStringLiteral(PELM_BBDMUX);
    const int runs = 5;
    pelm::bench::Checks checks;
    const std::vector<pelm::bench::Times> t = pelm::bench::inTurns(
        runs, {[&] {
                   checks.expect(RanCleanly(bbdmux, {stream, "0xe0", out.filePath("ours.mpv")}),
                                 "pelm-bbdmux");
               },
               [&] {
                   checks.expect(RanCleanly("ffmpeg", {"-v", "error", "-y", "-i", stream, "-map",
                                                       "0:i:0x1e0", "-c", "copy", "-f",
                                                       "mpeg2video", out.filePath("ffmpeg.mpv")}),
                                 "ffmpeg");
               }});
    QFile a(out.filePath("ours.mpv"));
    QFile b(out.filePath("ffmpeg.mpv"));
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    const QByteArray ours = a.readAll();
    checks.expect(!ours.isEmpty() && ours == b.readAll(),
                  "pelm-bbdmux's stream is not ffmpeg's, byte for byte");
    if (checks.failed()) {
        return checks.refuseRatios();
    }
    std::printf("stream: %s (%lld bytes)\n", qPrintable(stream), QFile(stream).size());
    std::printf("%d runs of each in turns; warm: median of the runs after the first\n", runs);
    std::printf("pelm-bbdmux 0xe0: %7.1f ms warm, %7.1f ms first\n", t[0].warm(), t[0].first());
    std::printf("ffmpeg copy:      %7.1f ms warm, %7.1f ms first\n", t[1].warm(), t[1].first());
    std::printf("ratio pelm-bbdmux / ffmpeg: %.2f warm, %.2f first; outputs identical\n",
                t[0].warm() / t[1].warm(), t[0].first() / t[1].first());
    return 0;
}
