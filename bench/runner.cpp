// How much the console runner costs over the raw pipe: RunConsoleApp reading
// `cat` of a 20 MB file of 60-character lines, against `cat` of the same file
// writing straight to /dev/null and against a plain drain of the same pipe in
// 64 KiB reads that cuts no lines. Prints medians and their ratios.
#include "BenchTiming.h"
#include "frame/ConsoleApp.h"
#include "platform/Process.h"
#include "production/ToolRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace pelm;
using pelm::bench::medianMs;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = 7;
    QTemporaryDir dir;
    const QString file = dir.path() + "/lines.txt";
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        QByteArray line(59, 'x');
        line += '\n';
        const qint64 total = 20LL * 1024 * 1024;
        QByteArray block;
        for (int i = 0; i < 1000; ++i) {
            block += line;
        }
        for (qint64 written = 0; written < total; written += block.size()) {
            f.write(block);
        }
    }

    const double reference = medianMs(runs, [&] {
        QProcess cat;
        cat.setStandardOutputFile(QProcess::nullDevice());
        cat.start("cat", {file});
        cat.waitForFinished(-1);
    });

    qint64 drained = 0;
    const double drain = medianMs(runs, [&] {
        ChildProcess child;
        QString error;
        if (!child.start(SearchPath("cat"), {file}, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }
        std::vector<char> block(64 * 1024);
        drained = 0;
        for (qint64 n; (n = child.read(block.data(), qint64(block.size()))) >= 0;) {
            drained += n;
        }
        child.waitForExit(500);
    });

    qint64 lines = 0;
    const QString params = "\"" + file + "\"";
    const double callbackOnly = medianMs(runs, [&] {
        lines = 0;
        RunConsoleApp("cat", params, nullptr, [&](qint64, const QString&, bool&) { ++lines; });
    });
    const double toolRun =
        medianMs(runs, [&] { RunTool("cat", params, [&](qint64, const QString&, bool&) {}); });
    const double withList = medianMs(runs, [&] {
        QStringList list;
        RunConsoleApp("cat", params, &list, [&](qint64, const QString&, bool&) {});
    });

    std::printf("20 MB of 60-character lines (%lld lines), median of %d runs\n", lines, runs);
    std::printf("%-31s: %8.1f ms\n", "cat > /dev/null", reference);
    std::printf("%-31s: %8.1f ms  ratio to cat %.1f (%lld bytes)\n", "64 KiB pipe drain", drain,
                drain / reference, drained);
    const auto row = [&](const char* name, double ms) {
        std::printf("%-31s: %8.1f ms  ratio to cat %.1f, to drain %.1f\n", name, ms, ms / reference,
                    ms / drain);
    };
    row("RunConsoleApp, callback", callbackOnly);
    row("RunTool, callback (log text)", toolRun);
    row("RunConsoleApp, list + callback", withList);
    return 0;
}
