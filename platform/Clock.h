#pragma once
// Time, sleeps and random numbers go through one replaceable clock, so that a
// test can run code that pauses or draws lots without waiting.
#include <QDateTime>
#include <deque>

namespace pelm {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now();
    // Milliseconds on a monotonic scale (for intervals only).
    virtual qint64 tickMs();
    virtual void sleepMs(int ms);
    // A number from 0 to range - 1 (0 for a range below 1).
    virtual int random(int range);
    // `count` such numbers into `out`, as that many random() calls would give
    // them (a clock that hands out its own numbers overrides both).
    virtual void randoms(int range, int* out, int count);
};

// A clock for tests: time stands still until a sleep or advance() moves it;
// random() hands out the queued values (modulo the range), then 0.
class ManualClock : public Clock {
public:
    explicit ManualClock(const QDateTime& start = QDateTime(QDate(2000, 1, 1), QTime(0, 0)))
        : now_(start) {}
    QDateTime now() override { return now_.addMSecs(elapsed_); }
    qint64 tickMs() override { return elapsed_; }
    void sleepMs(int ms) override { advance(ms); }
    int random(int range) override;
    void randoms(int range, int* out, int count) override;
    void advance(qint64 ms) { elapsed_ += ms < 0 ? 0 : ms; }
    void queueRandom(int value) { randoms_.push_back(value); }

private:
    QDateTime now_;
    qint64 elapsed_ = 0;
    std::deque<int> randoms_;
};

// The clock in use; installing nullptr restores the system clock. Returns the
// previous one (not owned).
Clock& clocks();
Clock* setClock(Clock* c);

} // namespace pelm
