// Fuzz target of the routing-table reader: any bytes give flags of the three
// known kinds only, and no flag without a default route.
#include "services/Connection.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace pelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray route(reinterpret_cast<const char*>(data), qsizetype(size));
    const int flags = ConnectionFlagsFromRoutes(route, size % 2 == 1);
    if (flags & ~7 || flags == ConnectionProxy)
        std::abort();
    ConnectionText(flags);
    return 0;
}
