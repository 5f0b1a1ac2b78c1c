// Fuzz target of the cdrdao output reader and of the cue sheet handed to
// cdrdao: no line ends the run or the program, the estimate never goes
// negative, and the sheet's reductions keep every line they do not drop.
#include "production/BurnCueSheet.h"
#include "production/CdrdaoOutput.h"

#include <cstddef>
#include <cstdint>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    qint64 seconds = 0;
    TBurnDisplay d(BurnClock{[&] { return seconds += 5; }, [] { return QString("23:59:59"); }});
    d.Simulate = size % 2;
    for (const QByteArray& line : bytes.split('\n')) {
        for (const QByteArray& part : line.split('\r')) {
            d.RunningBurnUpdate(QString::fromLatin1(part));
            if (d.Label153Caption.contains(u'-'))
                __builtin_trap();
        }
    }
    if (d.LastDiscRadius != 0)
        DrawDiscPicture(d.DiscWidth, d.DiscHeight, d.LastDiscRadius, d.Simulate, 0, 0);

    const QByteArray reduced = CueWithoutChapterIndexes(bytes);
    if (reduced.size() > bytes.size())
        __builtin_trap();
    const QByteArray absolute = CueWithAbsoluteDataFiles(reduced, QStringLiteral("/img"));
    if (absolute.count('\n') != reduced.count('\n'))
        __builtin_trap();
    return 0;
}
