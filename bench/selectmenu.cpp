// A select menu with zoom chapters, the run where a user waits longest: twelve
// chapters on one page, made whole (grab, stills, zoom frames, our encoder,
// mplex with the chapter sound on SVCD) on VCD and on SVCD, with the zoom
// movies encoded side by side up to the machine's cores against the same run
// with one encode at a time, in turns. Prints the wall time of both and the
// ratio, and checks that every run made the same files, byte for byte (the
// zoom movies encoded side by side are the ones encoded one at a time); a
// menu not made or a file that differs prints no ratio and ends non-zero.
//
//   build/bench/selectmenu [rounds]     (default 2 rounds)
//
// The figures hold only on a quiet machine: run it under `taskset -c <cores>`
// to give both runs the same cores.
#include "menugen/SelectMenu.h"
#include "BenchChecks.h"
#include "BenchTiming.h"
#include "MediaFixtures.h"
#include "frame/ToolRun.h"
#include "menugen/MoviePanel.h"
#include "platform/MediaPlayer.h"
#include "project/Chapters.h"
#include "project/ProjectItems.h"
#include "project/ProjectModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <map>
#include <sched.h>

using namespace pelm;

namespace {

constexpr int kChapters = 12;

struct Outcome {
    bool made = false;
    QString message;
};

// The whole select menu of `movie` (with `kChapters` chapters) on `disc`,
// with `atOnce` zoom encodes at a time (0: the machine's cores), in the fresh
// program folder `app`.
Outcome MakeSelectMenu(const QTemporaryDir& app, const QString& movie, DiscType disc, int atOnce) {
    ProjectModel project;
    project.resetProject();
    TreeNode* node = AddMPEGFile(project, movie, project.RootNode);
    const ChapterSettings chapters;
    for (int c = 1; c < kChapters; ++c) {
        AddChapterToMPEG(project, chapters, ChapterAtSeconds(c * 2, ChapterFrameRate(chapters)),
                         node);
    }
    project.Tree.select(node);

    MenuGenState state;
    for (int i = 0; i < kChapters; ++i) {
        pChapter& c = state.ChapterItems[size_t(i)];
        c.Visible = true;
        c.MenuPage = 1;
        c.XPos = 24 + (i % 4) * 170;
        c.YPos = 60 + (i / 4) * 170;
        c.PicWidth = 150;
        c.PicHeight = 110;
        c.FromFrame = c.ToFrame = 1;
        c.AllFrames = true;
        c.Reference =
            i == 0 ? node->data()->SelectionId : node->data()->Chapters[size_t(i)]->SelectionId;
    }
    SelectMenuSettings s;
    s.chapterLines = kChapters;
    s.disc = disc;
    s.zoom = true;
    s.multiAudio = disc == DiscType::Svcd;
    s.selectFramed = true;
    s.appDir = app.path();
    s.tempDir = app.path() + "/";
    s.encoder = QStringLiteral("pelm-tmpgenc");
    s.encodesAtOnce = atOnce;
    MediaPlayer player;
    MoviePanel panel(player);
    SelectMenuHost host;
    // The tools' lines, shown when the menu is not made.
    QStringList log;
    const TConsoleLineEvent keep = [&](qint64 pid, const QString& line, bool&) {
        log << QString::number(pid) + ": " + line;
    };
    // As in the program, events run between the lines (a tool left running
    // after its output closed is collected there).
    const auto pump = [] { QCoreApplication::processEvents(); };
    host.run = [&](const ToolCommand& c) {
        const ToolRunResult r =
            RunTool(c.program, c.parameters, keep, pump, c.workingDir, c.environment);
        log << c.program + " " + c.parameters +
                   QStringLiteral(" -> %1 %2").arg(r.exitCode).arg(r.error);
        return r;
    };
    host.runSideBySide = [&](const SideBySideRuns& runs) {
        const std::vector<ToolRunResult> results = RunToolsSideBySide(runs, keep, pump);
        for (const ToolRunResult& r : results) {
            log << QStringLiteral("side by side -> %1 %2").arg(r.exitCode).arg(r.error);
        }
        return results;
    };
    const SelectMenuResult r = CreateSelectMenu(state, project, s, panel, host);
    return {r.made, r.made ? r.message : r.message + "\n" + log.join('\n')};
}

// The files of the menus' folder of program folder `appDir` (the pages and
// the zoom movies), by their names there.
std::map<QString, QByteArray> MenuFiles(const QString& appDir) {
    std::map<QString, QByteArray> files;
    const QDir menus(appDir + "/menues");
    QDirIterator it(menus.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        files[menus.relativeFilePath(f.fileName())] =
            f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return files;
}

// Where the files of `files` differ from those of `reference`: the names of
// those missing, added or of other bytes.
QStringList Differences(const std::map<QString, QByteArray>& reference,
                        const std::map<QString, QByteArray>& files) {
    QStringList names;
    for (const auto& [name, bytes] : reference) {
        const auto it = files.find(name);
        if (it == files.end()) {
            names << name + " (missing)";
        } else if (it->second != bytes) {
            names << name;
        }
    }
    for (const auto& [name, bytes] : files) {
        if (reference.count(name) == 0) {
            names << name + " (added)";
        }
    }
    return names;
}

int Cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 2;
    // Our encoder is built beside the benchmarks' folder.
    qputenv("PATH",
            QFileInfo(QStringLiteral(PELM_TMPGENC)).path().toLocal8Bit() + ":" + qgetenv("PATH"));
    std::printf("select menu with zoom chapters: %d chapters, %d rounds in turns, "
                "%d encodes at once (QThread::idealThreadCount), %d cores to run on\n",
                kChapters, rounds, QThread::idealThreadCount(), Cores());
    bench::Checks checks;
    for (const DiscType disc : {DiscType::Vcd20, DiscType::Svcd}) {
        const bool svcd = disc == DiscType::Svcd;
        const QString movie = pelm::testing::numberedMovie(svcd ? pelm::testing::NumberedMovie::Svcd
                                                                : pelm::testing::NumberedMovie::Vcd,
                                                           kChapters * 2 + 6);
        if (movie.isEmpty()) {
            std::fprintf(stderr, "ffmpeg could not make the benchmark movie\n");
            return 1;
        }
        // In turns, a run side by side and one with one encode at a time; the
        // files of each run are read (outside its time) and held against the
        // first run's: every run must make the same menu, byte for byte.
        std::vector<bench::Times> turns(2);
        std::map<QString, QByteArray> reference;
        for (int round = 0; round < rounds; ++round) {
            for (const int atOnce : {0, 1}) {
                const char* const way = atOnce == 0 ? "side by side" : "one at a time";
                QTemporaryDir appDir;
                Outcome o;
                turns[size_t(atOnce)].ms.push_back(
                    bench::timeMs([&] { o = MakeSelectMenu(appDir, movie, disc, atOnce); }));
                if (!checks.expect(o.made, QStringLiteral("%1, %2, round %3: the select menu was "
                                                          "not made: %4")
                                               .arg(svcd ? "SVCD" : "VCD", way)
                                               .arg(round + 1)
                                               .arg(o.message))) {
                    continue;
                }
                const std::map<QString, QByteArray> files = MenuFiles(appDir.path());
                if (reference.empty()) {
                    reference = files;
                    continue;
                }
                const QStringList differ = Differences(reference, files);
                checks.expect(differ.isEmpty(),
                              QStringLiteral("%1, %2, round %3: files other than the first "
                                             "run's: %4")
                                  .arg(svcd ? "SVCD" : "VCD", way)
                                  .arg(round + 1)
                                  .arg(differ.join(", ")));
            }
        }
        if (checks.failed()) {
            return checks.refuseRatios();
        }
        int zooms = 0;
        qint64 bytes = 0;
        for (const auto& [name, content] : reference) {
            zooms += QFileInfo(name).fileName().startsWith("gsc") ? 1 : 0;
            bytes += content.size();
        }
        // The menu has a page and a zoom movie per chapter.
        if (!checks.expect(zooms == kChapters && int(reference.size()) >= 2 * kChapters,
                           QStringLiteral("%1: %2 files, %3 zoom movies, for %4 chapters")
                               .arg(svcd ? "SVCD" : "VCD")
                               .arg(reference.size())
                               .arg(zooms)
                               .arg(kChapters))) {
            return checks.refuseRatios();
        }
        const double sideMs = bench::median(turns[0].ms);
        const double serialMs = bench::median(turns[1].ms);
        std::printf("%s: side by side %8.1f s, one encode at a time %8.1f s, ratio %.2f\n",
                    svcd ? "SVCD" : "VCD ", sideMs / 1000, serialMs / 1000, sideMs / serialMs);
        std::printf("      each run (s): side by side");
        for (double ms : turns[0].ms) {
            std::printf(" %.1f", ms / 1000);
        }
        std::printf("; one at a time");
        for (double ms : turns[1].ms) {
            std::printf(" %.1f", ms / 1000);
        }
        std::printf("\n");
        std::printf("      menu files: %d zoom movies and %d others (%.1f MB), byte-identical "
                    "in every run: side by side = one at a time\n",
                    zooms, int(reference.size()) - zooms, double(bytes) / 1e6);
    }
    return 0;
}
