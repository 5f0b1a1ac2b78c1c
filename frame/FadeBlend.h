#pragma once
// The arithmetic of the picture fader: weight levels and the blend of two
// 24-bit pictures.
#include <QImage>

namespace pelm {

// Weight (0 to 32) of step `k` of a fade in `blendRate` steps.
int FadeWeight(int k, int blendRate);

// out := (from x (32 - a) + to x a) div 32, byte by byte over the whole
// buffers (padding included); the three pictures have one size and format.
// With a = 0 `out` is left untouched.
void BlendImages(const QImage& from, const QImage& to, QImage& out, int a);

} // namespace pelm
