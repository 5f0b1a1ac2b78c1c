/*
 * Shows a media player's current picture in a child widget. The player calls playerChanged
 * whenever its picture or rectangle changes; the widget keeps that image and paints it later.
 */
#include "platform/MediaDisplayWidget.h"

#include <QPainter>

namespace pelm {

MediaDisplayWidget::MediaDisplayWidget(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("mediaDisplay"));
    // paintEvent covers the whole widget, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

MediaDisplayWidget::~MediaDisplayWidget() {
    // The player may be gone or have moved to another display by now.
    if (player_ && player_->display() == this)
        player_->setDisplay(nullptr);
}

MediaDisplayWidget* MediaDisplayWidget::attach(MediaPlayer& player, QWidget* window) {
    if (!window) {
        player.setDisplay(nullptr);
        return nullptr;
    }
    // The class has no meta-object of its own, so findChild would take any
    // child widget (a panel's caption label) for the display.
    MediaDisplayWidget* view = nullptr;
    for (QObject* child : window->children()) {
        if ((view = dynamic_cast<MediaDisplayWidget*>(child))) {
            break;
        }
    }
    if (!view)
        view = new MediaDisplayWidget(window);
    // Set before setDisplay, which may call playerChanged at once.
    view->player_ = &player;
    player.setDisplay(view);
    return view;
}

void MediaDisplayWidget::playerChanged(const MediaPlayer& player) {
    image_ = player.displayImage();
    // A closed player has no picture.
    if (image_.isNull()) {
        hide();
        return;
    }
    setGeometry(player.displayRect());
    show();
    update();
}

void MediaDisplayWidget::playerDetached() {
    player_ = nullptr;
    image_ = QImage();
    hide();
}

void MediaDisplayWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

} // namespace pelm
