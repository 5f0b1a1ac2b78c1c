#pragma once
// Buttonize Oval's last pass: every inner pixel of a 24-bit picture becomes
// the mean of its four neighbours as they stand in reading order, the row
// above and the left neighbour already smoothed (each byte rounded down).
#include <QImage>

namespace pelm {

// Two rows at a time where the processor has AVX2, else row by row; where it
// has AVX-512 too, the sums the rows start from are made with it.
void SmoothInner(QImage& picture);
// As SmoothInner, leaving AVX-512 out: the way taken on a processor without
// it, callable on its own so that every way can be held to one result.
void SmoothInnerWithoutAvx512(QImage& picture);
// Row by row on every processor: the way SmoothInner takes without AVX2.
void SmoothInnerRowByRow(QImage& picture);

} // namespace pelm
