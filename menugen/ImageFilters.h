#pragma once
// The picture effects offered for chapter pictures. Each one changes the picture
// it is given (Solorize and Posterize write a second picture) and keeps nothing
// between calls but Buttonize Oval's last rings, which depend only on the
// picture's size, the depth and the style. Pixel work runs on 24-bit pictures (blue, green, red
// bytes), so an effect converts its picture first; the two Texturize effects only draw and keep the
// picture's format.
//
// The effects with SIMD loops take the widest path the processor runs; each
// has a twin ending in "With" that takes the path to use instead (or the
// widest below it that the processor runs), so that tests hold every path to
// the plain loops. Every path gives the same bytes.
//
// The effects are defined by family, each with its fast loops:
// ImageFiltersColour.cpp, ImageFiltersConvolve.cpp, ImageFiltersDistort.cpp,
// ImageFiltersEdges.cpp and ImageFiltersPatterns.cpp.
#include "platform/SimdPath.h"

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;

namespace pelm {

// The format every pixel-changing effect leaves its picture in.
inline constexpr QImage::Format kFilterFormat = QImage::Format_BGR888;

// Extract Color and Exclude Color mark their result as drawn with black as the
// transparent colour; this tells whether a picture carries that mark.
bool HasTransparentBlack(const QImage& picture);

void OvalMask(QImage& picture, const QColor& colour);
// `depth` keeps its low 8 bits, as the dialog's depth is a byte.
void Buttonize(QImage& picture, int depth, int weight);
// `style` is "rimmed", "round" or "doubleround"; any other word only smooths.
void ButtonizeOval(QImage& picture, int depth, int weight, const QString& style);
void ButtonizeOvalWith(SimdPath path, QImage& picture, int depth, int weight, const QString& style);
// Draws half of Buttonize Oval's ring `i` on a `w` x `h` mask: the outline of the
// ellipse inscribed in (i, i)-(w-i, h-i), the halves meeting on the radials
// towards the corners (0, h) and (w, 0).
void DrawOvalRingHalf(QPainter& painter, int w, int h, int i, const QColor& colour,
                      bool lowerRight);
void Seamless(QImage& picture, int depth);
// `kernel` 0..8 (above 8: nothing), `edge` 0 wrap, 1 repeat, 2 frame untouched.
void ConvolveFilter(int kernel, int edge, QImage& picture);
// Reads `source`, writes `destination` (made `source`'s size when it differs).
void Solorize(const QImage& source, QImage& destination, int threshold);
// An amount below 1 counts as 1; values past 255 are stored as 255.
void Posterize(const QImage& source, QImage& destination, int amount);
void SolorizeWith(SimdPath path, const QImage& source, QImage& destination, int threshold);
void PosterizeWith(SimdPath path, const QImage& source, QImage& destination, int amount);
void HeightMap(QImage& picture, int amount);
void ExtractColor(QImage& picture, const QColor& colour);
void ExcludeColor(QImage& picture, const QColor& colour);
void ExtractColorWith(SimdPath path, QImage& picture, const QColor& colour);
void ExcludeColorWith(SimdPath path, QImage& picture, const QColor& colour);
// A tile size (or overlap step) of 0 leaves the picture as it is.
void TexturizeTile(QImage& picture, int amount);
void TexturizeOverlap(QImage& picture, int amount);
// Draws its offsets through the program's clock, a fresh sequence per call.
void RippleRandom(QImage& picture, int amount);
void RippleTooth(QImage& picture, int amount);
void RippleTriangle(QImage& picture, int amount);
void Triangles(QImage& picture, int amount);
void Emboss(QImage& picture);
void MandelBrot(QImage& picture, int factor);
// Factor -1 leaves the picture; factor F runs F + 1 passes.
void GaussianBlur(QImage& picture, int factor);

// The escape count (1..65) of the point c = re + i im.
int MandelIterations(double re, double im);
// One in-place blur pass with the given radius.
void GaussianBlurPass(QImage& picture, int radius);

} // namespace pelm
