#pragma once
// Making a picture smaller, smoothly, on the calling thread.
#include "platform/SimdPath.h"

#include <QImage>
#include <QSize>

namespace pelm {

// The picture `image.scaled(size, Qt::IgnoreAspectRatio,
// Qt::SmoothTransformation)` gives, pixel for pixel. A 32-bit picture made
// smaller both ways is worked out here on the calling thread, in one pass over
// each source row: Qt spreads a large picture over its own thread pool, and
// when the caller is one of several threads composing menu frames at once,
// waking those threads costs more than the scaling itself. Anything else is
// left to Qt.
QImage SmoothScaled(const QImage& image, const QSize& size);
// The same by `path` (or the widest below it that the processor runs): AVX2 or
// SSE2 here, plain: Qt's own scaling.
QImage SmoothScaledWith(SimdPath path, const QImage& image, const QSize& size);

} // namespace pelm
