// What the picture effects cost: every effect on a PAL page and on the filter
// dialogs' test picture, in ms per call, against the plain pixel loops the tests
// check them with, ImageMagick's nearest operation (single thread) and a frame
// memcpy as the floor, all measured in this run.
#include "../tests/menugen/FilterOracle.h"
#include "BenchTiming.h"
#include "menugen/ImageFilters.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>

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

// ms per iteration of `convert <in> -bench 5 <op> null:`, single-threaded; the
// best of the lines ImageMagick prints. -1 when convert is missing.
double MagickMs(const QString& input, const QStringList& op) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("convert"),
            QStringList{"-limit", "thread", "1", input, "-bench", "5"} + op + QStringList{"null:"});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        return -1;
    }
    double best = -1;
    const QRegularExpression ips(QStringLiteral("([0-9.]+)ips"));
    auto it = ips.globalMatch(QString::fromLocal8Bit(p.readAll()));
    while (it.hasNext()) {
        const double v = it.next().captured(1).toDouble();
        if (v > 0 && (best < 0 || 1000.0 / v < best)) {
            best = 1000.0 / v;
        }
    }
    return best;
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QColor colour(10, 20, 30);
    const std::vector<Effect> effects = {
        {"Oval Mask", [&](QImage& p) { OvalMask(p, colour); }, {}, {}},
        {"Buttonize",
         [](QImage& p) { Buttonize(p, 30, 128); },
         [](oracle::Picture& p) { oracle::Buttonize(p, 30, 128); },
         {"-raise", "30x30"}},
        // The rings are kept between calls of one size, depth and style. The
        // first call after a new size, depth or style draws them (a depth
        // changing on every call draws them every time); calling again with
        // only the weight changed, as a preview does, finds them drawn.
        {"Btn Oval 1st call",
         [](QImage& p) {
             static int call = 0;
             ButtonizeOval(p, 30 + (call++ % 2), 128, "round");
         },
         {},
         {"-raise", "30x30"}},
        {"Btn Oval repeated",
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
         [&](QImage& p) { ExtractColor(p, colour); },
         [](oracle::Picture& p) { oracle::ExtractColor(p, 10, 20, 30, true); },
         {"-fill", "black", "+opaque", "rgb(10,20,30)"}},
        {"Exclude Color",
         [&](QImage& p) { ExcludeColor(p, colour); },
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
        std::printf("%-18s %9s %9s %7s %9s %7s %7s\n", "effect", "ms", "plain ms", "ratio", "IM ms",
                    "ratio", "floor x");
        for (const Effect& e : effects) {
            const double ms = bench::medianMs(9, [&] {
                QImage p = source.copy();
                if (e.into) {
                    e.into(source, p);
                } else {
                    e.run(p);
                }
            });
            double plain = -1;
            if (e.plain) {
                const oracle::Picture start = oracle::Picture::from(source);
                plain = bench::medianMs(3, [&] {
                    oracle::Picture p = start;
                    e.plain(p);
                });
            }
            const double magick = e.magick.isEmpty() ? -1 : MagickMs(bmp, e.magick);
            std::printf("%-18s %9.3f %9.3f %7.3f %9.3f %7.3f %7.1f\n", e.name, ms, plain,
                        plain > 0 ? ms / plain : 0.0, magick, magick > 0 ? ms / magick : 0.0,
                        ms / floor);
        }
        std::printf("\n");
    }
    return 0;
}
