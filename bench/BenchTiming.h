#pragma once
// Timing helpers shared by the benchmarks.
//
// A fair comparison runs our work and its reference in turns (one of each per
// round, so that whatever the machine does meanwhile falls on both), takes the
// same statistic of both, and shows the first run beside the warm ones: the
// first call of a process pays for its page faults, loaded libraries and
// empty caches, which later calls find done. Where the first call in this
// process would find memory an earlier measurement left behind, the cold
// figure comes from a fresh process of the benchmark itself (coldMs).
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace pelm::bench {

// The median of measured values (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The wall time of one call of `work`, in milliseconds.
inline double timeMs(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// The median wall time of `runs` calls of `work`, in milliseconds.
inline double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(timeMs(work));
    }
    return median(std::move(times));
}

// The times of one piece of work, in milliseconds, in the order it ran.
struct Times {
    std::vector<double> ms;
    // The first run: the one that found nothing warm in this process.
    double first() const { return ms.empty() ? 0 : ms.front(); }
    // The median of the runs after the first (of the first alone if it is all).
    double warm() const {
        if (ms.size() < 2) {
            return first();
        }
        return median(std::vector<double>(ms.begin() + 1, ms.end()));
    }
};

// Runs every piece of `works` once per round for `rounds` rounds, in turns.
// An empty piece is skipped (its times stay empty).
inline std::vector<Times> inTurns(int rounds, const std::vector<std::function<void()>>& works) {
    std::vector<Times> times(works.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < works.size(); ++i) {
            if (works[i]) {
                times[i].ms.push_back(timeMs(works[i]));
            }
        }
    }
    return times;
}

// Prints `ms` as the child half of ColdMs: the one line the parent reads.
inline int printColdMs(double ms) {
    std::printf("%.6f\n", ms);
    return 0;
}

// The milliseconds a fresh process of `program` with `args` prints on its one
// line (see printColdMs): the child times its own first call, so its start
// and teardown stay out. -1 when the child fails.
inline double coldMs(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        return -1;
    }
    bool ok = false;
    const double ms = p.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

} // namespace pelm::bench
