/*
 * Keeps the painter's size and font equal to the widget's own, and turns each paint of the image
 * into a request for a screen update.
 */
#include "frame/ALProgressBarWidget.h"

#include <QEvent>
#include <QPainter>

namespace pelm {

TALProgressBar::TALProgressBar(QWidget* parent) : QWidget(parent) {
    // The image covers the whole widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(200, 20);
    painter_.SetFont(font(), painter_.FontColor());
    painter_.OnPainted = [this] { update(); };
}

void TALProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, painter_.Image());
}

void TALProgressBar::resizeEvent(QResizeEvent*) {
    painter_.SetSize(width(), height());
}

void TALProgressBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        painter_.SetFont(font(), painter_.FontColor());
    QWidget::changeEvent(event);
}

} // namespace pelm
