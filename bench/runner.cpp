// How much the console runner costs over the raw pipe: RunConsoleApp reading
// `cat` of a 20 MB file of 60-character lines, against `cat` of the same file
// writing straight to /dev/null and against a plain drain of the same pipe in
// 64 KiB reads that cuts no lines, all in turns. Prints the warm medians and
// the cold ones (the first run in a fresh process: a list run after another
// finds the memory the last one freed and skips its page faults) and their
// ratios. The list run checks after every run, outside its timing, that the
// list holds every line of the file with its text (a count and a checksum);
// freeing the list is timed with the run.
//   cmake --build build --target runner && build/bench/runner
#include "BenchChecks.h"
#include "BenchTiming.h"
#include "frame/ConsoleApp.h"
#include "frame/ToolRun.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace pelm;
using pelm::bench::median;
using pelm::bench::timeMs;

namespace {

// A checksum of lines' text that tells their order and where they end.
quint64 mixLine(quint64 sum, const QChar* text, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i) {
        sum = sum * 1099511628211ULL + text[i].unicode();
    }
    return sum * 1099511628211ULL + 0x10000;
}

// The file's line count and checksum, as the list should hold them.
struct Expected {
    qint64 lines = 0;
    quint64 sum = 0;
};

Expected ReadExpected(const QString& file) {
    Expected e;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        return e;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.isEmpty()) {
            const QString text = QString::fromLatin1(line);
            e.sum = mixLine(e.sum, text.constData(), text.size());
            ++e.lines;
        }
    }
    return e;
}

bool WriteLines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    // Each line starts with its number, so that the checksum tells the order
    // of the lines too.
    const QByteArray tail(49, 'x');
    const qint64 total = 20LL * 1024 * 1024;
    qint64 number = 0;
    for (qint64 written = 0; written < total;) {
        QByteArray block;
        for (int i = 0; i < 1000; ++i) {
            block += QByteArray::number(number++).rightJustified(10, '0') + tail + '\n';
        }
        f.write(block);
        written += block.size();
    }
    return true;
}

// The ways of reading the file that are ours, by the name a fresh process is
// given to measure one of them cold.
enum class Way { Drain, Callback, ToolRun, List };
const char* const kWayNames[] = {"drain", "callback", "toolrun", "list"};
constexpr int kWays = 4;

