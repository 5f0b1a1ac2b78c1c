/*
 * Tells which loop widths can run here, from what the build enables and, for AVX2, what the
 * processor reports. SimdPathRuns makes that decision for the functions that choose or list paths,
 * and Plain is the floor they can rely on.
 */
#include "platform/SimdPath.h"

namespace pelm {

bool SimdPathRuns(SimdPath path) {
    switch (path) {
    case SimdPath::Plain:
        return true;
    case SimdPath::Sse2:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case SimdPath::Avx2:
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
    {
        static const bool avx2 = __builtin_cpu_supports("avx2");
        return avx2;
    }
#else
        return false;
#endif
    }
    return false;
}

SimdPath WidestSimdPath() {
    return RunnableSimdPath(SimdPath::Avx2);
}

SimdPath RunnableSimdPath(SimdPath path) {
    while (path != SimdPath::Plain && !SimdPathRuns(path)) {
        // Relies on the enum's order: without AVX2 the value 2 becomes 1, Sse2, and then 0, Plain,
        // if that does not run either.
        path = SimdPath(int(path) - 1);
    }
    return path;
}

std::vector<SimdPath> SimdPathsThatRun() {
    std::vector<SimdPath> paths;
    for (const SimdPath path : {SimdPath::Plain, SimdPath::Sse2, SimdPath::Avx2}) {
        if (SimdPathRuns(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

const char* SimdPathName(SimdPath path) {
    switch (path) {
    case SimdPath::Plain:
        return "plain";
    case SimdPath::Sse2:
        return "SSE2";
    case SimdPath::Avx2:
        return "AVX2";
    }
    return "?";
}

} // namespace pelm
