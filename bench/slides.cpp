// What a slide show's conversion costs over its encoders: 20 generated
// 1920 x 1080 JPEGs converted for VideoCD by ConvertSlideShow (picture
// loading, scaling and JPEG frames included), against the same StillCommands
// lines run by /bin/sh from one script over frames prepared beforehand.
// Both run in turns; prints the warm medians, the first runs and their ratios.
#include "BenchChecks.h"
#include "BenchTiming.h"
#include "platform/PictureFiles.h"
#include "platform/Process.h"
#include "production/SlideShowEncode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace pelm;

namespace {

QImage Photo(int seed) {
    QImage image(1920, 1080, QImage::Format_RGB888);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1920, 1080);
    g.setColorAt(0, QColor::fromHsv(seed * 17 % 360, 200, 220));
    g.setColorAt(1, QColor::fromHsv(seed * 41 % 360, 180, 60));
    p.fillRect(image.rect(), g);
    QRandomGenerator random{quint32(seed)};
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromRgb(random.generate()));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(random.bounded(1920), random.bounded(1080)), random.bounded(80),
                      random.bounded(80));
    }
    return image;
}

// A parameter text of the runner as one line of a POSIX shell script.
QString ShellLine(const ToolCommand& c) {
    QString line = ShellQuote(c.program);
    for (const QString& arg : SplitCommandLine(c.parameters))
        line += QLatin1Char(' ') + ShellQuote(arg);
    return line + QStringLiteral(" >/dev/null 2>&1\n");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = 4;
    QTemporaryDir dir;
    QStringList pictures;
    for (int i = 0; i < 20; ++i) {
        pictures << dir.path() + QStringLiteral("/photo%1.jpg").arg(i);
        SaveJpeg(Photo(i), pictures.last(), 90);
    }
    StillMenuOptions options;
    options.disc = DiscType::Vcd20;
    const StillTools tools = FindStillTools();

    // The reference: every picture's frames made beforehand, then the encoder
    // lines alone in one shell script.
    const QString work = dir.path() + "/reference";
    // Judged as the program judges a still: by its files, not by exit codes
    // (mplex may end with 1 and a usable still).
    QString script;
    QStringList referenceMade;
    for (int i = 0; i < pictures.size(); ++i) {
        const QString d = work + QStringLiteral("/%1").arg(i);
        QDir().mkpath(d);
        SaveJpeg(LoadToJPEG(pictures[i], 1, false), d + "/1a.jpeg", options.jpegQuality);
        SaveJpeg(LoadToJPEG(pictures[i], 3, false), d + "/1l.jpeg", options.jpegQuality);
        const StillJob job{d, d + "/stillh.m1v", d + "/stilll.m1v", d + "/still.mpg"};
        referenceMade << job.target;
        for (const ToolCommand& c : StillCommands(tools, options, job))
            script += ShellLine(c);
    }
    const QString scriptFile = work + "/encode.sh";
    {
        QFile f(scriptFile);
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(scriptFile));
            return 1;
        }
        f.write(script.toUtf8());
    }
    bench::Checks checks;
    const QString appDir = dir.path() + "/app";
    const std::vector<bench::Times> t = bench::inTurns(
        runs, {[&] {
                   for (const QString& made : referenceMade) {
                       QFile::remove(made);
                   }
                   QProcess sh;
                   sh.start(QStringLiteral("/bin/sh"), {scriptFile});
                   sh.waitForFinished(-1);
                   for (const QString& made : referenceMade) {
                       checks.expect(QFileInfo(made).size() > 0,
                                     "the encoder lines run by /bin/sh made no " + made);
                   }
               },
               [&] {
                   const size_t failed =
                       ConvertSlideShow(pictures, appDir, options, tools, [](const ToolCommand& c) {
                           return pelm::RunTool(c);
                       }).size();
                   checks.expect(failed == 0, QStringLiteral("ConvertSlideShow: %1 pictures were "
                                                             "not encoded")
                                                  .arg(failed));
               }});
    if (checks.failed()) {
        return checks.refuseRatios();
    }
    std::printf("20 pictures 1920x1080 to VCD stills, %d runs of each in turns\n", runs);
    std::printf("warm: median of the runs after the first; first: the first run in this process\n");
    std::printf("  /bin/sh with the StillCommands lines: %9.1f ms warm, %9.1f ms first\n",
                t[0].warm(), t[0].first());
    std::printf("  ConvertSlideShow:                     %9.1f ms warm, %9.1f ms first\n",
                t[1].warm(), t[1].first());
    std::printf("  ratio ConvertSlideShow / sh:          %9.2f warm, %9.2f first\n",
                t[1].warm() / t[0].warm(), t[1].first() / t[0].first());
    return 0;
}
