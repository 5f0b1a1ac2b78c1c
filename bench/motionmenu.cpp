// A PAL VCD motion menu of 250 frames with 6 live thumbnails over a JPEG page
// background, in ms per frame: stepping the player, composing (grab, layers,
// text) and the frame files, against mpeg2enc's encode of the same frames and
// an ffmpeg overlay pipeline making a like menu, all in the same run. Our part
// (everything before the encode) should stay at most 0.35 x the encode in wall
// time and 0.25 x in CPU time on all cores, and the memory should stay flat
// over a 1000-frame run with six thumbnails. The frames' layers are
// composed and written on other cores while the movie steps on: the ratio is
// of wall times, and the CPU time on all cores is printed beside it.
#include "BenchChecks.h"
#include "MediaFixtures.h"
#include "frame/ToolRun.h"
#include "menugen/FrameFiles.h"
#include "menugen/MenuGenState.h"
#include "menugen/StillMotionMenu.h"
#include "platform/MediaPlayer.h"
#include "platform/PictureFiles.h"
#include "platform/ScriptedPrompt.h"
#include "production/MotionMenuEncode.h"
#include "project/ProjectModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace pelm;

namespace {

constexpr int kItems = 6;

// CPU time of the finished child processes (the encoder's tools), in ms.
double ChildrenCpuMs() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

long RssKb() {
    QFile f("/proc/self/statm");
    f.open(QIODevice::ReadOnly);
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

class BenchHost : public StillMotionHost {
public:
    MediaPlayer mp;
    ProjectModel model;
    QSize panel;
    QString saveAs;
    double stepMs = 0;
    double grabMs = 0;
    // The memory is looked at only in the long runs: reading it costs time
    // that is none of the menu's.
    bool watchMemory = false;
    int lastItemStart = 0; // the progress position where the last item begins
    long rssAt100 = 0;
    long rssLastAt100 = 0;
    long rssPeak = 0;
    long rssLastPeak = 0; // from the last item's 100th frame on
    int progressCalls = 0;
    // The encode the run asked for, done by the benchmark after the run.
    MotionMenuJob job;
    bool encodeAsked = false;

    MediaPlayer& player() override { return mp; }
    void showMovieWindow() override {}
    void setPanelSize(int w, int h) override { panel = QSize(w, h); }
    QImage grabPanel() override {
        // As the movie window's GrabPanel does it: the player's picture is
        // taken first, then drawn into the panel's.
        QElapsedTimer t;
        t.start();
        const QImage picture = mp.displayImage();
        QImage img(panel, QImage::Format_RGB32);
        img.fill(Qt::gray);
        QPainter p(&img);
        p.drawImage(mp.displayRect().topLeft(), picture);
        p.end();
        grabMs += double(t.nsecsElapsed()) / 1e6;
        return img;
    }
    void setMovieCaption(const QString&) override {}
    void alwaysInFront(bool) override {}
    void pumpEvents() override {}
    bool escapeDown() override { return false; }
    void progress(int position, int) override {
        ++progressCalls;
        if (!watchMemory) {
            return;
        }
        const long rss = RssKb();
        if (position == 100) {
            rssAt100 = rss;
        }
        if (position == lastItemStart + 100) {
            rssLastAt100 = rss;
        }
        rssPeak = std::max(rssPeak, rss);
        if (position >= lastItemStart + 100) {
            rssLastPeak = std::max(rssLastPeak, rss);
        }
    }
    void preview(const ComposedFrame&, const pChapter&) override {}
    QString chooseMenuFile(bool) override { return saveAs; }
    ToolRunResult runTool(const ToolCommand&) override {
        ToolRunResult ran;
        ran.started = true;
        ran.exitCode = 0;
        return ran;
    }
    void runEncoder(const QString&, const QString&) override {}
    bool encodeMotionMenu(const MotionMenuJob& asked, int) override {
        job = asked;
        encodeAsked = true;
        return true;
    }
    TreeNode* addMenu(int, const QString&) override { return nullptr; }
    ProjectModel& project() override { return model; }
    void showGenerator() override {}
};

void Layout(MenuGenState& state, const QString& background) {
    state.reset();
    state.BackgroundFile = background;
    for (int i = 0; i < kItems; ++i) {
        pChapter& c = state.ChapterItems[size_t(i)];
        c.Visible = true;
        c.MenuPage = 1;
        c.XPos = 40 + (i % 3) * 220;
        c.YPos = 100 + (i / 3) * 200;
        c.PicWidth = 174;
        c.PicHeight = 126;
        c.Style = i % 2 ? "Fade From Top" : "Normal";
        c.Frames = 10;
        c.FromFrame = 1;
        c.ToFrame = 100000;
        c.FrameNo = 10 + 30 * i;
        c.Framed = true;
        c.FrameWidth = 2;
        c.FrameColor = 0xFFFFFF;
    }
}

// Our part of a run of `frames` frames, in ms of wall time (and in `cpuMs` the
// CPU time of all our threads); the host keeps the stage times and the encode
// the run asked for. `withFrames` runs once the run has ended, while its
// frames are still there.
double RunMenu(BenchHost& host, MenuGenState& state, const QString& app, const QString& movie,
               int frames, double* cpuMs = nullptr,
               const std::function<void()>& withFrames = nullptr) {
    StillMotionSettings s;
    s.frameCountText = QString::number(frames);
    s.lines = kItems;
    s.appDir = app;
    s.tempDir = app + "/";
    s.movieFile = movie;
    s.view.heading = QStringLiteral("Benchmark Menu");
    host.saveAs = app + "/menu.mpv";
    ScriptedPrompt prompt;
    if (frames < 100) {
        prompt.expectMessage(pbYes);
    }
    WorkFiles work;
    s.work = &work;
    QElapsedTimer t;
    const double cpu = CpuMs();
    t.start();
    GenerateStillMotionMenu(state, s, host);
    if (cpuMs != nullptr) {
        *cpuMs = CpuMs() - cpu;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (withFrames) {
        withFrames();
    }
    // As the generator window does when a run has ended: the next run finds
    // the work folder free.
    work.removeAll();
    return ms;
}

double RunMs(bench::Checks& checks, const QString& program, const QStringList& args) {
    QElapsedTimer t;
    t.start();
    checks.expect(bench::RanCleanly(program, args), program + " made no menu");
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int frames = 250;
    const QString movie = testing::numberedMovie(testing::NumberedMovie::Vcd, 30);
    if (movie.isEmpty()) {
        std::fprintf(stderr, "no test movie (ffmpeg)\n");
        return 1;
    }
    QTemporaryDir dir;
    QImage back(704, 576, QImage::Format_RGB32);
    {
        QPainter p(&back);
        QLinearGradient g(0, 0, 704, 576);
        g.setColorAt(0, QColor(20, 40, 120));
        g.setColorAt(1, QColor(120, 20, 60));
        p.fillRect(back.rect(), g);
    }
    const QString background = dir.path() + "/back.jpg";
    SaveJpeg(back, background, 90);

    // Stepping alone: what the worker asks of the player for 6 items.
    double stepMs = 0;
    {
        MediaPlayer mp;
        mp.open(movie);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kItems; ++i) {
            mp.seek(10 + 30 * i - 3);
            for (int f = 0; f < frames + 3; ++f) {
                mp.step();
            }
        }
        stepMs = double(t.nsecsElapsed()) / 1e6;
    }
    // The frame files alone: the lower layers keep their pictures in small
    // bitmaps that the last layer reads back and removes; it writes the
    // frame's JPEG. Every frame has files of its own names, as in a run (a
    // file written again over itself is flushed by the file system).
    double filesMs = 0;
    {
        const QImage grab = back.copy(0, 0, 170, 122);
        QElapsedTimer t;
        t.start();
        for (int k = 0; k < 20; ++k) {
            const QString frame = dir.path() + QStringLiteral("/files-%1").arg(k);
            for (int i = 0; i + 1 < kItems; ++i) {
                const QString layer = frame + QStringLiteral("-%1.bmp").arg(i);
                grab.save(layer, "BMP");
                LoadToBitmap(layer);
                QFile::remove(layer);
            }
            SaveJpeg(back.scaled(352, 288, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                     frame + ".jpg", 90);
        }
        filesMs = double(t.nsecsElapsed()) / 1e6 / 20 * frames;
    }

    MenuGenState state;
    Layout(state, background);
    BenchHost host;
    bench::Checks checks;
    double ourCpuMs = 0;
    // mpeg2enc's encode of the frames just made, as the worker would run it,
    // while they are there.
    double encodeMs = 0;
    double encodeCpuMs = 0;
    const double ourMs = RunMenu(host, state, dir.path(), movie, frames, &ourCpuMs, [&] {
        if (!checks.expect(host.encodeAsked, "the run asked for no mpeg2enc encode")) {
            return;
        }
        QElapsedTimer te;
        const double encodeCpuBefore = ChildrenCpuMs();
        te.start();
        const ToolRunner run = [](const ToolCommand& c) { return pelm::RunTool(c); };
        const QString missing = EncodeMotionMenu(host.job, run, run).missing;
        encodeMs = double(te.nsecsElapsed()) / 1e6;
        encodeCpuMs = ChildrenCpuMs() - encodeCpuBefore;
        checks.expect(missing.isEmpty(), "the mpeg2enc encode: " + missing + " missing");
    });
    checks.expect(host.progressCalls > 0, "our run made no frame");
    if (checks.failed()) {
        return checks.refuseRatios();
    }

    // ffmpeg making a like menu: 6 scaled copies of the movie over the background.
    QString graph = QStringLiteral("[0:v]split=%1").arg(kItems);
    for (int i = 0; i < kItems; ++i) {
        graph += QStringLiteral("[s%1]").arg(i);
    }
    graph += ";";
    for (int i = 0; i < kItems; ++i) {
        graph += QStringLiteral("[s%1]trim=start_frame=%2,setpts=PTS-STARTPTS,scale=170:122[t%1];")
                     .arg(i)
                     .arg(10 + 30 * i);
    }
    QString last = "[1:v]";
    for (int i = 0; i < kItems; ++i) {
        const QString out = i + 1 < kItems ? QStringLiteral("[o%1]").arg(i) : QString("[v]");
        graph += last +
                 QStringLiteral("[t%1]overlay=%2:%3")
                     .arg(i)
                     .arg(40 + (i % 3) * 220)
                     .arg(100 + (i / 3) * 200) +
                 out + (i + 1 < kItems ? ";" : "");
        last = out;
    }
    const double ffmpegMs =
        RunMs(checks, "ffmpeg",
              {"-v", "error", "-y", "-i", movie, "-loop", "1", "-i", background, "-filter_complex",
               graph, "-map", "[v]", "-frames:v", QString::number(frames), "-target", "pal-vcd",
               "-an", dir.path() + "/ff.mpg"});

    if (checks.failed()) {
        return checks.refuseRatios();
    }

    const double per = frames;
    const double composeMs = ourMs - stepMs - host.grabMs;
    std::printf("motion menu, %d PAL VCD frames, %d live thumbnails (ms per frame)\n", frames,
                kItems);
    std::printf("  stepping              %8.2f\n", stepMs / per);
    std::printf("  grabbing              %8.2f\n", host.grabMs / per);
    std::printf("  composing and files   %8.2f\n", composeMs / per);
    std::printf("    of which files alone %7.2f  (measured apart; noisy on a busy disk)\n",
                filesMs / per);
    std::printf("  our part, measured    %8.2f\n", ourMs / per);
    std::printf("    CPU on all cores    %8.2f  (%d cores)\n", ourCpuMs / per,
                QThread::idealThreadCount());
    std::printf("  mpeg2enc encode       %8.2f\n", encodeMs / per);
    std::printf("    its CPU time        %8.2f\n", encodeCpuMs / per);
    std::printf("  our part + encode     %8.2f\n", (ourMs + encodeMs) / per);
    std::printf("  ffmpeg overlay        %8.2f\n", ffmpegMs / per);
    std::printf("ratio our part / mpeg2enc encode: %.3f (goal <= 0.35)\n", ourMs / encodeMs);
    std::printf("ratio our CPU on all cores / mpeg2enc encode: %.3f (goal <= 0.25), to its CPU "
                "time: %.3f\n",
                ourCpuMs / encodeMs, ourCpuMs / encodeCpuMs);
    std::printf("ratio (our part + encode) / ffmpeg overlay: %.2f\n",
                (ourMs + encodeMs) / ffmpegMs);

    // Memory over 1000 frames: resident size after 100 frames and the peak,
    // with one thumbnail and with all six. With six, the last item's layers
    // compose the whole frames: its 100th frame against the peak shows
    // whether that work keeps to the same memory to the end.
    for (const int visible : {1, kItems}) {
        BenchHost longHost;
        longHost.watchMemory = true;
        longHost.lastItemStart = 1000 * (visible - 1);
        Layout(state, background);
        state.ChapterItems[0].FrameNo = 10;
        for (int i = visible; i < kItems; ++i) {
            state.ChapterItems[size_t(i)].Visible = false;
        }
        RunMenu(longHost, state, dir.path(), movie, 1000);
        std::printf("memory over 1000 frames (%d item%s): %ld kB after 100 frames, peak %ld kB "
                    "(+%ld kB)\n",
                    visible, visible > 1 ? "s" : "", longHost.rssAt100, longHost.rssPeak,
                    longHost.rssPeak - longHost.rssAt100);
        if (visible > 1) {
            std::printf("  the last item (whole frames): %ld kB after its 100th frame, peak %ld kB "
                        "(+%ld kB)\n",
                        longHost.rssLastAt100, longHost.rssLastPeak,
                        longHost.rssLastPeak - longHost.rssLastAt100);
        }
    }
    return 0;
}
