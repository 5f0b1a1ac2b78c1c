// The effects that draw a pattern over the picture: the two Texturize tilings
// and MandelBrot.
#include "menugen/ImageFilters.h"

#include "menugen/ImageFilterPixels.h"
#include "platform/StrUtils.h"

#include <QPainter>
#include <algorithm>

namespace pelm {

using filters::To24;

namespace {

void DrawTiles(QImage& picture, int size, int step) {
    if (size <= 0 || step <= 0) {
        return;
    }
    // Painting straight onto a 24-bit picture makes Qt convert it in place under
    // the painter; draw on a native copy and hand back the picture's own format.
    const QImage::Format format = picture.format();
    QImage canvas = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const QImage tile = canvas.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int y = 0; y < canvas.height(); y += step) {
            for (int x = 0; x < canvas.width(); x += step) {
                painter.drawImage(x, y, tile);
            }
        }
    }
    picture = canvas.convertToFormat(format);
}

int TileSize(const QImage& picture, int amount) {
    return std::min({picture.width() / 2, amount, picture.height() / 2});
}

} // namespace

void TexturizeTile(QImage& picture, int amount) {
    const int s = TileSize(picture, amount);
    DrawTiles(picture, s, s);
}

void TexturizeOverlap(QImage& picture, int amount) {
    const int s = TileSize(picture, amount);
    DrawTiles(picture, s, static_cast<int>(Round(2.0 * s / 3)));
}

int MandelIterations(double re, double im) {
    double zr = 0;
    double zi = 0;
    int n = 0;
    do {
        const double nr = zr * zr - zi * zi + re;
        zi = 2 * zr * zi + im;
        zr = nr;
        ++n;
    } while (zr * zr + zi * zi < 4 && n != 65);
    return n;
}

void MandelBrot(QImage& picture, int factor) {
    To24(picture);
    const int w = picture.width();
    const int h = picture.height();
    for (int y = 0; y < h; ++y) {
        uchar* p = picture.scanLine(y);
        const double im = -1.25 + y * 2.5 / h;
        for (int x = 0; x < w; ++x) {
            const uchar v = MandelIterations(-2.0 + x * 3.25 / w, im) > factor ? 255 : 0;
            p[3 * x] = p[3 * x + 1] = p[3 * x + 2] = v;
        }
    }
}

} // namespace pelm
