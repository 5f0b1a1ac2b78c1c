/*
 * Converts the menu font between its stored attributes, the Qt font and colour used for drawing,
 * and a line of nine fields joined by semicolons. Height is the stored measure; point sizes are
 * worked out from it through PixelsPerInch, so a change of resolution changes what a given height
 * means in points. Face names pass through FontStandIn on the way to drawing, and assign uses the
 * same mapping to decide whether the stored name may stay. Reading a line depends on order,
 * because each field is cut off the front and applied before the next.
 */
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
    // Rounding makes the trip through points inexact: at 96 pixels per inch height -10 is 7.5
    // points, but 7 points give -9 and 8 points give -11.
    Height = -MulDiv(points, PixelsPerInch, 72);
}

void TMMFont::setName(const QString& name) {
    name_ = name.left(31);
}

QColor TMMFont::qcolor() const {
    // The low byte of a system colour is an index, not a red value: without this test 0x80000008
    // would draw as red 8.
    if (Color < 0) {
        return QColor(Qt::black);
    }
    return BgrToColor(unsigned(Color));
}

QFont TMMFont::qfont() const {
    QFont f(FontStandIn(name_));
    // Qt wants a pixel size above zero, so a height of 0 becomes 1.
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
    // A stored face keeps its name when the family chosen is the one that
    // draws it: the dialog shows "MS Sans Serif" as DejaVu Sans.
    if (FontStandIn(name_).compare(font.family(), Qt::CaseInsensitive) != 0) {
        setName(font.family());
    }
    // A QFont holds its size in pixels or in points and reports -1 for the other. If neither is
    // positive, Height stays.
    if (font.pixelSize() > 0) {
        Height = -font.pixelSize();
    } else if (font.pointSize() > 0) {
        setSize(font.pointSize());
    }
    Style = (font.bold() ? Bold : 0) | (font.italic() ? Italic : 0) |
            (font.underline() ? Underline : 0) | (font.strikeOut() ? StrikeOut : 0);
    // Clearing the top byte keeps the value from turning negative, which would read as a system
    // colour.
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

namespace {

// The style characters of the font string, by style set (index = flags).
constexpr char kStyleChars[16] = {0,   '4', '3', 'A', '2', '7', '8', 'B',
                                  '1', '6', '5', 'C', '9', 'E', 'D', 'F'};

} // namespace

QString TMMFont::FontToINIString() const {
    // The mask keeps the index inside the table. Bold with Italic is 3 and gives 'A'; no style
    // gives the null character, written as an empty last field.
    const char style = kStyleChars[Style & 15];
    const QStringList fields = {QString::number(Size()),
                                QString::number(Charset),
                                QString::number(Color),
                                QString::number(Height),
                                Name(),
                                QString::number(int(pitch)),
                                QString::number(PixelsPerInch),
                                QString::number(Size()),
                                style ? QString(QLatin1Char(style)) : QString()};
    return fields.join(QLatin1Char(';'));
}

void TMMFont::INIStringToFont(const QString& text) {
    QString rest = text;
    // The first eight fields end at the next ";"; a field that finds none is
    // empty and leaves the rest as it is. The style is whatever remains.
    auto cut = [&rest] {
        const int at = rest.indexOf(QLatin1Char(';'));
        if (at < 0) {
            return QString();
        }
        const QString field = rest.left(at);
        rest = rest.mid(at + 1);
        return field;
    };
    setSize(StrToIntDecimal(cut()));
    Charset = StrToIntDecimal(cut()) & 0xFF;
    Color = StrToIntDecimal(cut());
    Height = StrToIntDecimal(cut());
    const QString name = cut();
    if (!name.isEmpty()) {
        setName(name);
    }
    const QString pitchText = cut();
    if (pitchText == QLatin1String("1") || pitchText == QLatin1String("2") ||
        pitchText == QLatin1String("3")) {
        pitch = Pitch(pitchText.toInt());
    }
    PixelsPerInch = StrToIntDecimal(cut());
    // Applied once the line's own resolution is in place, so this field decides the final Height:
    // 8 points at 96 give -11, whatever the Height field said.
    setSize(StrToIntDecimal(cut()));
    if (rest.isEmpty()) {
        Style = 0;
        return;
    }
    // Starts at 1 because entry 0 is the null character, whose case is the empty text above.
    for (int flags = 1; flags < 16; ++flags) {
        if (rest == QString(QLatin1Char(kStyleChars[flags]))) {
            Style = flags;
            return;
        }
    }
}

} // namespace pelm
