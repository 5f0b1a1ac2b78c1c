/*
 * Holds one RGB32 picture and paints it from the top-left corner, then lets the overlay handler
 * draw over it. Callers change the picture through Canvas(), which makes a white bitmap when there
 * is none, or through setPicture(), which replaces it. Mouse events become handler calls in
 * control coordinates, and handlers that are not set are skipped.
 */
#include "frame/MMImage.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace pelm {

TMMImage::TMMImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QImage& TMMImage::Canvas() {
    if (picture_.isNull() && width() > 0 && height() > 0) {
        picture_ = QImage(size(), QImage::Format_RGB32);
        picture_.fill(Qt::white);
    }
    // The repaint waits for the event loop, so what the caller draws through the returned
    // reference before then is shown too.
    update();
    return picture_;
}

void TMMImage::setPicture(const QImage& picture) {
    picture_ = picture.format() == QImage::Format_RGB32
                   ? picture
                   : picture.convertToFormat(QImage::Format_RGB32);
    update();
}

void TMMImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) {
        p.drawImage(0, 0, picture_);
    }
    if (OnPaintOverlay) {
        OnPaintOverlay(p);
    }
}

void TMMImage::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (OnMouseDown) {
        OnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
    }
}

void TMMImage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (OnMouseMove) {
        OnMouseMove(this, event->buttons(), pos.x(), pos.y());
    }
}

void TMMImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(pos) && OnClick) {
        OnClick(this);
    }
    if (OnMouseUp) {
        OnMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
    }
}

// Qt sends this in place of the second press, so a double click gives one OnMouseDown but two
// OnMouseUp.
void TMMImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnDblClick) {
        OnDblClick(this);
    }
}

void TMMImage::contextMenuEvent(QContextMenuEvent* event) {
    if (PopupMenu) {
        PopupMenu->popup(event->globalPos());
    }
}

} // namespace pelm
