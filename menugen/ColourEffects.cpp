/*
 * Inverts or greys a picture pixel by pixel, first bringing it to a 32-bit format so that each
 * scan line can be walked as an array of QRgb. Alpha passes through both operations unchanged.
 */
#include "menugen/ColourEffects.h"

namespace pelm {

namespace {

// The picture in a 32-bit form whose pixels can be read and written as QRgb.
QImage Rgb32(const QImage& image) {
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        return image;
    }
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                         : QImage::Format_RGB32);
}

// round(sum / 10) with halves to the even neighbour, for sum >= 0.
int TenthsRounded(int sum) {
    const int q = sum / 10;
    const int r = sum % 10;
    // A sum of 25 gives q = 2 and r = 5 and stays at 2; 35 gives q = 3 and r = 5 and goes up to 4.
    if (r > 5 || (r == 5 && (q % 2) != 0)) {
        return q + 1;
    }
    return q;
}

} // namespace

QImage InvertBitmap(const QImage& source) {
    QImage out = Rgb32(source).copy();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgba(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), qAlpha(c));
        }
    }
    return out;
}

QImage& GrayscaleBitmap(QImage& bitmap) {
    bitmap = Rgb32(bitmap);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb c = line[x];
            // The weights add up to 10, so the sum is at most 2550 and g stays within 0 to 255.
            const int g = TenthsRounded(3 * qRed(c) + 6 * qGreen(c) + qBlue(c));
            line[x] = qRgba(g, g, g, qAlpha(c));
        }
    }
    return bitmap;
}

} // namespace pelm
