/*
 * Paints a blend of two colours as solid strips, working from the right edge to the left.
 */
#include "frame/Gradient.h"

#include "platform/StrUtils.h"

#include <QPainter>

namespace pelm {

void FillGradient(QPainter& Canvas, const QRect& Rect, const QColor& FromColor,
                  const QColor& ToColor, int Bands) {
    const int w = Rect.width(), h = Rect.height();
    if (Bands < 1) {
        Canvas.fillRect(Rect, FromColor);
        return;
    }
    const int r0 = FromColor.red(), g0 = FromColor.green(), b0 = FromColor.blue();
    const int dr = ToColor.red() - r0, dg = ToColor.green() - g0, db = ToColor.blue() - b0;
    for (int k = 0; k <= Bands; ++k) {
        // With w = 100 and Bands = 4, k = 1 fills columns 50 to 74 and adds a quarter of the
        // colour difference. Adjoining strips compute their common edge from the same product, so
        // no gap opens between them.
        const int i = Bands - k;
        const int x0 = MulDiv(i - 1, w, Bands);
        const int x1 = MulDiv(i, w, Bands);
        const QColor c(r0 + MulDiv(k, dr, Bands), g0 + MulDiv(k, dg, Bands),
                       b0 + MulDiv(k, db, Bands));
        Canvas.fillRect(QRect(Rect.left() + x0, Rect.top(), x1 - x0, h), c);
    }
}

} // namespace pelm
