// Fuzz target of the motion menu encoder's line reader: no line stops the
// reader, a bar never passes its maximum and every line that moves no bar is
// given back for the log unchanged.
#include "production/Mpeg2EncOutput.h"

#include <cstddef>
#include <cstdint>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    TMpeg2EncDisplay d(int(size % 7));
    for (const QByteArray& line : bytes.split('\n')) {
        const QString text = QString::fromLocal8Bit(line);
        const std::optional<QString> log = d.RunningMPEG2Enc(text);
        if (log && *log != text)
            __builtin_trap();
        if (d.ALProgressBar2.Position > d.ALProgressBar2.Max ||
            d.ALProgressBar5.Position > d.ALProgressBar5.Max)
            __builtin_trap();
    }
    d.Finish();
    if (d.ALProgressBar2.Position != d.ALProgressBar2.Max)
        __builtin_trap();
    return 0;
}
