#include "frame/Gauges.h"

#include "platform/StrUtils.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace pelm {

namespace {

constexpr QColor kGreen{0, 128, 0};
constexpr QColor kYellow{255, 255, 0};
constexpr QColor kRed{255, 0, 0};
constexpr QColor kMaroon{128, 0, 0};
constexpr QColor kMoneyGreen{192, 220, 192};

// Columns a to b - 1 of the face (rows 1 to height - 2).
void fillColumns(QImage& gauge, int a, int b, const QColor& color) {
    b = std::min(b, gauge.width() - 1); // the right frame stays
    a = std::max(a, 1);                 // and so does the left one
    if (b <= a) {
        return;
    }
    QPainter p(&gauge);
    p.fillRect(QRect(a, 1, b - a, gauge.height() - 2), color);
}

// Rows a to b - 1 of the face (columns 1 to width - 2).
void fillRows(QImage& gauge, int a, int b, const QColor& color) {
    b = std::min(b, gauge.height() - 1);
    a = std::max(a, 1);
    if (b <= a) {
        return;
    }
    QPainter p(&gauge);
    p.fillRect(QRect(1, a, gauge.width() - 2, b - a), color);
}

} // namespace

QColor GaugeFaceColor() {
    // Without a running application (logic tests) the default palette serves.
    const QPalette palette = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette();
    // Kept to 8 bits a channel, as the gauge images store it.
    return QColor(palette.color(QPalette::Inactive, QPalette::Window).darker(115).rgb());
}

QImage GaugeFace(QSize size, const QColor& face) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(face);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

void ProgressShow(QImage& gauge, int SizeMB, const QColor& face) {
    const int W = gauge.width();
    const int X = int(std::max<qint64>(0, Round(double(SizeMB) / 3.0)));
    if (X <= 254) {
        fillColumns(gauge, 1, X, kGreen);
    } else if (X <= 272) {
        fillColumns(gauge, 1, 254, kGreen);
        fillColumns(gauge, 255, X, kYellow);
    } else if (X <= 305) {
        fillColumns(gauge, 1, 254, kGreen);
        fillColumns(gauge, 255, 272, kYellow);
        fillColumns(gauge, 273, X, kRed);
    } else {
        fillColumns(gauge, 1, 254, kGreen);
        fillColumns(gauge, 255, 272, kYellow);
        fillColumns(gauge, 273, 305, kRed);
        fillColumns(gauge, 305, std::min(X, W - 1), kMaroon);
    }
    if (X < W) {
        fillColumns(gauge, X + 1, W - 1, face);
    }
}

void DrawMemoryGauge(QImage& gauge, qint64 totalBytes, qint64 freeBytes,
                     const QColor& infoBackground) {
    const int H = gauge.height();
    totalBytes = std::max<qint64>(totalBytes, 0);
    freeBytes = std::clamp<qint64>(freeBytes, 0, totalBytes);
    // A machine reporting less memory than the bar has pixels must not divide by zero.
    const qint64 scale = std::max<qint64>(1, totalBytes / H);
    const int usedPx = int(std::clamp<qint64>((totalBytes - freeBytes) / scale, 0, H));
    const bool plenty = Round(double(totalBytes) / 100.0 * 10.0) < freeBytes;
    const QColor used = plenty ? kGreen : kRed;
    const QColor free = plenty ? kMoneyGreen : infoBackground;
    fillRows(gauge, H - usedPx + 1, H - 1, used);
    fillRows(gauge, 1, H - usedPx, free);
}

} // namespace pelm
