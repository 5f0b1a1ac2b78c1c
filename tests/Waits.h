#pragma once
// Waits of the tests. Each waits for what the test needs (a condition, a
// file's whole content), never for a time: the limit only ends a wait that
// would otherwise never end, and the test's checks then fail. A busy machine
// may hold a test back for many seconds, so the limit is generous.
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

namespace pelm::testing {

constexpr int kWaitLimitMs = 60000;

// Lets the events through until `done` holds; false when the limit passed first.
inline bool WaitUntil(const std::function<bool()>& done, int limitMs = kWaitLimitMs) {
    const QDeadlineTimer limit(limitMs);
    for (;;) {
        QCoreApplication::processEvents();
        if (done()) {
            return true;
        }
        if (limit.hasExpired()) {
            return false;
        }
        QThread::msleep(10);
    }
}

// The bytes of the file at `path` once they end with a line break: the tests'
// programs write whole lines, so a file read while it is being written ends
// elsewhere (an empty file, one just created, too). What the file holds when
// the limit passed otherwise.
inline QByteArray WaitForWholeLines(const QString& path, int limitMs = kWaitLimitMs) {
    QByteArray bytes;
    WaitUntil(
        [&] {
            bytes = ReadTestFile(path);
            return bytes.endsWith('\n');
        },
        limitMs);
    return bytes;
}

} // namespace pelm::testing
