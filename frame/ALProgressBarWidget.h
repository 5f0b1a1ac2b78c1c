#pragma once
// The graphic progress bar control: shows the work image of its painter in
// one copy, so it never flickers. Properties are forwarded to the painter,
// which repaints its image at once; the screen follows on the next paint event.
#include "frame/ALProgressBar.h"

#include <QWidget>

namespace pelm {

class TALProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TALProgressBar(QWidget* parent = nullptr);

    ProgressBarPainter& Painter() { return painter_; }
    const ProgressBarPainter& Painter() const { return painter_; }

    int Min() const { return painter_.Min(); }
    int Max() const { return painter_.Max(); }
    int Position() const { return painter_.Position(); }
    QString PosTextPrefix() const { return painter_.PosTextPrefix(); }
    QString PosTextSuffix() const { return painter_.PosTextSuffix(); }
    void SetMin(int v) { painter_.SetMin(v); }
    void SetMax(int v) { painter_.SetMax(v); }
    void SetPosition(int v) { painter_.SetPosition(v); }
    void SetDirection(TProgressDirection v) { painter_.SetDirection(v); }
    void SetBarColorStyle(TBarColorStyle v) { painter_.SetBarColorStyle(v); }
    void SetBarColor1(const QColor& v) { painter_.SetBarColor1(v); }
    void SetBarColor2(const QColor& v) { painter_.SetBarColor2(v); }
    void SetBarColor3(const QColor& v) { painter_.SetBarColor3(v); }
    void SetBarBitmap(const QImage& v) { painter_.SetBarBitmap(v); }
    void SetBackgroundColor(const QColor& v) { painter_.SetBackgroundColor(v); }
    void SetShowBorder(bool v) { painter_.SetShowBorder(v); }
    void SetBorderColor1(const QColor& v) { painter_.SetBorderColor1(v); }
    void SetBorderColor2(const QColor& v) { painter_.SetBorderColor2(v); }
    void SetShowPosText(bool v) { painter_.SetShowPosText(v); }
    void SetPosTextPrefix(const QString& v) { painter_.SetPosTextPrefix(v); }
    void SetPosTextSuffix(const QString& v) { painter_.SetPosTextSuffix(v); }
    void SetPercentage(bool v) { painter_.SetPercentage(v); }
    // Text colour of the position text (the font's colour).
    void SetFontColor(const QColor& v) { painter_.SetFont(font(), v); }

    QSize sizeHint() const override { return {200, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ProgressBarPainter painter_;
};

} // namespace pelm
