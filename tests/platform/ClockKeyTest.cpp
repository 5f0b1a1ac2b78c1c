#include "platform/Clock.h"
#include "platform/EscapeKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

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

TEST(EscapeKey, FollowsPressAndRelease) {
    InstallEscapeKeyFilter();
    InstallEscapeKeyFilter();
    QObject target;
    auto send = [&](QEvent::Type type, int key, bool autoRepeat = false) {
        QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(&target, &e);
    };
    EXPECT_FALSE(EscapeKeyDown());
    send(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_TRUE(EscapeKeyDown());
    send(QEvent::KeyRelease, Qt::Key_A);
    send(QEvent::KeyRelease, Qt::Key_Escape, true); // auto-repeat: still held
    EXPECT_TRUE(EscapeKeyDown());
    send(QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_FALSE(EscapeKeyDown());
    send(QEvent::KeyPress, Qt::Key_Escape);
    QApplicationStateChangeEvent away(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(&target, &away);
    EXPECT_FALSE(EscapeKeyDown());
}
