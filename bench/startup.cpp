// How long the program takes from its launch to the first painted main
// window, the splash's animation switched off ("No Animation in
// Splash-Screen"), against a bare Qt window launched and painted the same way.
// Each launch is a new process of this benchmark (offscreen) that ends as soon
// as its window has painted once; the wall time from the launch to its end is
// measured. Prints medians and their ratio.
#include "BenchTiming.h"
#include "app/ProgramBody.h"
#include "frame/PelmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace pelm;

namespace {

// Ends the process once the watched window has painted: the paint and its
// flush finish first, nothing is torn down.
class EndAfterPaint : public QObject {
public:
    explicit EndAfterPaint(QWidget* window) : window_(window) {}
    bool eventFilter(QObject* target, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(target);
        if (event->type() == QEvent::Paint && widget != nullptr && widget->window() == window_) {
            QTimer::singleShot(0, [] {
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    QWidget* window_;
};

int RunBare(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(800, 600);
    EndAfterPaint end(&window);
    app.installEventFilter(&end);
    window.show();
    return app.exec();
}

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    // No prompt layer: a question at start (the tools this folder lacks) is
    // answered as cancelled instead of waiting for a click.
    StartedForms forms = StartProgram({});
    EndAfterPaint end(forms.main);
    app.installEventFilter(&end);
    forms.main->show();
    return app.exec();
}

// Wall time of one launch of this program with `mode`, in ms; -1 on failure.
double LaunchMs(const QString& self, const QString& mode) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(self, {mode});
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
    std::vector<double> bare;
    std::vector<double> program;
    // Alternating launches share whatever the machine does meanwhile.
    for (int i = 0; i < runs; ++i) {
        bare.push_back(LaunchMs(self, QStringLiteral("--bare")));
        program.push_back(LaunchMs(self, QStringLiteral("--program")));
        if (bare.back() < 0 || program.back() < 0) {
            std::fprintf(stderr, "a launch failed\n");
            return 1;
        }
    }
    const double b = bench::median(bare);
    const double p = bench::median(program);
    std::printf("launch to first paint, splash animation off, median of %d launches\n", runs);
    std::printf("bare Qt window:   %8.1f ms\n", b);
    std::printf("PELM main window: %8.1f ms\n", p);
    std::printf("ratio (PELM / bare): %5.1f\n", p / b);
    return 0;
}
