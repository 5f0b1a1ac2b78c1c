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

} // namespace pelm::testing
