#pragma once
// The instruction sets the picture loops are written for, and which of them
// this processor runs. Each fast loop takes the widest path the processor
// has; a test forces every path it runs and holds each to the plain loop, so
// that a path is not left untried on a machine that would never choose it.
#include <vector>

namespace pelm {

// Ordered from the narrowest: a wider path may use every narrower one's
// loops for the bytes its own groups leave over.
enum class SimdPath { Plain, Sse2, Avx2 };

// Whether this build on this processor runs `path`.
bool SimdPathRuns(SimdPath path);
// The widest path this processor runs.
SimdPath WidestSimdPath();
// `path`, or the widest path below it that this processor runs.
SimdPath RunnableSimdPath(SimdPath path);
// Every path this processor runs, the plain one first.
std::vector<SimdPath> SimdPathsThatRun();
const char* SimdPathName(SimdPath path);

} // namespace pelm
