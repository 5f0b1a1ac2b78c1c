#pragma once
// Drawing of the graphic progress bar, kept free of widgets so that its pixels
// can be checked on an image. The widget TALProgressBar (ALProgressBarWidget.h)
// owns one of these and shows its work image.
//
// Everything is drawn into an off-screen work image; the gradient or tiled
// bitmap is cached so that a change of position only recolours the part the
// position has not reached.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <functional>

namespace pelm {

enum TProgressDirection { pdLeftToRight = 0, pdRightToLeft, pdBottomToTop, pdTopToBottom };
enum TBarColorStyle { cs1Color = 0, cs2Colors, cs3Colors };

// System colours of the classic button look, used as defaults.
inline const QColor clBtnFace{240, 240, 240};
inline const QColor clBtnShadow{160, 160, 160};
inline const QColor clBtnHighlight{255, 255, 255};

// Colour number `index` (1..count) of a linear blend from `a` to `b` over
// `count` steps. A single step gives `a`. Raises pelm::Exception
// "ColorIndex can't be less than 1 or greater than <count>" outside 1..count.
QColor BlendColor(const QColor& a, const QColor& b, int count, int index);

class ProgressBarPainter {
public:
    ProgressBarPainter(); // 200 x 20 pixels, Min 0, Max 100, Position 0

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    TProgressDirection Direction() const { return direction_; }
    TBarColorStyle BarColorStyle() const { return style_; }
    QColor BarColor1() const { return color1_; }
    QColor BarColor2() const { return color2_; }
    QColor BarColor3() const { return color3_; }
    const QImage& BarBitmap() const { return barBitmap_; }
    QColor BackgroundColor() const { return background_; }
    bool ShowBorder() const { return showBorder_; }
    QColor BorderColor1() const { return border1_; }
    QColor BorderColor2() const { return border2_; }
    bool ShowPosText() const { return showPosText_; }
    QString PosTextPrefix() const { return prefix_; }
    QString PosTextSuffix() const { return suffix_; }
    bool Percentage() const { return percentage_; }
    const QFont& Font() const { return font_; }
    QColor FontColor() const { return fontColor_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Every setter stores its value and paints at once. SetMin and SetMax do
    // not touch Position; a position outside the range is clamped when drawn.
    void SetMin(int v);
    void SetMax(int v);
    // Ignores a value equal to Position or outside Min..Max (no paint then);
    // otherwise paints reusing the cached bar.
    void SetPosition(int v);
    void SetDirection(TProgressDirection v);
    void SetBarColorStyle(TBarColorStyle v);
    void SetBarColor1(const QColor& v);
    void SetBarColor2(const QColor& v);
    void SetBarColor3(const QColor& v);
    void SetBarBitmap(const QImage& v); // copied; an empty image means none
    void SetBackgroundColor(const QColor& v);
    void SetShowBorder(bool v);
    void SetBorderColor1(const QColor& v);
    void SetBorderColor2(const QColor& v);
    void SetShowPosText(bool v);
    void SetPosTextPrefix(const QString& v);
    void SetPosTextSuffix(const QString& v);
    void SetPercentage(bool v);
    void SetFont(const QFont& font, const QColor& color);
    void SetSize(int width, int height);

    // The number shown between prefix and suffix: Position, or with
    // Percentage Position / Max x 100 rounded (0 when Max is 0).
    QString PosText() const;
    // Length of the inner area and the part of it the position has covered.
    int InnerLength() const;
    int FilledLength() const;

    const QImage& Image() const { return work_; }
    int PaintCount() const { return paintCount_; }
    // Called after every paint (the widget schedules its screen update here).
    std::function<void()> OnPainted;

private:
    void paint(bool rebuild);
    void drawBar(bool rebuild);
    void buildGradient();
    void coverUnreached();
    void drawBorder();
    void drawText();

    int min_ = 0, max_ = 100, position_ = 0;
    TProgressDirection direction_ = pdLeftToRight;
    TBarColorStyle style_ = cs3Colors;
    QColor color1_{0, 128, 0}, color2_{255, 255, 0}, color3_{255, 0, 0};
    QImage barBitmap_;
    QColor background_ = clBtnFace;
    bool showBorder_ = true;
    QColor border1_ = clBtnShadow, border2_ = clBtnHighlight;
    bool showPosText_ = true;
    QString prefix_, suffix_;
    bool percentage_ = false;
    QFont font_;
    QColor fontColor_{0, 0, 0};
    int width_ = 200, height_ = 20;

    QImage work_;
    QImage cache_;
    int paintCount_ = 0;
};

} // namespace pelm
