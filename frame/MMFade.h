#pragma once
// A picture fader: shows a start picture (or colour) and cross-fades it into
// a target picture (or colour) and back. Every fade runs to its end before
// the call returns.
#include "platform/HandlerGuard.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

namespace pelm {

class EMMFade : public Exception {
public:
    using Exception::Exception;
};

class TMMFade : public QWidget {
    Q_OBJECT
public:
    explicit TMMFade(QWidget* parent = nullptr);

    const QImage& PicFrom() const { return picFrom_; }
    const QImage& PicTo() const { return picTo_; }
    void setPicFrom(const QImage& pic);
    void setPicTo(const QImage& pic);
    QColor ColorFrom() const { return colorFrom_; }
    QColor ColorTo() const { return colorTo_; }
    void setColorFrom(const QColor& c);
    void setColorTo(const QColor& c);
    int BlendRate() const { return blendRate_; }
    void setBlendRate(int v); // kept within 1 to 255
    int DisolvRate() const { return disolvRate_; }
    void setDisolvRate(int v); // kept within 1 and Width x Height
    bool StretchToFit() const { return stretch_; }
    void setStretchToFit(bool v);
    bool ProcessMsgs = false;
    bool AutoReverse = false;
    bool SwapOnReverse = true;
    int SwapDelay = 1; // seconds

    // OnMouseEnter and OnMouseLeave come from the event loop and run behind
    // the handler guard.
    std::function<void()> OnBegin, OnEnd, OnReset, OnMouseEnter, OnMouseLeave;
    // The weights of the blends of the last fade, in order (for inspection).
    const QList<int>& lastWeights() const { return weights_; }
    // The picture shown now.
    const QImage& displayBitmap() const { return display_; }

    void FadeForward();
    void FadeBack();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void prepare();
    void drawStretched(QImage& bmp, const QImage& pic, const QColor& fill);
    void blendLoop();
    void dissolveBack();
    void step();
    void swapSides();

    QImage picFrom_, picTo_;
    QColor colorFrom_ = Qt::black, colorTo_ = Qt::white;
    int blendRate_ = 32, disolvRate_ = 125;
    bool stretch_ = true, savedStretch_ = true, reversed_ = false;
    QImage display_, target_, scratch_;
    QList<int> weights_;
};

} // namespace pelm
