#pragma once
// An image control that knows which item it shows: the menu generator's text
// items and page, and the cover designer's movable pictures. It shows its
// picture unscaled from the top-left corner; what is drawn on its canvas is
// what a grab of the control returns.
#include <QImage>
#include <QWidget>
#include <functional>

class QMenu;

namespace pelm {

class TMMImage : public QWidget {
    Q_OBJECT
public:
    // `parent` shows and owns the control.
    explicit TMMImage(QWidget* parent = nullptr);

    // Index of the item shown (-1 for a cover side picture).
    int Index = 0;

    // The control's bitmap. Canvas() makes it the control's size when it has
    // none yet (as drawing on an empty image control does), and repaints.
    QImage& Canvas();
    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& picture);
    // Shows the canvas again after drawing on it.
    void changed() { update(); }

    // Handlers, called with the pointer position in control coordinates. A
    // left release inside the control delivers OnClick before OnMouseUp.
    std::function<void(TMMImage*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)>
        OnMouseDown;
    std::function<void(TMMImage*, Qt::MouseButtons, int X, int Y)> OnMouseMove;
    std::function<void(TMMImage*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)> OnMouseUp;
    std::function<void(TMMImage*)> OnClick;
    std::function<void(TMMImage*)> OnDblClick;
    // Drawn over the picture on every paint, never into it (a rubber band).
    std::function<void(QPainter&)> OnPaintOverlay;
    // Shown at the pointer on a right click.
    QMenu* PopupMenu = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QImage picture_;
};

} // namespace pelm
