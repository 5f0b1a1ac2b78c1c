// How long the program takes from its launch to the first painted main
// window, the splash's animation switched off ("No Animation in
// Splash-Screen"), against a bare Qt window launched and painted the same way
// by a tiny program that links Qt only (startup_bare, the reference). The
// same bare window shown by this benchmark, which links the program's
// libraries, is shown beside it: the difference is what loading them costs.
// Each launch is a new process (offscreen) that ends as soon as its window
// has painted once; the wall time from the launch to its end is measured.
// Prints medians and their ratio.
#include "BenchTiming.h"
#include "EndAfterPaint.h"
#include "app/ProgramBody.h"
#include "frame/PelmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace pelm;

namespace {

int RunBare(int argc, char** argv) {
    QApplication app(argc, argv);
    return bench::ShowBareWindow(app);
}

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    // No prompt layer: a question at start (the tools this folder lacks) is
    // answered as cancelled instead of waiting for a click.
    StartedForms forms = StartProgram({});
    bench::EndAfterPaint end(forms.main);
    app.installEventFilter(&end);
    forms.main->show();
    return app.exec();
}

// Wall time of one launch of `program` with `args`, in ms; -1 on failure.
double LaunchMs(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) {
        return RunBare(argc, argv);
    }
    if (argc > 1 && std::strcmp(argv[1], "--program") == 0) {
        return RunProgram(argc, argv);
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    {
        QFile ini(home.filePath(QStringLiteral("pelm.ini")));
        if (!ini.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(ini.fileName()));
            return 1;
        }
        ini.write("[PELM]\r\n[Options]\r\nNoAnimationinSplashScreen1=1\r\n");
    }
    qputenv("PELM_HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString self = QCoreApplication::applicationFilePath();
    const int runs = 5;
    std::vector<double> qtOnly;
    std::vector<double> bare;
    std::vector<double> program;
    // Alternating launches share whatever the machine does meanwhile.
    for (int i = 0; i < runs; ++i) {
        qtOnly.push_back(LaunchMs(QStringLiteral(PELM_BARE_WINDOW), {}));
        bare.push_back(LaunchMs(self, {QStringLiteral("--bare")}));
        program.push_back(LaunchMs(self, {QStringLiteral("--program")}));
        if (qtOnly.back() < 0 || bare.back() < 0 || program.back() < 0) {
            std::fprintf(stderr, "a launch failed\n");
            return 1;
        }
    }
    const double q = bench::median(qtOnly);
    const double b = bench::median(bare);
    const double p = bench::median(program);
    std::printf("launch to first paint, splash animation off, median of %d launches\n", runs);
    std::printf("bare window, program linking Qt only: %8.1f ms (reference)\n", q);
    std::printf("bare window, this program's libraries: %8.1f ms, ratio %5.1f\n", b, b / q);
    std::printf("PELM main window:                      %8.1f ms, ratio %5.1f\n", p, p / q);
    return 0;
}
