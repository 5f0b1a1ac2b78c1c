/*
 * Draws text lines into an off-screen image and shows that image in the widget. The setters for
 * look and text, a resize and each timer tick change the state and then call redraw(), which
 * rebuilds the whole image and asks for a paint. setAnimate() puts the scroll position below the
 * box and starts or stops the timer whose ticks move it up.
 */
#include "frame/credits.h"

#include "platform/HandlerGuard.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace pelm {

TScrollingCredits::TScrollingCredits(QWidget* parent)
    : QWidget(parent), font_(QStringLiteral("Tahoma")) {
    font_.setStyleHint(QFont::SansSerif);
    credits_ << QStringLiteral("TScrollingCredits") << QStringLiteral("scrolling text lines")
             << QStringLiteral("in a framed box");
    // The widget is the timer's parent and deletes it; it stays stopped until setAnimate(true).
    timer_ = new QTimer(this);
    timer_->setInterval(interval_);
    connect(timer_, &QTimer::timeout, this, &TScrollingCredits::TimerTick);
    resize(305, 201);
}

TScrollingCredits::~TScrollingCredits() = default;

void TScrollingCredits::setCredits(const QStringList& lines) {
    credits_ = lines;
    redraw();
}

void TScrollingCredits::setCreditsFont(const QFont& font, const QColor& color) {
    font_ = font;
    textColor_ = color;
    redraw();
}

void TScrollingCredits::setBackgroundColor(const QColor& color) {
    background_ = color;
    redraw();
}

void TScrollingCredits::setBorderColor(const QColor& color) {
    border_ = color;
    redraw();
}

void TScrollingCredits::setAnimate(bool on) {
    // With a line height of 13 and a box 201 high the first line starts at 214.
    position_ = LineHeight() + height();
    animate_ = on;
    if (on) {
        timer_->start();
    } else {
        timer_->stop();
    }
    redraw();
}

void TScrollingCredits::setInterval(int ms) {
    interval_ = ms;
    timer_->setInterval(ms);
}

bool TScrollingCredits::timerActive() const {
    return timer_->isActive();
}

int TScrollingCredits::LineHeight() const {
    return QFontMetrics(font_).height(); // every line is as high as the font
}

void TScrollingCredits::TimerTick() {
    const int total = int(credits_.size()) * LineHeight();
    // Three lines of 13 make 39: the position runs down to -40, and the next tick sends it back
    // below the box.
    if (position_ < -total) {
        position_ = LineHeight() + height();
    } else {
        --position_;
    }
    redraw();
}

void TScrollingCredits::frame(QPainter& p) {
    p.setPen(border_);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are
    // reduced to keep it inside the image.
    p.drawRect(bitmap_.rect().adjusted(0, 0, -1, -1));
}

// Every line centred, the first with its top at y, each one line lower.
void TScrollingCredits::drawLines(QPainter& p, int y) {
    p.setFont(font_);
    p.setPen(textColor_);
    const QFontMetrics metrics(font_);
    const int step = LineHeight();
    for (const QString& line : credits_) {
        const int x = bitmap_.width() / 2 - metrics.horizontalAdvance(line) / 2;
        // drawText() takes the baseline, so the ascent is added to the line's top.
        p.drawText(x, y + metrics.ascent(), line);
        y += step;
    }
}

// The framed box with the lines standing from the top margin or, while
// scrolling, from the scroll position.
void TScrollingCredits::redraw() {
    bitmap_ = QImage(size(), QImage::Format_RGB32);
    // An empty widget gives a null image, on which no painter can start.
    if (!bitmap_.isNull()) {
        bitmap_.fill(background_);
        QPainter p(&bitmap_);
        frame(p);
        drawLines(p, animate_ ? position_ : kTopMargin);
        // Lines passing the edges paint over the border, so it is drawn again on top.
        frame(p);
    }
    update();
}

void TScrollingCredits::paintEvent(QPaintEvent*) {
    if (bitmap_.size() != size()) {
        redraw();
    }
    QPainter p(this);
    p.drawImage(0, 0, bitmap_);
}

void TScrollingCredits::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    redraw();
}

void TScrollingCredits::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnClick) {
        Guarded(OnClick);
    }
}

} // namespace pelm
