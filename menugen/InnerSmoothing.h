#pragma once
// Buttonize Oval's last pass: every inner pixel of a 24-bit picture becomes
// the mean of its four neighbours as they stand in reading order, the row
// above and the left neighbour already smoothed (each byte rounded down).
#include <QImage>

namespace pelm {

// Two rows at a time where the processor has AVX2, else row by row.
void SmoothInner(QImage& picture);
// Row by row on every processor: the way SmoothInner takes without AVX2,
// callable on its own so that both ways can be held to one result.
void SmoothInnerRowByRow(QImage& picture);

} // namespace pelm