// One run of `way` over `file`, in ms; -1 when its result is wrong (said on
// stderr). The list is checked against `expected` outside the timing.
double RunWay(Way way, const QString& file, const Expected& expected) {
    const QString params = "\"" + file + "\"";
    switch (way) {
    case Way::Drain: {
        qint64 drained = 0;
        const double ms = timeMs([&] {
            ChildProcess child;
            QString error;
            if (!child.start(SearchPath("cat"), {file}, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return;
            }
            std::vector<char> block(64 * 1024);
            for (qint64 n; (n = child.read(block.data(), qint64(block.size()))) >= 0;) {
                drained += n;
            }
            child.waitForExit(500);
        });
        if (drained != QFileInfo(file).size()) {
            std::fprintf(stderr, "the drain read %lld bytes\n", drained);
            return -1;
        }
        return ms;
    }
    case Way::Callback: {
        qint64 lines = 0;
        const double ms = timeMs([&] {
            RunConsoleApp("cat", params, nullptr, [&](qint64, const QString&, bool&) { ++lines; });
        });
        if (lines != expected.lines + 1) {
            std::fprintf(stderr,
                         "the callback had %lld lines, the file %lld and the last empty one\n",
                         lines, expected.lines);
            return -1;
        }
        return ms;
    }
    case Way::ToolRun: {
        qint64 lines = 0;
        ToolRunResult ran;
        const double ms = timeMs(
            [&] { ran = RunTool("cat", params, [&](qint64, const QString&, bool&) { ++lines; }); });
        // Every line of the file reached the reader (an empty last one may follow).
        if (!ran.started || ran.exitCode != 0 || lines < expected.lines) {
            std::fprintf(stderr, "RunTool ended with %d after %lld lines, the file has %lld: %s\n",
                         ran.exitCode, lines, expected.lines, qPrintable(ran.error));
            return -1;
        }
        return ms;
    }
    case Way::List: {
        QElapsedTimer t;
        t.start();
        auto list = std::make_unique<QStringList>();
        RunConsoleApp("cat", params, list.get(), [&](qint64, const QString&, bool&) {});
        qint64 ns = t.nsecsElapsed();
        quint64 sum = 0;
        for (const QString& line : *list) {
            sum = mixLine(sum, line.constData(), line.size());
        }
        if (list->size() != expected.lines || sum != expected.sum) {
            std::fprintf(stderr,
                         "the list holds %lld lines (checksum %llx), the file %lld (%llx)\n",
                         qint64(list->size()), sum, expected.lines, expected.sum);
            return -1;
        }
        t.restart();
        list.reset();
        ns += t.nsecsElapsed();
        return double(ns) / 1e6;
    }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QStringLiteral("--cold")) {
        // --cold <way> <file>: one run of the way in this fresh process.
        for (int w = 0; w < kWays; ++w) {
            if (args.value(1) == QLatin1String(kWayNames[w])) {
                const QString file = args.value(2);
                const double ms = RunWay(Way(w), file, ReadExpected(file));
                return ms < 0 ? 1 : bench::printColdMs(ms);
            }
        }
        return 1;
    }
    const int runs = 7;
    QTemporaryDir dir;
    const QString file = dir.path() + "/lines.txt";
    if (!WriteLines(file)) {
        return 1;
    }
    const Expected expected = ReadExpected(file);
    const QString self = QCoreApplication::applicationFilePath();

    bench::Checks checks;
    std::vector<double> cold[kWays];
    std::vector<std::function<void()>> works = {[&] {
        QProcess cat;
        cat.setStandardOutputFile(QProcess::nullDevice());
        cat.start("cat", {file});
        checks.expect(cat.waitForFinished(-1) && cat.exitStatus() == QProcess::NormalExit &&
                          cat.exitCode() == 0,
                      "cat > /dev/null");
    }};
    for (int w = 0; w < kWays; ++w) {
        works.push_back(
            [&, w] { checks.expect(RunWay(Way(w), file, expected) >= 0, kWayNames[w]); });
        works.push_back([&, w] {
            const double ms = bench::coldMs(self, {"--cold", kWayNames[w], file});
            checks.expect(ms >= 0, QStringLiteral("%1, cold").arg(kWayNames[w]));
            cold[w].push_back(ms);
        });
    }
    // The warm runs' figures are the times of their own calls; the cold runs'
    // are what their processes printed, not the processes' own times.
    const std::vector<bench::Times> times = bench::inTurns(runs, works);
    if (checks.failed()) {
        return checks.refuseRatios();
    }
    const double reference = times[0].warm();
    std::printf("20 MB of 60-character lines (%lld lines), %d runs of each in turns\n",
                expected.lines, runs);
    std::printf("every list checked: %lld lines, checksum %016llx as the file's\n", expected.lines,
                expected.sum);
    std::printf("warm: median of the runs after the first in this process; cold: median of\n"
                "first runs, each in a fresh process\n");
    std::printf("%-31s: %8.1f ms warm, %8.1f ms first\n", "cat > /dev/null", reference,
                times[0].first());
    const auto row = [&](const char* name, int w) {
        const double warm = times[size_t(1 + 2 * w)].warm();
        const double c = median(cold[w]);
        std::printf("%-31s: %8.1f ms warm (ratio to cat %.1f), %8.1f ms cold (ratio to cat %.1f)\n",
                    name, warm, warm / reference, c, c / reference);
    };
    row("64 KiB pipe drain", int(Way::Drain));
    row("RunConsoleApp, callback", int(Way::Callback));
    row("RunTool, callback (log text)", int(Way::ToolRun));
    row("RunConsoleApp, list + callback", int(Way::List));
    return 0;
}
