#include "frame/MMForm.h"
#include "frame/AppState.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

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

bool FrameKnown(const QWidget* window) {
    return window->frameGeometry() != window->geometry();
}

QMargins ReservedFrame(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    if (outer != inner) {
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    if (!window->isWindow() || flags.testFlag(Qt::FramelessWindowHint) || type == Qt::Popup ||
        type == Qt::ToolTip || type == Qt::SplashScreen) {
        return {};
    }
    // A title bar is about two lines of the window's text high; borders are thin.
    const int title = 2 * window->fontMetrics().height();
    return {kReservedBorder, std::max(title, kReservedTitleBar), kReservedBorder, kReservedBorder};
}

void KeepInWorkArea(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // The frame the window manager adds is known once it has framed the
    // window, often only some time after the window was shown: until then
    // the room of a frame is kept free, so that the window never opens with
    // its lower edge (the status bar) below the work area.
    const QMargins frame = ReservedFrame(window);
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize room = (area.size() - frameSize).expandedTo(window->minimumSize());
    if (window->width() > room.width() || window->height() > room.height()) {
        window->resize(window->size().boundedTo(room));
    }
    QRect outer = window->geometry().marginsAdded(frame);
    if (!area.contains(outer)) {
        outer.moveLeft(std::clamp(outer.left(), area.left(),
                                  std::max(area.left(), area.right() + 1 - outer.width())));
        outer.moveTop(std::clamp(outer.top(), area.top(),
                                 std::max(area.top(), area.bottom() + 1 - outer.height())));
        if (FrameKnown(window)) {
            window->move(outer.topLeft());
        } else {
            // The window manager puts its frame around the window where it is.
            window->setGeometry(
                QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
        }
    }
}

QScrollArea* ScrollPageContents(QWidget* page) {
    const QList<QWidget*> children = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    auto* contents = new QWidget;
    contents->setObjectName(page->objectName() + QStringLiteral("Contents"));
    if (QLayout* layout = page->layout()) {
        // takes the layout over, with the widgets it places
        contents->setLayout(layout);
    }
    for (QWidget* w : children) {
        // A window the page owns (its right-click menus) stays a window:
        // moved into the contents it would become a plain child drawn there.
        if (w->parentWidget() == page && !w->isWindow()) {
            const QPoint at = w->pos();
            w->setParent(contents);
            w->move(at);
        }
    }
    auto* area = new QScrollArea(page);
    area->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(contents);
    // the page paints the background (the skin) under everything
    area->viewport()->setAutoFillBackground(false);
    contents->setAutoFillBackground(false);
    auto* fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(area);
    // sizes asked for before hold the page's old contents
    page->updateGeometry();
    return area;
}

TMMForm::TMMForm(QWidget* parent) : QDialog(parent), Color(ButtonFaceColor()) {}

void TMMForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    KeepInWorkArea(this);
    // The window manager's frame, once it comes, may differ from the room
    // kept for it: the window is placed again with it.
    placeWithFrame_ = !FrameKnown(this);
    QTimer::singleShot(0, this, [this] { placeOnceFramed(); });
}

void TMMForm::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    placeOnceFramed();
}

void TMMForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeOnceFramed();
}

void TMMForm::placeOnceFramed() {
    if (placeWithFrame_ && isVisible() && FrameKnown(this)) {
        placeWithFrame_ = false;
        KeepInWorkArea(this);
    }
}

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
