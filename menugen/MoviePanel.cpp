#include "menugen/MoviePanel.h"
#include "platform/HandlerGuard.h"
#include "platform/MediaPlayer.h"

#include <QPainter>

namespace pelm {

void MoviePanel::open(const QString& file) {
    if (!player_.open(file)) {
        throw EInOutError(player_.errorMessage());
    }
    player_.setStepSize(1);
}

void MoviePanel::seek(int frame) {
    if (!player_.seek(frame)) {
        throw EInOutError(player_.errorMessage());
    }
}

void MoviePanel::step() {
    // At the movie's end the player stays on its last frame, as the window
    // would; only a read failure is an error.
    if (!player_.step()) {
        throw EInOutError(player_.errorMessage());
    }
}

void MoviePanel::setPanel(const QSize& size, const QRect& display) {
    size_ = size;
    player_.setDisplayRect(display);
}

QImage MoviePanel::grab() const {
    QImage image(size_.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(face);
    QPainter p(&image);
    // A raised panel: light top and left edge, dark bottom and right edge.
    p.setPen(face.lighter(120));
    p.drawLine(0, 0, image.width() - 1, 0);
    p.drawLine(0, 0, 0, image.height() - 1);
    p.setPen(face.darker(160));
    p.drawLine(0, image.height() - 1, image.width() - 1, image.height() - 1);
    p.drawLine(image.width() - 1, 0, image.width() - 1, image.height() - 1);
    if (player_.isOpen()) {
        const QImage picture = player_.displayImage();
        if (!picture.isNull()) {
            p.drawImage(player_.displayRect().topLeft(), picture);
        }
    }
    return image;
}

} // namespace pelm
