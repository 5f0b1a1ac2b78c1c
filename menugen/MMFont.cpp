#include "menugen/MMFont.h"
#include "platform/StrUtils.h"

namespace pelm {

TMMFont::TMMFont() = default;

TMMFont::TMMFont(const QString& name, int height, qint32 color, int style)
    : Height(height), Color(color), Style(style) {
    setName(name);
}

int TMMFont::Size() const {
    return -MulDiv(Height, 72, PixelsPerInch);
}

void TMMFont::setSize(int points) {
    Height = -MulDiv(points, PixelsPerInch, 72);
}

void TMMFont::setName(const QString& name) {
    name_ = name.left(31);
}

QColor TMMFont::qcolor() const {
    if (Color < 0) {
        return QColor(Qt::black);
    }
    return BgrToColor(unsigned(Color));
}

QFont TMMFont::qfont() const {
    QFont f(FontStandIn(name_));
    f.setPixelSize(qMax(1, Height < 0 ? -Height : Height));
    f.setBold(Style & Bold);
    f.setItalic(Style & Italic);
    f.setUnderline(Style & Underline);
    f.setStrikeOut(Style & StrikeOut);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    if (pitch == Pitch::Fixed) {
        f.setFixedPitch(true);
    }
    return f;
}

void TMMFont::assign(const QFont& font, unsigned colour) {
    setName(font.family());
    if (font.pixelSize() > 0) {
        Height = -font.pixelSize();
    } else if (font.pointSize() > 0) {
        setSize(font.pointSize());
    }
    Style = (font.bold() ? Bold : 0) | (font.italic() ? Italic : 0) |
            (font.underline() ? Underline : 0) | (font.strikeOut() ? StrikeOut : 0);
    Color = qint32(colour & 0x00FFFFFFu);
}

QString FontStandIn(const QString& face) {
    const QString f = face.trimmed().toLower();
    if (f == QLatin1String("ms sans serif") || f == QLatin1String("arial") ||
        f == QLatin1String("tahoma") || f.isEmpty()) {
        return QStringLiteral("DejaVu Sans");
    }
    if (f == QLatin1String("times new roman")) {
        return QStringLiteral("DejaVu Serif");
    }
    if (f == QLatin1String("courier new")) {
        return QStringLiteral("DejaVu Sans Mono");
    }
    return face;
}

unsigned ColorToBgr(const QColor& c) {
    return unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16);
}

QColor BgrToColor(unsigned bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace pelm
