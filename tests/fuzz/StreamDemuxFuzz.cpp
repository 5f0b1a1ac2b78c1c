// Fuzz target of pelm-bbdmux's stream copy, fed through its read callback:
// any bytes give a result or a reason, never a crash or a hang, and a result
// never claims more payload than the input held.
#include "tools/bbdmux/StreamDemux.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace pelm::bbdmux;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the stream id; the rest is the program stream.
    const int id = data[0];
    const uint8_t* input = data + 1;
    const size_t length = size - 1;
    size_t at = 0;
    const ReadFn read = [&](uint8_t* buffer, int wanted) {
        // Small, uneven reads reach the demuxer's buffer edges.
        const size_t n = std::min<size_t>({size_t(wanted), length - at, 1 + at % 4093});
        std::memcpy(buffer, input + at, n);
        at += n;
        return int(n);
    };
    uint64_t written = 0;
    const DemuxResult r = DemuxStream(read, id, [&](const uint8_t*, size_t n) {
        written += n;
        return true;
    });
    if (r.ok != r.error.empty() || r.written != written || written > length)
        __builtin_trap();
    if (r.ok && written == 0)
        __builtin_trap();
    return 0;
}
