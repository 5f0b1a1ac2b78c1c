// Media player speed: opening an SVCD movie and stepping through its first
// 1000 frames against the same decode done in this process on one thread with
// libavcodec (the reference: the work without a player around it), in turns,
// and frame-exact seeks. The ffmpeg command line doing the same decode is
// shown beside it: its figure holds the start of a whole process. Prints
// ratios against the reference measured in the same run, warm and for the
// first run. A seek counts
// as exact when the picture it shows is ffmpeg's decode of that frame (their
// checksums agree), not when the player merely says it is at that frame.
#include "BenchChecks.h"
#include "BenchTiming.h"
#include "MediaFixtures.h"
#include "platform/MediaPlayer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using pelm::MediaPlayer;
using pelm::bench::median;

namespace {

bool ffmpegDecode(const QString& file, int frames) {
    return pelm::bench::RanCleanly("ffmpeg", {"-v", "error", "-i", file, "-frames:v",
                                              QString::number(frames), "-f", "null", "-"});
}

// The first `frames` frames of `file` decoded in this process on one thread:
// open, read, decode, nothing else. False when they cannot all be decoded.
bool inProcessDecode(const QString& file, int frames) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(file).constData(), nullptr, nullptr) < 0) {
        return false;
    }
    int decoded = 0;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const int stream = avformat_find_stream_info(format, nullptr) < 0
                           ? -1
                           : av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* decoder =
        stream < 0 ? nullptr : avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    if (decoder) {
        codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
        codec->thread_count = 1;
    }
    if (codec && avcodec_open2(codec, decoder, nullptr) == 0) {
        const auto receive = [&] {
            while (decoded < frames && avcodec_receive_frame(codec, frame) == 0) {
                ++decoded;
            }
        };
        while (decoded < frames && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(codec, packet) == 0) {
                receive();
            }
            av_packet_unref(packet);
        }
        avcodec_send_packet(codec, nullptr);
        receive();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return decoded == frames;
}

// The MD5 of every frame of `file` as ffmpeg decodes it, in presentation
// order, converted as the player converts (32-bit BGRA, bilinear).
QStringList FfmpegFrameSums(const QString& file) {
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-i", file, "-map", "0:v", "-fps_mode", "passthrough",
                       "-sws_flags", "bilinear", "-pix_fmt", "bgra", "-f", "framemd5", "-"});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        return {};
    }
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
    pelm::bench::Checks checks;
    const auto openAndStep = [&](bool shown) {
        MediaPlayer player;
        const bool opened = player.open(file);
        if (!checks.expect(opened, "the player's open: " + player.errorMessage())) {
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
    const std::vector<pelm::bench::Times> t = pelm::bench::inTurns(
        5, {[&] {
                checks.expect(inProcessDecode(file, frames),
                              "libavcodec's decode of the benchmark movie");
            },
            [&] {
                checks.expect(ffmpegDecode(file, frames), "ffmpeg's decode of the benchmark movie");
            },
            [&] {
                MediaPlayer player;
                checks.expect(player.open(file), "the player's open");
            },
            [&] { openAndStep(false); }, [&] { openAndStep(true); }});
    if (checks.failed()) {
        return checks.refuseRatios();
    }

    MediaPlayer player;
    player.open(file);
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> any(0, player.length() - 1);
    const QStringList sums = FfmpegFrameSums(file);
    // The seeks are judged by ffmpeg's decode of every frame.
    if (!checks.expect(!sums.isEmpty(), "ffmpeg's checksums of the frames")) {
        return checks.refuseRatios();
    }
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
    std::printf("libavcodec, 1 thread, in process:  %8.1f ms warm, %8.1f ms first (reference: "
                "open + decode %d frames)\n",
                ref, t[0].first(), frames);
    const auto row = [&](const char* name, const pelm::bench::Times& times) {
        std::printf("%-34s %8.1f ms warm, %8.1f ms first  ratio %.2f warm, %.2f first\n", name,
                    times.warm(), times.first(), times.warm() / ref, times.first() / t[0].first());
    };
    row(qPrintable(QStringLiteral("ffmpeg -frames:v %1 -f null (process):").arg(frames)), t[1]);
    std::printf("player open:                       %8.1f ms warm, %8.1f ms first\n", t[2].warm(),
                t[2].first());
    row(qPrintable(QStringLiteral("player open + step x%1:").arg(frames - 1)), t[3]);
    row(qPrintable(QStringLiteral("player open + step x%1 + picture:").arg(frames - 1)), t[4]);
    std::printf("random frame-exact seek (%d):   median %.1f ms, max %.1f ms\n", seekCount,
                median(seeks), *std::max_element(seeks.begin(), seeks.end()));
    std::printf("exact pictures (checksum = ffmpeg's decode of the frame, %lld frames summed): "
                "%d of %d, %d showed another frame\n",
                static_cast<long long>(sums.size()), exact, seekCount, otherFrame);
    return 0;
}
