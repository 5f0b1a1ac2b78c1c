#include "platform/Clock.h"
#include "platform/EscapeKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <vector>

using namespace pelm;

TEST(Clock, ManualClockMovesOnlyWhenToldTo) {
    ManualClock manual;
    Clock* previous = setClock(&manual);
    const QDateTime start = clocks().now();
    clocks().sleepMs(1500);
    EXPECT_EQ(start.msecsTo(clocks().now()), 1500);
    EXPECT_EQ(clocks().tickMs(), 1500);
    manual.queueRandom(7);
    manual.queueRandom(-1);
    EXPECT_EQ(clocks().random(5), 2);
    EXPECT_EQ(clocks().random(5), 4);
    EXPECT_EQ(clocks().random(5), 0);
    setClock(previous);
    EXPECT_EQ(&clocks(), previous ? previous : &clocks());
    const int r = clocks().random(3);
    EXPECT_TRUE(r >= 0 && r < 3);
}

// Numbers asked for many at once come as one at a time would: a test clock's
// queued ones in order, the system's within the range.
TEST(Clock, RandomsComeAsSingleDrawsWould) {
    ManualClock manual;
    for (int v : {7, -1, 3}) {
        manual.queueRandom(v);
    }
    int out[5] = {9, 9, 9, 9, 9};
    manual.randoms(5, out, 5);
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{2, 4, 3, 0, 0}));

    Clock system;
    std::vector<int> many(4000, -1);
    system.randoms(7, many.data(), int(many.size()));
    std::vector<int> seen(7, 0);
    for (int v : many) {
        ASSERT_TRUE(v >= 0 && v < 7) << v;
        ++seen[size_t(v)];
    }
    for (int n : seen) {
        EXPECT_GT(n, 400); // about 571 each
    }
    system.randoms(0, out, 5);
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>(5, 0)));
}

TEST(EscapeKey, OnlyAPressAfterTheWatchStartsCounts) {
    InstallEscapeKeyFilter();
    InstallEscapeKeyFilter();
    QObject target;
    auto send = [&](QEvent::Type type, int key, bool autoRepeat = false) {
        QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(&target, &e);
    };
    // Held from before the run, its release never seen (it went to a popup
    // or another program): the run goes on, also through the key's repeat.
    send(QEvent::KeyPress, Qt::Key_Escape);
    const EscapeWatch run;
    EXPECT_FALSE(run.pressed());
    send(QEvent::KeyPress, Qt::Key_Escape, true);
    send(QEvent::KeyPress, Qt::Key_A);
    send(QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_FALSE(run.pressed());
    send(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_TRUE(run.pressed());
    // A press stops only the runs that were going on.
    EXPECT_FALSE(EscapeWatch().pressed());
}
