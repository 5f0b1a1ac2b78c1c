#pragma once
// Readable QString values in test failures: the one printer every test uses.
// It lives where QString does, so that the test framework finds it.
#include <QString>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
