#pragma once
// The media player's picture inside a display window: a child widget of that
// window placed at the player's display rectangle. It paints the player's
// displayImage() unscaled, so grabbing the window gives exactly that picture.
#include "platform/MediaPlayer.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace pelm {

class MediaDisplayWidget : public QWidget, public MediaDisplay {
public:
    explicit MediaDisplayWidget(QWidget* window);
    ~MediaDisplayWidget() override;

    void playerChanged(const MediaPlayer& player) override;
    void playerDetached() override;

    // Makes `window` the display window of `player` (nullptr: no display).
    // The child widget is made on first use and kept with the window.
    static MediaDisplayWidget* attach(MediaPlayer& player, QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<MediaPlayer> player_;
    QImage image_;
};

} // namespace pelm
