/*
 * Draws the program's built-in pictures in memory from fixed sizes, colours and texts instead of
 * loading image files. SkinPicture() maps an id to one of the helpers for gradients, waves, text
 * and discs, or paints two transparent splash pictures itself, and it draws a new image on each
 * call. Skins() hands out a constant table that refers to the tiles by id, so a tile costs nothing
 * until it is asked for.
 */
#include "frame/Skins.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace pelm {

namespace {

QImage gradientTile(int w, int h, QColor a, QColor b) {
    QImage img(w, h, QImage::Format_RGB888);
    QPainter p(&img);
    // The gradient runs along the diagonal: a in the top left and bottom right corners, b halfway.
    // In a 128 x 128 tile, pixel (64, 64) lies at 0.5 and gets b.
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, a);
    g.setColorAt(0.5, b);
    g.setColorAt(1, a);
    p.fillRect(img.rect(), g);
    return img;
}

QImage waves(int w, int h, QColor a, QColor b) {
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // t runs from 0 (colour a) to 1 (colour b). There are two full waves across the width,
            // shifted sideways by up to 8 pixels in one full period over the height, so opposite
            // edges meet when the picture is tiled. For BMP2 at (0, 0), t is 0.5 and the colour is
            // (25, 55, 115).
            double t = 0.5 + 0.5 * std::sin((x + 8 * std::sin(y * 6.2832 / h)) * 6.2832 / w * 2);
            img.setPixelColor(x, y,
                              QColor(int(a.red() + (b.red() - a.red()) * t),
                                     int(a.green() + (b.green() - a.green()) * t),
                                     int(a.blue() + (b.blue() - a.blue()) * t)));
        }
    return img;
}

QImage toIndexed(const QImage& img) {
    // Reduces the picture to a palette of at most 256 colours, the depth wanted for BMP2 and BMP3.
    return img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

QImage textPicture(int w, int h, QColor back, QColor fore, const QString& text, int px) {
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(back);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size is in pixels, not points, so the text fills its picture equally at any screen
    // resolution.
    f.setPixelSize(px);
    f.setBold(true);
    p.setFont(f);
    p.setPen(fore);
    p.drawText(img.rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    return img;
}

QImage disc(int w, int h, QColor back, QColor ring) {
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(back);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The radius is half the shorter side, and beyond it the last colour continues. At 164 x 265
    // the rings are circles of up to 82 pixels inside a taller ellipse.
    QRadialGradient g(w / 2.0, h / 2.0, std::min(w, h) / 2.0);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.2, back);
    g.setColorAt(0.25, ring);
    g.setColorAt(1, ring.darker(160));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, w - 4, h - 4));
    // The hole is painted last, over the bright centre. It follows the picture's proportions:
    // about 13.7 by 22.1 pixels in radius at 164 x 265.
    p.setBrush(back);
    p.drawEllipse(QPointF(w / 2.0, h / 2.0), w / 12.0, h / 12.0);
    return img;
}

} // namespace

QImage SkinPicture(SkinPictureId id) {
    switch (id) {
    case SkinPictureId::BMP1:
        return gradientTile(128, 128, QColor(96, 96, 104), QColor(168, 168, 176));
    case SkinPictureId::BMP2:
        return toIndexed(waves(86, 80, QColor(10, 20, 60), QColor(40, 90, 170)));
    case SkinPictureId::BMP3:
        return toIndexed(waves(100, 101, QColor(40, 10, 50), QColor(120, 40, 110)));
    case SkinPictureId::BMP4:
        return gradientTile(39, 37, QColor(170, 200, 230), QColor(240, 250, 255));
    case SkinPictureId::Fade1From:
        return textPicture(219, 73, QColor(0, 0, 128), QColor(180, 180, 255),
                           QStringLiteral("PELM"), 40);
    case SkinPictureId::Fade1To:
        return textPicture(219, 73, QColor(0, 0, 0), QColor(255, 200, 0),
                           QStringLiteral("(S)VCD Authoring"), 22);
    case SkinPictureId::Fade2From:
        return disc(164, 265, QColor(0, 0, 64), QColor(60, 60, 160));
    case SkinPictureId::Fade2To:
        return disc(164, 265, QColor(0, 0, 64), QColor(200, 160, 40));
    case SkinPictureId::SplashLogo:
        return disc(121, 121, QColor(0, 0, 128), QColor(40, 140, 255));
    case SkinPictureId::SplashFrom:
        return textPicture(121, 121, QColor(0, 0, 128), QColor(255, 255, 255),
                           QStringLiteral("VCD"), 36);
    case SkinPictureId::SplashImage2: {
        QImage img(249, 57, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(48);
        f.setBold(true);
        p.setFont(f);
        QPainterPath path;
        // The letters become a path so that they can be both filled and outlined; 50 is the
        // baseline, not the top. The outline is stroked second, or the fill would cover its inner
        // half.
        path.addText(4, 50, f, QStringLiteral("PELM"));
        p.fillPath(path, QColor(255, 210, 0));
        p.strokePath(path, QPen(QColor(128, 0, 0), 2));
        return img;
    }
    case SkinPictureId::SplashImage1:
        return disc(41, 36, QColor(0, 0, 17), QColor(200, 200, 255));
    case SkinPictureId::SplashImage3: {
        QImage img(241, 25, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        QLinearGradient g(0, 0, 241, 0);
        // Both ends have alpha 0, so the four-pixel bar fades out to the left and right over
        // whatever lies behind it.
        g.setColorAt(0, QColor(0, 0, 255, 0));
        g.setColorAt(0.5, QColor(120, 160, 255, 200));
        g.setColorAt(1, QColor(0, 0, 255, 0));
        p.fillRect(QRect(0, 10, 241, 4), g);
        return img;
    }
    }
    // Each id has its own case, so this null image is for a value outside the enum.
    return QImage();
}

const SkinDef* Skins(int& count) {
    // Being static, the table outlives the call: callers keep the pointer without owning it, and
    // count (5 here) is their bound.
    static const SkinDef table[] = {
        {"StandartSkin1", "Standard Skin", false, SkinPictureId::BMP1, QColor()},
        {"Sample1", "Sample Skin 1", true, SkinPictureId::BMP1, QColor(128, 128, 128)},
        {"WavesSkin1", "Sample Skin 2", true, SkinPictureId::BMP2, QColor(0, 0, 0)},
        {"VelvetSkin1", "Sample Skin 3", true, SkinPictureId::BMP3, QColor(0, 128, 0)},
        {"CrystalSkin1", "Sample Skin 4", true, SkinPictureId::BMP4, QColor(255, 255, 0)},
    };
    count = int(std::size(table));
    return table;
}

} // namespace pelm
