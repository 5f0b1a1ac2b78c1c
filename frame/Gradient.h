#pragma once
// A colour gradient painted in vertical bands (behind the splash and the preview).
#include <QColor>
#include <QRect>

class QPainter;

namespace pelm {

// Paints Bands vertical strips into Rect: FromColor at the right edge,
// ToColor towards the left.
void FillGradient(QPainter& Canvas, const QRect& Rect, const QColor& FromColor,
                  const QColor& ToColor, int Bands);

} // namespace pelm
