#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

namespace pelm {

QDateTime Clock::now() {
    return QDateTime::currentDateTime();
}

qint64 Clock::tickMs() {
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

int ManualClock::random(int range) {
    if (range < 1 || randoms_.empty()) {
        return 0;
    }
    const int v = randoms_.front();
    randoms_.pop_front();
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
