/*
 * Paints a progress bar into an off-screen image. A setter stores its value and runs paint, which
 * draws the whole bar as if full, covers the part not yet reached with the background colour, and
 * then puts the border and the text on top. The full gradient or tiled bitmap is kept in cache_. A
 * change of position reuses that cache, while the other setters have it made again because they
 * may change its pixels.
 */
#include "frame/ALProgressBar.h"

#include "platform/HandlerGuard.h"
#include "platform/StrUtils.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace pelm {

QColor BlendColor(const QColor& a, const QColor& b, int count, int index) {
    if (index < 1 || index > count)
        throw Exception(QStringLiteral("ColorIndex can't be less than 1 or greater than ") +
                        QString::number(count));
    if (count == 1)
        return a; // a one-step blend has no second colour to reach
    // The steps count from 0 to count - 1, so both end colours are met exactly: from 0 to 200 over
    // 5 steps, index 3 gives 0 + 2 * 200 / 4 = 100. A count of 1 must have returned before this,
    // as it would make the divisor 0.
    auto channel = [&](int from, int to) {
        return std::clamp(from + MulDiv(index - 1, to - from, count - 1), 0, 255);
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

ProgressBarPainter::ProgressBarPainter() {
    paint(true);
}

void ProgressBarPainter::SetMin(int v) {
    min_ = v;
    paint(true);
}

void ProgressBarPainter::SetMax(int v) {
    max_ = v;
    paint(true);
}

void ProgressBarPainter::SetPosition(int v) {
    if (v == position_ || v < min_ || v > max_)
        return;
    position_ = v;
    // The cached bar is always the full one and does not depend on the position, so it stays valid
    // here.
    paint(false);
}

void ProgressBarPainter::SetDirection(TProgressDirection v) {
    direction_ = v;
    paint(true);
}

void ProgressBarPainter::SetBarColorStyle(TBarColorStyle v) {
    style_ = v;
    paint(true);
}

void ProgressBarPainter::SetBarColor1(const QColor& v) {
    color1_ = v;
    paint(true);
}

void ProgressBarPainter::SetBarColor2(const QColor& v) {
    color2_ = v;
    paint(true);
}

void ProgressBarPainter::SetBarColor3(const QColor& v) {
    color3_ = v;
    paint(true);
}

void ProgressBarPainter::SetBarBitmap(const QImage& v) {
    barBitmap_ = v.isNull() ? QImage() : v.convertToFormat(QImage::Format_RGB32);
    paint(true);
}

void ProgressBarPainter::SetBackgroundColor(const QColor& v) {
    background_ = v;
    paint(true);
}

void ProgressBarPainter::SetShowBorder(bool v) {
    showBorder_ = v;
    paint(true);
}

void ProgressBarPainter::SetBorderColor1(const QColor& v) {
    border1_ = v;
    paint(true);
}

void ProgressBarPainter::SetBorderColor2(const QColor& v) {
    border2_ = v;
    paint(true);
}

void ProgressBarPainter::SetShowPosText(bool v) {
    showPosText_ = v;
    paint(true);
}

void ProgressBarPainter::SetPosTextPrefix(const QString& v) {
    prefix_ = v;
    paint(true);
}

void ProgressBarPainter::SetPosTextSuffix(const QString& v) {
    suffix_ = v;
    paint(true);
}

void ProgressBarPainter::SetPercentage(bool v) {
    percentage_ = v;
    paint(true);
}

void ProgressBarPainter::SetFont(const QFont& font, const QColor& color) {
    font_ = font;
    fontColor_ = color;
    paint(true);
}

void ProgressBarPainter::SetSize(int width, int height) {
    // A negative size becomes 0; paint then draws nothing but still counts and calls OnPainted.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    paint(true);
}

QString ProgressBarPainter::PosText() const {
    qint64 number = position_;
    // The share is taken of Max alone, without Min: position 50 with Max 200 shows 25. The cast to
    // double keeps the division from dropping the fraction.
    if (percentage_)
        number = max_ == 0 ? 0 : Round(double(position_) / max_ * 100.0);
    return prefix_ + QString::number(number) + suffix_;
}

int ProgressBarPainter::InnerLength() const {
    int inset = showBorder_ ? 2 : 0;
    bool horizontal = direction_ == pdLeftToRight || direction_ == pdRightToLeft;
    return std::max(0, (horizontal ? width_ : height_) - inset);
}

// Scales the position's distance from Min to the inner length. With the range 0 to 100, position
// 50 and a width of 200 with border, the inner length is 198 and the result 99. An empty range
// returns 0 early, which also avoids dividing by zero.
int ProgressBarPainter::FilledLength() const {
    int len = InnerLength();
    if (position_ <= min_ || max_ == min_)
        return 0;
    // The span is taken in double because Max - Min could overflow an int.
    double span = std::abs(double(max_) - double(min_));
    qint64 filled = Round((double(position_) - min_) / span * len);
    // Min and Max may have moved past Position since it was set.
    return int(std::clamp<qint64>(filled, 0, len));
}

void ProgressBarPainter::paint(bool rebuild) {
    if (work_.width() != width_ || work_.height() != height_)
        work_ = QImage(width_, height_, QImage::Format_RGB32);
    if (width_ > 0 && height_ > 0) {
        // The order matters: drawBar replaces the whole work image, so border and text must follow
        // it.
        drawBar(rebuild);
        if (showBorder_)
            drawBorder();
        if (showPosText_)
            drawText();
    }
    ++paintCount_;
    if (OnPainted)
        OnPainted();
}

void ProgressBarPainter::drawBar(bool rebuild) {
    // A cache of another size is stale whatever the caller says.
    bool stale = rebuild || cache_.width() != width_ || cache_.height() != height_;
    // A bitmap takes precedence over the colour style.
    if (!barBitmap_.isNull()) {
        if (stale) {
            cache_ = QImage(width_, height_, QImage::Format_RGB32);
            cache_.fill(Qt::black);
            QPainter p(&cache_);
            // The extra column and row fill the remainder of the division: a width of 200 with
            // tiles of 60 gives 3 + 1 = 4 columns, and what reaches past the edge is clipped.
            int cols = width_ / barBitmap_.width() + 1;
            int rows = height_ / barBitmap_.height() + 1;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    p.drawImage(c * barBitmap_.width(), r * barBitmap_.height(), barBitmap_);
        }
        // The unreached part, border and text are painted on this copy, so the cache keeps the
        // full bar for the next position.
        work_ = cache_.copy();
    } else if (style_ == cs1Color) {
        // A plain colour needs no cache. Whatever the cache holds is made again when a setter
        // changes the style or the bitmap.
        work_.fill(color1_);
    } else {
        if (stale)
            buildGradient();
        work_ = cache_.copy();
    }
    coverUnreached();
}

// Draws one line of a single colour per pixel along the bar's direction. Two colours make one
// blend over the whole length; three make one blend for each half, meeting at the second colour.
void ProgressBarPainter::buildGradient() {
    cache_ = QImage(width_, height_, QImage::Format_RGB32);
    bool horizontal = direction_ == pdLeftToRight || direction_ == pdRightToLeft;
    bool forward = direction_ == pdLeftToRight || direction_ == pdTopToBottom;
    int n = horizontal ? width_ : height_;
    // With an odd length the second half gets the extra line: 201 gives 100 and 101. A length of 1
    // leaves the first half empty, and the second draws the only line.
    int h = style_ == cs2Colors ? n : n / 2;
    QColor a, b, c, d;
    if (forward) {
        a = color1_, b = color2_, c = color2_, d = color3_;
    } else {
        // Lines are numbered from the left or top, but these directions fill from the right or
        // bottom. The colours are swapped so that the first colour still lies where the filling
        // starts.
        a = style_ == cs2Colors ? color2_ : color3_;
        b = style_ == cs2Colors ? color1_ : color2_;
        c = color2_, d = color1_;
    }
    // k counts from 1 as BlendColor does, hence the k - 1. Writing whole QRgb values relies on the
    // cache being 32 bits per pixel.
    auto line = [&](int k, const QColor& colour) {
        QRgb rgb = colour.rgb();
        if (horizontal) {
            for (int y = 0; y < height_; ++y)
                reinterpret_cast<QRgb*>(cache_.scanLine(y))[k - 1] = rgb;
        } else {
            std::fill_n(reinterpret_cast<QRgb*>(cache_.scanLine(k - 1)), width_, rgb);
        }
    };
    for (int k = 1; k <= h; ++k)
        line(k, BlendColor(a, b, h, k));
    if (style_ == cs3Colors)
        for (int k = h + 1; k <= n; ++k)
            line(k, BlendColor(c, d, n - h, k - h));
}

void ProgressBarPainter::coverUnreached() {
    int inset = showBorder_ ? 1 : 0;
    QRect inner(inset, inset, std::max(0, width_ - 2 * inset), std::max(0, height_ - 2 * inset));
    int empty = InnerLength() - FilledLength();
    if (empty <= 0 || inner.isEmpty())
        return;
    // Only the edge on the unreached side moves. From left to right with width 200, border and
    // position 50 of 100, the empty part is 99, so the left edge becomes 1 + 198 - 99 = 100 and
    // pixels 1 to 99 keep the bar.
    QRect r = inner;
    switch (direction_) {
    case pdLeftToRight:
        r.setLeft(inner.left() + inner.width() - empty);
        break;
    case pdRightToLeft:
        r.setWidth(empty);
        break;
    case pdBottomToTop:
        r.setHeight(empty);
        break;
    case pdTopToBottom:
        r.setTop(inner.top() + inner.height() - empty);
        break;
    }
    QPainter p(&work_);
    p.fillRect(r, background_);
}

void ProgressBarPainter::drawBorder() {
    // Top row and left column in the first colour, bottom row and right
    // column (but the top-right pixel) in the second: a sunken frame.
    QPainter p(&work_);
    p.fillRect(QRect(0, 0, width_, 1), border1_);
    p.fillRect(QRect(0, 0, 1, height_), border1_);
    p.fillRect(QRect(1, height_ - 1, width_ - 1, 1), border2_);
    p.fillRect(QRect(width_ - 1, 1, 1, height_ - 1), border2_);
}

void ProgressBarPainter::drawText() {
    QString text = PosText();
    QFontMetrics fm(font_);
    // Text wider than the bar gets a negative x and is cut at both ends.
    int x = width_ / 2 - fm.horizontalAdvance(text) / 2;
    int y = height_ / 2 - fm.height() / 2;
    QPainter p(&work_);
    p.setFont(font_);
    p.setPen(fontColor_);
    // drawText expects the baseline, so the ascent is added to the top of the text.
    p.drawText(x, y + fm.ascent(), text);
}

} // namespace pelm
