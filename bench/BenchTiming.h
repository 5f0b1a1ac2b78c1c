#pragma once
// Timing helpers shared by the benchmarks.
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace pelm::bench {

// The median wall time of `runs` calls of `work`, in milliseconds.
inline double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace pelm::bench
