#include "frame/MMForm.h"
#include "frame/AppState.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace pelm {

QColor ButtonFaceColor() {
    return QApplication::palette().color(QPalette::Button);
}

void PaintSkinBackground(QWidget* w, const QColor& color, const QRect& rect) {
    QPainter p(w);
    if (color != ButtonFaceColor() && !App.SkinBitmap.isNull()) {
        // tile from the window origin, so neighbouring controls line up
        QPoint origin = w->mapTo(w->window(), QPoint(0, 0));
        QBrush brush(QPixmap::fromImage(App.SkinBitmap));
        brush.setTransform(QTransform::fromTranslate(-origin.x(), -origin.y()));
        p.fillRect(rect, brush);
    } else {
        p.fillRect(rect, color);
    }
}

TMMForm::TMMForm(QWidget* parent) : QDialog(parent), Color(ButtonFaceColor()) {}

void TMMForm::SetColor(const QColor& value) {
    if (value == Color)
        return;
    Color = value;
    update();
}

void TMMForm::paintEvent(QPaintEvent* event) {
    PaintSkinBackground(this, Color, rect());
    QDialog::paintEvent(event);
}

TTabsheet::TTabsheet(QWidget* parent) : QWidget(parent), Color(ButtonFaceColor()) {}

void TTabsheet::SetColor(const QColor& value) {
    if (value == Color)
        return;
    Color = value;
    update();
}

void TTabsheet::paintEvent(QPaintEvent*) {
    PaintSkinBackground(this, Color, rect());
}

TGroupBox::TGroupBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), Color(ButtonFaceColor()) {}

void TGroupBox::SetColor(const QColor& value) {
    if (value == Color)
        return;
    Color = value;
    update();
}

void TGroupBox::paintEvent(QPaintEvent* event) {
    PaintSkinBackground(this, Color, rect());
    QGroupBox::paintEvent(event);
}

} // namespace pelm
