#pragma once
// Buttonize Oval's last pass: every inner pixel of a 24-bit picture becomes
// the mean of its four neighbours as they stand in reading order, the row
// above and the left neighbour already smoothed (each byte rounded down).
#include "platform/SimdPath.h"

#include <QImage>

namespace pelm {

// Two rows at a time where the processor has AVX2, else row by row.
void SmoothInner(QImage& picture);
// The same by `path` (or the widest below it that the processor runs): AVX2
// two rows at a time, SSE2 row by row eight bytes of a row at a time, plain
// row by row byte by byte. All give the same bytes.
void SmoothInnerWith(SimdPath path, QImage& picture);

} // namespace pelm
