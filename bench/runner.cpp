// How much the console runner costs over the raw pipe: RunConsoleApp reading
// `cat` of a 20 MB file of 60-character lines, against `cat` of the same file
// writing straight to /dev/null. Prints medians and their ratio.
#include "BenchTiming.h"
#include "frame/ConsoleApp.h"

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

    qint64 lines = 0;
    const QString params = "\"" + file + "\"";
    const double callbackOnly = medianMs(runs, [&] {
        lines = 0;
        RunConsoleApp("cat", params, nullptr, [&](qint64, const QString&, bool&) { ++lines; });
    });
    const double withList = medianMs(runs, [&] {
        QStringList list;
        RunConsoleApp("cat", params, &list, [&](qint64, const QString&, bool&) {});
    });

    std::printf("20 MB of 60-character lines (%lld lines), median of %d runs\n", lines, runs);
    std::printf("cat > /dev/null                : %8.1f ms\n", reference);
    std::printf("RunConsoleApp, callback        : %8.1f ms  ratio %.1f\n", callbackOnly,
                callbackOnly / reference);
    std::printf("RunConsoleApp, list + callback : %8.1f ms  ratio %.1f\n", withList,
                withList / reference);
    return 0;
}
