// Fuzz target of the reader of vcdxminfo's access points: any lines give a
// list of times or none, never a crash; each time is a number read from one
// line, and a chapter always enters at one of the times read.
#include "project/EntryPoints.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const std::vector<double> points = ReadAccessPoints(lines);
    if (points.size() > size_t(lines.size())) {
        __builtin_trap();
    }
    for (double p : points) {
        if (!std::isfinite(p) || p < 0) {
            __builtin_trap();
        }
    }
    const double at = size > 0 ? double(data[0]) / 8.0 : 0.0;
    const std::optional<double> entry = EntryAccessPoint(points, at);
    if (entry.has_value() == points.empty()) {
        __builtin_trap();
    }
    if (entry && std::find(points.begin(), points.end(), *entry) == points.end()) {
        __builtin_trap();
    }
    return 0;
}
