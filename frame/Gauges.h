#pragma once
// The two gauges of the first tab, drawn on plain images: the disc-fill bar
// under the tabs and the vertical memory bar. Both start as a face in the
// inactive-border colour inside a black one-pixel frame.
#include <QColor>
#include <QImage>
#include <QSize>

namespace pelm {

// The colour of an empty gauge face.
QColor GaugeFaceColor();
// An empty gauge of `size`: `face` inside a black one-pixel frame.
QImage GaugeFace(QSize size, const QColor& face);

// Paints the disc-fill bands for SizeMB on `gauge` (one pixel for 3 MB):
// green up to 763 MB, yellow to 817, red to 916, maroon beyond; the rest of
// the face becomes `face`. The column of the size itself and the columns 254
// and 272 (separators between the bands) keep what they had; the frame is
// never painted over, also for sizes beyond the bar's end or below zero.
void ProgressShow(QImage& gauge, int SizeMB, const QColor& face);

// Paints the memory bar: the used part rises from the bottom, the free part
// fills the rest. Green on money green while more than a tenth is free, else
// red on the info background. A total smaller than the bar's height (or
// none) still draws a bar within the frame.
void DrawMemoryGauge(QImage& gauge, qint64 totalBytes, qint64 freeBytes,
                     const QColor& infoBackground);

} // namespace pelm
