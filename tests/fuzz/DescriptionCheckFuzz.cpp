// Fuzz target of the check of a disc description before a build: any text
// gives errors or none, never a crash or a hang, and a walk that goes forward
// only never reaches a list the full walk misses.
#include "production/DescriptionCheck.h"

#include <QSet>
#include <cstddef>
#include <cstdint>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString xml = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const PlaybackCheck check = CheckPlaybackControl(xml);
    // Going forward only reaches no more than a walk that also takes Return:
    // every list the full walk misses, the forward walk misses too, and the
    // links it names are the same.
    const PlaybackCheck forward = CheckPlaybackControl(xml, {.returnLeadsOn = false});
    const QSet<QString> missedForward(forward.Unreachable.begin(), forward.Unreachable.end());
    for (const QString& id : check.Unreachable) {
        if (!missedForward.contains(id)) {
            __builtin_trap();
        }
    }
    if (forward.Errors != check.Errors) {
        __builtin_trap();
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
    // The inputs of a build are absolute names, each once.
    const QStringList inputs = DescriptionInputFiles(xml, QStringLiteral("/nonexistent-pelm-fuzz"));
    for (const QString& input : inputs) {
        if (!input.startsWith(u'/')) {
            __builtin_trap();
        }
    }
    if (QSet<QString>(inputs.begin(), inputs.end()).size() != inputs.size()) {
        __builtin_trap();
    }
    // The kinds come from the names, so that no file of the machine is read.
    const StreamKindReader kindOf = [](const QString& file) {
        return MpegVideoKind(qHash(file) % 3);
    };
    const QStringList misfits =
        StreamKindMisfits(xml, QStringLiteral("/nonexistent-pelm-fuzz"), kindOf);
    // Each stream is named once, and only a description with streams names one.
    if (QSet<QString>(misfits.begin(), misfits.end()).size() != misfits.size() ||
        (!misfits.isEmpty() && !xml.contains(QLatin1String("src")))) {
        __builtin_trap();
    }
    CheckBeforeBuild(xml, QStringLiteral("/nonexistent-pelm-fuzz"), kindOf);
    return 0;
}
