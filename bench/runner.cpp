// How much the console runner costs over the raw pipe: RunConsoleApp reading
// `cat` of a 20 MB file of 60-character lines, against `cat` of the same file
// writing straight to /dev/null and against a plain drain of the same pipe in
// 64 KiB reads that cuts no lines. Prints medians and their ratios. The list
// run checks after every run, outside its timing, that the list holds every
// line of the file with its text (a count and a checksum); freeing the list
// is timed with the run.
#include "BenchTiming.h"
#include "frame/ConsoleApp.h"
#include "frame/ToolRun.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace pelm;
using pelm::bench::median;
using pelm::bench::medianMs;

namespace {

// A checksum of lines' text that tells their order and where they end.
quint64 mixLine(quint64 sum, const QChar* text, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i) {
        sum = sum * 1099511628211ULL + text[i].unicode();
    }
    return sum * 1099511628211ULL + 0x10000;
}

} // namespace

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
        // Each line starts with its number, so that the checksum tells the
        // order of the lines too.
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
    }
    // The list should hold the file's lines, each ended by its line feed.
    qint64 fileLines = 0;
    quint64 fileSum = 0;
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
            return 1;
        }
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (!line.isEmpty()) {
                const QString text = QString::fromLatin1(line);
                fileSum = mixLine(fileSum, text.constData(), text.size());
                ++fileLines;
            }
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
    std::vector<double> listTimes;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        auto list = std::make_unique<QStringList>();
        RunConsoleApp("cat", params, list.get(), [&](qint64, const QString&, bool&) {});
        qint64 ns = t.nsecsElapsed();
        quint64 sum = 0;
        for (const QString& line : *list) {
            sum = mixLine(sum, line.constData(), line.size());
        }
        if (list->size() != fileLines || sum != fileSum) {
            std::fprintf(stderr,
                         "the list holds %lld lines (checksum %llx), the file %lld (%llx)\n",
                         qint64(list->size()), sum, fileLines, fileSum);
            return 1;
        }
        t.restart();
        list.reset();
        ns += t.nsecsElapsed();
        listTimes.push_back(double(ns) / 1e6);
    }
    const double withList = median(listTimes);
    if (lines != fileLines + 1) {
        std::fprintf(stderr, "the callback had %lld lines, the file %lld and the last empty one\n",
                     lines, fileLines);
        return 1;
    }

    std::printf("20 MB of 60-character lines (%lld lines), median of %d runs\n", lines, runs);
    std::printf("every list checked: %lld lines, checksum %016llx as the file's\n", fileLines,
                fileSum);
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
