/*
 * Supplies wall time, a monotonic tick, sleeps and random numbers from Qt, plus the random half of
 * the test clock. Callers reach the installed clock through one shared pointer, so that clock must
 * outlive its installation. While the pointer is null they get a system clock built on first use.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <vector>

namespace pelm {

QDateTime Clock::now() {
    return QDateTime::currentDateTime();
}

qint64 Clock::tickMs() {
    // The timer starts on the first call, which therefore returns about 0.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void Clock::sleepMs(int ms) {
    if (ms > 0) {
        QThread::msleep(ulong(ms));
    }
}

int Clock::random(int range) {
    return range < 1 ? 0 : int(QRandomGenerator::global()->bounded(range));
}

void Clock::randoms(int range, int* out, int count) {
    if (count <= 0) {
        return;
    }
    if (range < 1) {
        std::fill(out, out + count, 0);
        return;
    }
    // The global generator takes a lock for every number it hands out: one
    // fill for them all, each number then scaled as bounded() scales it.
    std::vector<quint32> raw(static_cast<size_t>(count));
    QRandomGenerator::global()->fillRange(raw.data(), qsizetype(count));
    for (int i = 0; i < count; ++i) {
        // The high 32 bits of the product lie in 0 to range - 1: a raw 0x80000000 with range 6
        // gives 3.
        out[i] = int((quint64(raw[size_t(i)]) * quint64(range)) >> 32);
    }
}

void ManualClock::randoms(int range, int* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = random(range);
    }
}

int ManualClock::random(int range) {
    if (range < 1 || randoms_.empty()) {
        return 0;
    }
    const int v = randoms_.front();
    randoms_.pop_front();
    // The second remainder brings negative queued values into range: -1 with range 6 gives -1,
    // then 5.
    return ((v % range) + range) % range;
}

namespace {
Clock& systemClock() {
    static Clock c;
    return c;
}
Clock* current = nullptr;
} // namespace

Clock& clocks() {
    return current ? *current : systemClock();
}

Clock* setClock(Clock* c) {
    Clock* previous = current;
    current = c;
    return previous;
}

} // namespace pelm
