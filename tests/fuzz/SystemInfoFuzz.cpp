// Fuzz target of the readers of /proc/meminfo, /proc/cpuinfo and os-release:
// any bytes give figures within range and texts, never a crash.
#include "platform/SystemInfo.h"

#include <cstddef>
#include <cstdint>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const MemoryStatus memory = ParseMemInfo(bytes);
    if (memory.totalBytes < 0 || memory.availableBytes < 0)
        __builtin_trap();
    if (ParseCpuModelName(bytes).size() > bytes.size())
        __builtin_trap();
    const double mhz = ParseCpuMHz(bytes);
    if (!(mhz >= 0 && mhz < 1e6))
        __builtin_trap();
    if (ParseOsReleasePrettyName(bytes).size() > bytes.size())
        __builtin_trap();
    return 0;
}
