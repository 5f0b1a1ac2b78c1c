// Fuzz target of the image build's reader of vcdxbuild lines, of its cue
// sheet and of the drive lines of "cdrdao scanbus": no line ends the run or
// the program, the bars never stand outside their range, and a cue sheet is
// renamed only on its first line.
#include "production/DriveScan.h"
#include "production/ImageBuild.h"
#include "production/StagedImage.h"

#include <cstddef>
#include <cstdint>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    TBuildDisplay d(int(size % 5));
    QStringList lines;
    for (const QByteArray& line : bytes.split('\n')) {
        const QString text = QString::fromLatin1(line);
        lines << text;
        d.RunningUpdate(text);
        if (d.ALProgressBar2.Position < 0 || d.ALProgressBar2.Position > d.ALProgressBar2.Max ||
            d.ALProgressBar5.Position > d.ALProgressBar5.Max)
            __builtin_trap();
        if (DeviceOf(text).size() > text.size())
            __builtin_trap();
    }
    const QStringList drives = FilterDriveLines(lines, size % 2);
    if (drives.size() > lines.size())
        __builtin_trap();
    // The input as a cue sheet of a bin named by its first line's start.
    const QString staged = QString::fromLatin1(bytes.left(int(size % 16)));
    const std::optional<QByteArray> named = CueSheetNaming(bytes, staged, "final.bin");
    if (named && (!named->startsWith("FILE \"final.bin\"") ||
                  !bytes.endsWith(named->mid(int(sizeof("FILE \"final.bin\"")) - 1))))
        __builtin_trap();
    return 0;
}
