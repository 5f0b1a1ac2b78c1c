/*
 * Builds mouse events and hands them straight to one widget, so their effects are there when the
 * call returns. The named gestures all go through sendMouse, which works out the global position
 * from the widget's own coordinates.
 */
#pragma once
// Mouse input delivered to a widget as the window system would deliver it.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace pelm::testing {

inline void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                      const QPoint& pos) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void press(QWidget* w, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(w, QEvent::MouseButtonPress, button, button, pos);
}

inline void move(QWidget* w, const QPoint& pos, Qt::MouseButtons held = Qt::LeftButton) {
    // A move changes no button; with the default `held` it is a drag, with Qt::NoButton plain
    // hovering.
    sendMouse(w, QEvent::MouseMove, Qt::NoButton, held, pos);
}

inline void release(QWidget* w, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, pos);
}

inline void click(QWidget* w, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton) {
    press(w, pos, button);
    release(w, pos, button);
}

inline void doubleClick(QWidget* w, const QPoint& pos) {
    // The double-click event takes the place of the second press.
    click(w, pos);
    sendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, pos);
    release(w, pos);
}

} // namespace pelm::testing
