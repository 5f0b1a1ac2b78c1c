// Demultiplexing the video of a 60 s SVCD stream: pelm-bbdmux against
// `ffmpeg -map 0:i:0x1e0 -c copy -f mpeg2video`, both as processes, measured
// in the same run. Prints the median of five runs of each and the ratio.
//   cmake --build build --target bbdmux_bench pelm-bbdmux && build/bench/bbdmux_bench
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed:\n%s\n", qPrintable(program), p.readAll().constData());
        return false;
    }
    return true;
}

// Median milliseconds of `runs` runs.
double median(const QString& program, const QStringList& args, int runs) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!run(program, args)) {
            return -1;
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return pelm::bench::median(std::move(ms));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString cache = QStringLiteral(PELM_BENCH_CACHE);
    QDir().mkpath(cache);
    const QString stream = cache + "/svcd-60s.mpg";
    if (QFile(stream).size() <= 0 &&
        !run("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=480x576:rate=25",
                        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "60",
                        "-target", "pal-svcd", stream})) {
        return 1;
    }
    QTemporaryDir out;
    const QString bbdmux = QStringLiteral(PELM_BBDMUX);
    const int runs = 5;
    const double ours = median(bbdmux, {stream, "0xe0", out.filePath("ours.mpv")}, runs);
    const double reference = median("ffmpeg",
                                    {"-v", "error", "-y", "-i", stream, "-map", "0:i:0x1e0", "-c",
                                     "copy", "-f", "mpeg2video", out.filePath("ffmpeg.mpv")},
                                    runs);
    if (ours < 0 || reference < 0) {
        return 1;
    }
    QFile a(out.filePath("ours.mpv"));
    QFile b(out.filePath("ffmpeg.mpv"));
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    const bool same = a.readAll() == b.readAll();
    std::printf("stream: %s (%lld bytes)\n", qPrintable(stream), QFile(stream).size());
    std::printf("pelm-bbdmux 0xe0: %.1f ms (median of %d)\n", ours, runs);
    std::printf("ffmpeg copy:      %.1f ms (median of %d)\n", reference, runs);
    std::printf("ratio pelm-bbdmux / ffmpeg: %.2f; outputs %s\n", ours / reference,
                same ? "identical" : "DIFFER");
    return same ? 0 : 1;
}
