// What the picture effects cost: every effect on a PAL page and on the filter
// dialogs' test picture, in ms per call, against the plain pixel loops the tests
// check them with, ImageMagick's nearest operation (single thread, its BMP read
// taken off) and a frame memcpy as the floor, all measured in this run, in
// turns. Each effect's warm calls are shown beside its first call in a fresh
// process, which pays for the memory it touches first; ImageMagick's
// operation is one per process, so it is held against the first call.
//   cmake --build build --target filters && build/bench/filters
#include "../tests/menugen/FilterOracle.h"
#include "BenchChecks.h"
#include "BenchTiming.h"
#include "menugen/ImageFilters.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>

using namespace pelm;
namespace oracle = pelm::testing::oracle;

namespace {

QImage Noise(int w, int h) {
    std::mt19937 gen(7);
    QImage img(w, h, kFilterFormat);
    for (int y = 0; y < h; ++y) {
        uchar* p = img.scanLine(y);
        for (int i = 0; i < 3 * w; ++i) {
            p[i] = static_cast<uchar>(gen());
        }
    }
    return img;
}

// Whether `convert` is ImageMagick's (a stand-in of the same name may answer).
bool MagickFound() {
    QProcess p;
    p.start(QStringLiteral("convert"), {QStringLiteral("-version")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit &&
           p.exitCode() == 0 && p.readAllStandardOutput().startsWith("Version: ImageMagick");
}

// One `convert` on one thread reading `input`, doing `op` (none: the read
// alone) and writing nothing; false when it failed.
bool RunMagick(const QString& input, const QStringList& op) {
    return bench::RanCleanly(QStringLiteral("convert"),
                             QStringList{"-limit", "thread", "1", input} + op +
                                 QStringList{"null:"});
}

// An effect that writes a second picture, timed from the source into the
// picture every effect's timing starts from (a copy of the source), so that
// its figure holds one copy as the in-place effects' figures do.
using IntoPicture = std::function<void(const QImage& source, QImage& target)>;

struct Effect {
    const char* name;
    std::function<void(QImage&)> run;
    std::function<void(oracle::Picture&)> plain; // empty: canvas effect, no plain loop
    QStringList magick;                          // empty: no near ImageMagick operation
    IntoPicture into = {};                       // set for the effects that write a second picture
};

Effect TwoPictures(const char* name, IntoPicture into, std::function<void(oracle::Picture&)> plain,
                   QStringList magick) {
    return {name, {}, std::move(plain), std::move(magick), std::move(into)};
}

std::vector<Effect> Effects() {
    const QColor colour(10, 20, 30);
    return {
        {"Oval Mask", [colour](QImage& p) { OvalMask(p, colour); }, {}, {}},
        {"Buttonize",
         [](QImage& p) { Buttonize(p, 30, 128); },
         [](oracle::Picture& p) { oracle::Buttonize(p, 30, 128); },
         {"-raise", "30x30"}},
        // The rings are kept between calls of one size, depth and style. A
        // call after a new size, depth or style draws them (a depth changing
        // on every call draws them every time, in the memory the last rings
        // had); calling again with only the weight changed, as a preview
        // does, finds them drawn. The first call of all, memory included, is
        // the cold figure.
        {"Btn Oval new depth",
         [](QImage& p) {
             static int call = 0;
             ButtonizeOval(p, 30 + (call++ % 2), 128, "round");
         },
         {},
         {"-raise", "30x30"}},
        {"Btn Oval same depth",
         [](QImage& p) { ButtonizeOval(p, 30, 128, "round"); },
         {},
         {"-raise", "30x30"}},
        {"Seamless",
         [](QImage& p) { Seamless(p, 30); },
         [](oracle::Picture& p) { oracle::Seamless(p, 30); },
         {}},
        {"Convolve",
         [](QImage& p) { ConvolveFilter(3, 1, p); },
         [](oracle::Picture& p) { oracle::Convolve(p, 3, 1); },
         {"-morphology", "Convolve", "3x3:-1,-1,-1,-1,16,-1,-1,-1,-1"}},
        TwoPictures(
            "Solorize", [](const QImage& s, QImage& d) { Solorize(s, d, 128); },
            [](oracle::Picture& p) {
                oracle::Picture d;
                oracle::Solorize(p, d, 128);
            },
            {"-solarize", "50%"}),
        TwoPictures(
            "Posterize", [](const QImage& s, QImage& d) { Posterize(s, d, 10); },
            [](oracle::Picture& p) {
                oracle::Picture d;
                oracle::Posterize(p, d, 10);
            },
            {"-posterize", "10"}),
        {"Height Map",
         [](QImage& p) { HeightMap(p, 20); },
         [](oracle::Picture& p) { oracle::HeightMap(p, 20); },
         {}},
        {"Extract Color",
         [colour](QImage& p) { ExtractColor(p, colour); },
         [](oracle::Picture& p) { oracle::ExtractColor(p, 10, 20, 30, true); },
         {"-fill", "black", "+opaque", "rgb(10,20,30)"}},
        {"Exclude Color",
         [colour](QImage& p) { ExcludeColor(p, colour); },
         [](oracle::Picture& p) { oracle::ExtractColor(p, 10, 20, 30, false); },
         {"-fill", "black", "-opaque", "rgb(10,20,30)"}},
        {"Texturize Tile", [](QImage& p) { TexturizeTile(p, 50); }, {}, {}},
        {"Texturize Overlap", [](QImage& p) { TexturizeOverlap(p, 50); }, {}, {}},
        {"Ripple Random", [](QImage& p) { RippleRandom(p, 10); }, {}, {"-wave", "10x40"}},
        {"Ripple Tooth",
         [](QImage& p) { RippleTooth(p, 10); },
         [](oracle::Picture& p) { oracle::RippleTooth(p, 10); },
         {"-wave", "10x40"}},
        {"Ripple Triangle",
         [](QImage& p) { RippleTriangle(p, 10); },
         [](oracle::Picture& p) { oracle::RippleTriangle(p, 10); },
         {"-wave", "10x40"}},
        {"Triangles",
         [](QImage& p) { Triangles(p, 20); },
         [](oracle::Picture& p) { oracle::Triangles(p, 20); },
         {}},
        {"Emboss",
         [](QImage& p) { Emboss(p); },
         [](oracle::Picture& p) { oracle::Emboss(p); },
         {"-emboss", "1"}},
        {"MandelBrot",
         [](QImage& p) { MandelBrot(p, 10); },
         [](oracle::Picture& p) { oracle::MandelBrot(p, 10); },
         {}},
        {"Gaussian Blur",
         [](QImage& p) { GaussianBlur(p, 0); },
         [](oracle::Picture& p) { oracle::GaussianBlur(p, 0); },
         {"-blur", "0x3"}},
    };
}

// A figure for a table cell, "-" where there is none (a negative value).
std::string Cell(double value, const char* format) {
    if (value < 0) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// One call of `e` on a copy of `source`, as every figure of an effect times it.
void RunEffect(const Effect& e, const QImage& source) {
    QImage p = source.copy();
    if (e.into) {
        e.into(source, p);
    } else {
        e.run(p);
    }
}

// The cold figure: the first call of effect `index` in this fresh process.
int ColdCall(const QStringList& args) {
    const std::vector<Effect> effects = Effects();
    const int index = args.value(0).toInt();
    const QImage source = Noise(args.value(1).toInt(), args.value(2).toInt());
    if (index < 0 || size_t(index) >= effects.size()) {
        return 1;
    }
    return bench::printColdMs(bench::timeMs([&] { RunEffect(effects[size_t(index)], source); }));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QStringLiteral("--cold")) {
        return ColdCall(args.mid(1));
    }
    QTemporaryDir dir;
    const std::vector<Effect> effects = Effects();
    const bool magick = MagickFound();
    bench::Checks checks;
    const int rounds = 9;
    std::printf("warm: median of %d calls after the first, in turns with the plain loop and\n"
                "ImageMagick; cold: median of %d first calls, each in a fresh process.\n",
                rounds - 1, rounds);
    if (magick) {
        std::printf(
            "IM: one convert on one thread with the operation, less one that only reads\n"
            "the BMP, median of %d such pairs; it is a fresh process: compare it with cold.\n",
            rounds);
    } else {
        std::printf("ImageMagick's convert is not installed: its columns are left out.\n");
    }
    std::printf("\n");
    const QString self = QCoreApplication::applicationFilePath();
    for (const QSize size : {QSize(704, 576), QSize(249, 201)}) {
        const QImage source = Noise(size.width(), size.height());
        const QString bmp = dir.filePath(QStringLiteral("in%1.bmp").arg(size.width()));
        source.save(bmp, "BMP");
        QImage target = source.copy();
        const double floor = bench::medianMs(51, [&] {
            for (int y = 0; y < source.height(); ++y) {
                std::memcpy(target.scanLine(y), source.constScanLine(y), 3 * source.width());
            }
        });
        std::printf("%dx%d  memcpy floor %.3f ms\n", size.width(), size.height(), floor);
        std::printf("%-18s %8s %8s %9s %7s %8s %7s %7s\n", "effect", "warm ms", "cold ms",
                    "plain ms", "ratio", "IM ms", "cold/IM", "floor x");
        for (size_t i = 0; i < effects.size(); ++i) {
            const Effect& e = effects[i];
            const oracle::Picture start = oracle::Picture::from(source);
            std::vector<double> cold;
            const QStringList coldArgs = {QStringLiteral("--cold"), QString::number(i),
                                          QString::number(size.width()),
                                          QString::number(size.height())};
            const bool withMagick = magick && !e.magick.isEmpty();
            const std::vector<bench::Times> t = bench::inTurns(
                rounds, {[&] { RunEffect(e, source); },
                         [&] {
                             cold.push_back(bench::coldMs(self, coldArgs));
                             checks.expect(cold.back() >= 0,
                                           QStringLiteral("the cold call of %1").arg(e.name));
                         },
                         e.plain ? std::function<void()>([&] {
                             oracle::Picture p = start;
                             e.plain(p);
                         })
                                 : std::function<void()>(),
                         withMagick ? std::function<void()>([&] {
                             checks.expect(RunMagick(bmp, e.magick),
                                           "convert " + e.magick.join(' '));
                         })
                                    : std::function<void()>(),
                         withMagick ? std::function<void()>([&] {
                             checks.expect(RunMagick(bmp, {}), "convert reading " + bmp);
                         })
                                    : std::function<void()>()});
            if (checks.failed()) {
                return checks.refuseRatios();
            }
            const double warm = t[0].warm();
            const double coldMs = bench::median(cold);
            const double plain = e.plain ? t[2].warm() : -1;
            double im = -1;
            if (withMagick) {
                std::vector<double> op;
                for (size_t r = 0; r < t[3].ms.size(); ++r) {
                    op.push_back(t[3].ms[r] - t[4].ms[r]);
                }
                im = bench::median(op);
            }
            std::printf("%-18s %8.3f %8.3f %9s %7s %8s %7s %7.1f\n", e.name, warm, coldMs,
                        Cell(plain, "%.3f").c_str(),
                        Cell(plain > 0 ? warm / plain : -1, "%.3f").c_str(),
                        Cell(im, "%.3f").c_str(), Cell(im > 0 ? coldMs / im : -1, "%.3f").c_str(),
                        warm / floor);
        }
        std::printf("\n");
    }
    return 0;
}
