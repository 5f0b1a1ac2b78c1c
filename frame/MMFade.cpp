/*
 * Fades a widget from one picture or colour to another, and back again if asked. prepare() renders
 * both sides into images of one size, display_ (the one painted) and target_; the fade loops then
 * turn display_ into target_, repainting as they go. A fade runs entirely within the call that
 * starts it. A reverse run swaps the sides and marks this in reversed_; the prepare() at its end
 * swaps them back.
 */
#include "frame/MMFade.h"
#include "frame/FadeBlend.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <utility>

namespace pelm {

TMMFade::TMMFade(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // no erase before painting: no flicker
    resize(75, 75);
    prepare();
}

void TMMFade::setPicFrom(const QImage& pic) {
    picFrom_ = pic;
    // During a reverse run prepare() would swap the sides back too early; the rebuild is left to
    // the prepare() that closes the run.
    if (!reversed_)
        prepare();
}

void TMMFade::setPicTo(const QImage& pic) {
    picTo_ = pic;
    if (!reversed_)
        prepare();
}

void TMMFade::setColorFrom(const QColor& c) {
    if (c == colorFrom_)
        return;
    colorFrom_ = c;
    prepare();
}

void TMMFade::setColorTo(const QColor& c) {
    if (c == colorTo_)
        return;
    colorTo_ = c;
    prepare();
}

void TMMFade::setBlendRate(int v) {
    blendRate_ = std::clamp(v, 1, 255);
}

void TMMFade::setDisolvRate(int v) {
    disolvRate_ = std::clamp(v, 1, std::max(1, width() * height()));
}

void TMMFade::setStretchToFit(bool v) {
    if (v == stretch_)
        return;
    stretch_ = v;
    prepare();
}

// The picture fills the whole image without keeping its proportions; `fill` shows through
// transparent parts, or alone when there is no picture.
void TMMFade::drawStretched(QImage& bmp, const QImage& pic, const QColor& fill) {
    bmp.fill(fill);
    if (pic.isNull())
        return;
    QPainter p(&bmp);
    p.drawImage(bmp.rect(), pic);
}

void TMMFade::swapSides() {
    std::swap(colorFrom_, colorTo_);
    std::swap(picFrom_, picTo_);
}

void TMMFade::prepare() {
    // Undo a reverse run before anything is drawn, so that the images below come from the sides in
    // their forward order.
    if (reversed_) {
        swapSides();
        reversed_ = false;
        stretch_ = savedStretch_;
    }
    const auto fmt = QImage::Format_RGB888;
    // An image without pixels cannot be painted on, so an empty widget gets one pixel.
    QSize own = size().isEmpty() ? QSize(1, 1) : size();
    if (stretch_) {
        display_ = QImage(own, fmt);
        drawStretched(display_, picFrom_, colorFrom_);
        target_ = QImage(own, fmt);
        drawStretched(target_, picTo_, colorTo_);
    } else {
        auto drawAt = [](QImage& bmp, const QImage& pic) {
            QPainter p(&bmp);
            p.drawImage(0, 0, pic);
        };
        if (!picTo_.isNull() && picFrom_.isNull()) {
            own = picTo_.size();
            target_ = QImage(own, fmt);
            target_.fill(colorTo_);
            drawAt(target_, picTo_);
            display_ = QImage(own, fmt);
            display_.fill(colorFrom_);
        } else if (!picFrom_.isNull() && picTo_.isNull()) {
            own = picFrom_.size();
            display_ = QImage(own, fmt);
            display_.fill(colorFrom_);
            drawAt(display_, picFrom_);
            target_ = QImage(own, fmt);
            target_.fill(colorTo_);
        } else if (picFrom_.isNull()) {
            display_ = QImage(own, fmt);
            display_.fill(colorFrom_);
            target_ = QImage(own, fmt);
            target_.fill(colorTo_);
        } else {
            // With two pictures the first sets the size and the second is stretched to it, because
            // BlendImages does nothing when sizes differ.
            own = picFrom_.size();
            display_ = QImage(own, fmt);
            display_.fill(colorFrom_);
            drawAt(display_, picFrom_);
            target_ = QImage(own, fmt);
            drawStretched(target_, picTo_, colorTo_);
        }
        if (own != size()) {
            QSignalBlocker b(this);
            resize(own); // the resize event prepares once more with the new size
        }
    }
    scratch_ = QImage(display_.size(), display_.format());
    update();
    if (OnReset)
        OnReset();
}

void TMMFade::step() {
    // repaint() draws at once; update() would wait for the event loop, which the running fade
    // holds up.
    repaint();
    if (ProcessMsgs)
        QApplication::processEvents();
}

void TMMFade::blendLoop() {
    // Each step blends from this untouched copy. Reading display_ instead would apply every weight
    // on top of the previous ones.
    scratch_ = display_.copy();
    weights_.clear();
    for (int k = 0; k <= blendRate_; ++k) {
        // A rate of 4 gives the weights 0, 8, 16, 24 and 32; the last one yields exactly the
        // target. Above 32 steps, neighbouring steps can share a weight.
        const int a = FadeWeight(k, blendRate_);
        weights_.append(a);
        BlendImages(scratch_, target_, display_, a);
        step();
    }
}

void TMMFade::FadeForward() {
    prepare();
    if (blendRate_ < 1)
        throw EMMFade(QStringLiteral("BlendRate must be between 0 and 256"));
    if (OnBegin)
        OnBegin();
    blendLoop();
    if (AutoReverse) {
        // SwapDelay counts in seconds, and a negative one means no wait.
        clocks().sleepMs(std::max(0, SwapDelay) * 1000);
        if (SwapOnReverse)
            dissolveBack();
        else
            FadeBack();
    }
    if (OnEnd)
        OnEnd();
}

void TMMFade::FadeBack() {
    savedStretch_ = stretch_;
    // Stretching fits both images to the widget's present size, so the way back does not resize
    // it.
    stretch_ = true;
    swapSides();
    prepare();
    // Set only after prepare(), which would otherwise swap the sides back before the first step.
    reversed_ = true;
    blendLoop();
    prepare();
}

void TMMFade::dissolveBack() {
    savedStretch_ = stretch_;
    stretch_ = true;
    swapSides();
    prepare();
    reversed_ = true;
    const int w = display_.width(), h = display_.height();
    const int n = w * h;
    std::vector<std::pair<int, int>> order;
    order.reserve(size_t(n));
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            order.emplace_back(r, c);
    // Shuffles the pixel positions; swapping keeps each position in the list exactly once, so
    // every pixel is copied in the end.
    for (int i = 0; i < n; ++i)
        std::swap(order[size_t(i)], order[size_t(clocks().random(n))]);
    // A control shrunk after the rate was set may have fewer pixels than
    // steps: take at least one pixel per pass.
    const int stepPixels = std::max(1, n / std::max(1, disolvRate_));
    auto copyPixel = [&](int i) {
        auto [r, c] = order[size_t(i)];
        std::memcpy(display_.scanLine(r) + c * 3, target_.constScanLine(r) + c * 3, 3);
    };
    int i = 0;
    for (int pass = 0; pass < n / stepPixels; ++pass) {
        for (int j = 0; j < stepPixels; ++j)
            copyPixel(i++);
        step();
    }
    // The division leaves a rest: 75 x 75 pixels at rate 100 make 100 passes of 56, and the last
    // 25 pixels are copied here.
    while (i < n)
        copyPixel(i++);
    repaint();
    prepare();
}

void TMMFade::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Drawn as 32-bit pixels the window takes as they are: a 24-bit picture
    // would be converted row by row on Qt's painting threads at every step of
    // a fade, and waking them costs more than the conversion.
    p.drawImage(0, 0, display_.convertToFormat(QImage::Format_RGB32));
}

void TMMFade::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // When prepare() has resized the widget to its picture, display_ already has that size and no
    // second rebuild follows.
    if (display_.size() != size())
        prepare();
}

void TMMFade::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (OnMouseEnter) {
        Guarded(OnMouseEnter);
    }
}

void TMMFade::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (OnMouseLeave) {
        Guarded(OnMouseLeave);
    }
}

} // namespace pelm
