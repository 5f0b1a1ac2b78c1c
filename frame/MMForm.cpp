#include "frame/MMForm.h"
#include "frame/AppState.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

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

namespace {

// Hands the painting of each tab to the page control's owner.
class OwnerDrawTabBar : public QTabBar {
public:
    explicit OwnerDrawTabBar(TPageControl* owner) : owner_(owner) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!owner_->OnDrawTab) {
            QTabBar::paintEvent(event);
            return;
        }
        // The style draws each tab's outline; the owner fills the inside.
        QStylePainter p(this);
        for (int i = 0; i < count(); ++i) {
            const QRect r = tabRect(i);
            if (!isTabVisible(i) || r.isEmpty())
                continue;
            QStyleOptionTab option;
            initStyleOption(&option, i);
            p.drawControl(QStyle::CE_TabBarTabShape, option);
            p.save();
            owner_->OnDrawTab(p, i, r.adjusted(2, 2, -2, -1), i == currentIndex());
            p.restore();
        }
    }

private:
    TPageControl* owner_;
};

} // namespace

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new OwnerDrawTabBar(this));
}

} // namespace pelm
