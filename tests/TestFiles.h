#pragma once
// Small files written by tests, with the folders they need.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace pelm::testing {

inline void WriteTestFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A file of `size` bytes.
inline void WriteTestFile(const QString& path, qint64 size) {
    WriteTestFile(path, QByteArray(size, 'x'));
}

// The bytes of a file; empty when it cannot be read.
inline QByteArray ReadTestFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A shell script running `body`, which its owner may run.
inline void WriteTestScript(const QString& path, const QByteArray& body) {
    WriteTestFile(path, "#!/bin/sh\n" + body);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
}

} // namespace pelm::testing
