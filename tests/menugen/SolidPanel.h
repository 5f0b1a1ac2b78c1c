#pragma once
// A movie panel for generator tests: it shows a solid picture in its display
// rectangle and records what the generator asks of the player and window.
#include "menugen/MoviePanel.h"
#include "platform/MediaPlayer.h"

#include <QImage>
#include <QList>
#include <QStringList>

namespace pelm::testing {

class SolidPanel : public MoviePanel {
public:
    explicit SolidPanel(QColor video = QColor(255, 0, 0)) : MoviePanel(player_), video_(video) {}
    void open(const QString& file) override { opened << file; }
    void seek(int frame) override { seeks << frame; }
    void step() override { ++steps; }
    void setPanel(const QSize& size, const QRect& display) override {
        MoviePanel::setPanel(size, display);
        display_ = display;
        sizes << size;
    }
    QImage grab() const override {
        QImage image(panelSize(), QImage::Format_RGB32);
        image.fill(face);
        for (int y = display_.top(); y <= display_.bottom() && y < image.height(); ++y) {
            for (int x = display_.left(); x <= display_.right() && x < image.width(); ++x) {
                image.setPixelColor(x, y, video_);
            }
        }
        return image;
    }
    void setCaption(const QString& caption) override {
        MoviePanel::setCaption(caption);
        captions << caption;
    }

    QStringList opened;
    QList<int> seeks;
    int steps = 0;
    QList<QSize> sizes;
    QStringList captions;

private:
    MediaPlayer player_;
    QColor video_;
    QRect display_;
};

} // namespace pelm::testing
