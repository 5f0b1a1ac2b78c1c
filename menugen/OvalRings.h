#pragma once
// Buttonize Oval's rings without a painter. A ring is the one-pixel outline of
// an ellipse, drawn as two half arcs; the effect only needs to know which
// pixels each half covers, and finding them itself is several times faster
// than painting the halves on a mask and reading it back. The pixels are
// those QPainter::drawArc sets on a QImage with an aliased pen one pixel wide
// (square caps), so the effect looks as it did when it painted its rings.
#include <QPoint>
#include <QRect>
#include <vector>

namespace pelm {

// Half of ring `i` on a `w` x `h` picture: the outline of the ellipse
// inscribed in (i, i)-(w-i, h-i), the halves meeting on the radials towards
// the corners (0, h) and (w, 0). It is drawn as drawArc(rect, startAngle,
// 180 * 16); `drawn` is false when the ring does not fit the picture.
struct OvalRingArc {
    bool drawn = false;
    QRect rect;
    int startAngle = 0; // sixteenths of a degree, as drawArc takes it
};

OvalRingArc OvalRingHalf(int w, int h, int i, bool lowerRight);

// Appends the pixels inside a `w` x `h` picture that drawArc(arc.rect,
// arc.startAngle, 180 * 16) sets with that pen; a pixel may come twice.
void AppendOvalRingPixels(const OvalRingArc& arc, int w, int h, std::vector<QPoint>& pixels);

} // namespace pelm
