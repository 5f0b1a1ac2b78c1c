#pragma once
// The font of the menu generator's items, with the attributes that its
// one-line text form carries: size and height (one quantity seen two ways),
// character set, colour as the program stores it, face name, pitch,
// resolution and style. Drawing maps the stored face to an installed
// stand-in; the stored name stays as it is.
#include <QColor>
#include <QFont>
#include <QString>

namespace pelm {

class TMMFont {
public:
    enum class Pitch { Default = 1, Variable = 2, Fixed = 3 };
    enum StyleFlag { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    // A new font: "MS Sans Serif" of height -11 (8 points) at 96 pixels per
    // inch in the window-text system colour.
    TMMFont();
    TMMFont(const QString& name, int height, qint32 color, int style = 0);

    // Size in whole points; setting it sets Height = -MulDiv(Size, PPI, 72).
    int Size() const;
    void setSize(int points);
    int Height = -11;
    int Charset = 1;
    // 0x00BBGGRR for a plain colour; system colours are negative.
    qint32 Color = WindowTextColor;
    static constexpr qint32 WindowTextColor = qint32(0x80000008u);
    QString Name() const { return name_; }
    // Keeps at most 31 characters, as the face name field holds.
    void setName(const QString& name);
    Pitch pitch = Pitch::Default;
    int PixelsPerInch = 96;
    int Style = 0; // StyleFlag bits

    // The colour to draw with (a system colour draws black).
    QColor qcolor() const;
    // The font to draw with: the installed stand-in of the face, a negative
    // height as a pixel size, a positive one as the cell height in pixels.
    QFont qfont() const;
    // Takes a chosen font and colour (the font dialog's answer); the face name
    // is the chosen family (the stored face stays when that family is its
    // stand-in), the size its pixel size (or points at PPI).
    void assign(const QFont& font, unsigned colour);

    // The font as one line of text, "Size;Charset;Color;Height;Name;Pitch;
    // PixelsPerInch;Size;Style", for one INI value.
    QString FontToINIString() const;
    // Applies such a line field by field, in order; raises EConvertError at the
    // first integer field that is no decimal number (the fields before it stay
    // applied). An empty name, an unknown pitch or style keep the attribute.
    void INIStringToFont(const QString& text);

    bool operator==(const TMMFont&) const = default;

private:
    QString name_ = QStringLiteral("MS Sans Serif");
};

// The installed face that draws `face` ("MS Sans Serif", "Arial", "Tahoma" →
// DejaVu Sans; "Times New Roman" → DejaVu Serif; "Courier New" → DejaVu Sans
// Mono); other names are used as they are.
QString FontStandIn(const QString& face);

// 0x00BBGGRR of `c` and back.
unsigned ColorToBgr(const QColor& c);
QColor BgrToColor(unsigned bgr);

} // namespace pelm
