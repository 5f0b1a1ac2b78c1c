// Fuzz target of the check of a disc description before a build: any text
// gives errors or none, never a crash or a hang, and a list is either reached
// or named once.
#include "production/DescriptionCheck.h"

#include <QSet>
#include <cstddef>
#include <cstdint>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString xml = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const PlaybackCheck check = CheckPlaybackControl(xml);
    QSet<QString> named;
    for (const QString& id : check.Unreachable) {
        if (id == QLatin1String("endlist")) {
            __builtin_trap();
        }
        named.insert(id);
    }
    // A description that cannot be read names no list.
    if (check.Errors.size() == 1 && check.Errors[0].startsWith("The disc description cannot") &&
        !check.Unreachable.isEmpty()) {
        __builtin_trap();
    }
    const QStringList missing = MissingSourceFiles(xml, QStringLiteral("/nonexistent-pelm-fuzz"));
    if (QSet<QString>(missing.begin(), missing.end()).size() != missing.size()) {
        __builtin_trap();
    }
    CheckBeforeBuild(xml, QStringLiteral("/nonexistent-pelm-fuzz"));
    return 0;
}
