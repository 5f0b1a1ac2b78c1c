#pragma once
// A framed box of centred text lines, standing still or scrolling upward one
// pixel per timer tick and starting again below the box once the last line
// has left the top.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>

class QTimer;

namespace pelm {

class TScrollingCredits : public QWidget {
    Q_OBJECT
public:
    explicit TScrollingCredits(QWidget* parent = nullptr);
    ~TScrollingCredits() override;

    const QStringList& Credits() const { return credits_; }
    void setCredits(const QStringList& lines);
    const QFont& CreditsFont() const { return font_; }
    // The font with its colour (the pen of the lines).
    void setCreditsFont(const QFont& font, const QColor& color);
    QColor CreditsColor() const { return textColor_; }
    QColor BackgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);
    QColor BorderColor() const { return border_; }
    void setBorderColor(const QColor& color);
    bool Animate() const { return animate_; }
    // Starts the text again just below the bottom edge, also when the value
    // does not change, and switches the scrolling on or off.
    void setAnimate(bool on);
    int Interval() const { return interval_; }
    void setInterval(int ms);

    // One step of the scrolling (the timer's tick).
    void TimerTick();
    // The line height: the height of "A" in the credits font.
    int LineHeight() const;
    // The y of the first line while scrolling.
    int ScrollPosition() const { return position_; }
    // The picture the control shows.
    const QImage& Picture() const { return bitmap_; }
    bool timerActive() const;

    // Called on a click into the box, behind the handler guard.
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void frame(QPainter& p);
    void drawLines(QPainter& p, int y);

    QStringList credits_;
    QFont font_;
    QColor textColor_ = Qt::white;
    QColor background_ = Qt::black;
    QColor border_ = Qt::white;
    bool animate_ = false;
    int interval_ = 50;
    int position_ = 0;
    QTimer* timer_ = nullptr;
    QImage bitmap_;
    static constexpr int kTopMargin = 4;
};

// The program's own credits, headed by its version text.
QStringList ProgramCredits(const QString& version);

} // namespace pelm
