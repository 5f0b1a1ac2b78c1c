#pragma once
// Timing helpers shared by the benchmarks.
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace pelm::bench {

// The median of measured values (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median wall time of `runs` calls of `work`, in milliseconds.
inline double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(std::move(times));
}

} // namespace pelm::bench
