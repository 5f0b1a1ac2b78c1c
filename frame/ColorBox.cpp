/*
 * Fills a drop-down list with a custom line at index 0 and the named colours after it, each line
 * carrying its colour as item data. Code chooses through setSelected and the user through
 * lineActivated. Both record the line in previous_, so that a cancelled colour prompt can return
 * to it.
 */
#include "frame/ColorBox.h"
#include "platform/Prompt.h"

#include <QPixmap>

namespace pelm {

namespace {

// Red is in the lowest byte: 0x000080 gives red 128, the list's Maroon.
QColor FromBgr(unsigned bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QIcon Swatch(const QColor& c) {
    QPixmap pm(16, 12);
    pm.fill(c);
    return QIcon(pm);
}

} // namespace

const QList<NamedColour>& ColorBoxColours() {
    static const QList<NamedColour> colours{
        {"Black", 0x000000}, {"Maroon", 0x000080},      {"Green", 0x008000},
        {"Olive", 0x008080}, {"Navy", 0x800000},        {"Purple", 0x800080},
        {"Teal", 0x808000},  {"Gray", 0x808080},        {"Silver", 0xC0C0C0},
        {"Red", 0x0000FF},   {"Lime", 0x00FF00},        {"Yellow", 0x00FFFF},
        {"Blue", 0xFF0000},  {"Fuchsia", 0xFF00FF},     {"Aqua", 0xFFFF00},
        {"White", 0xFFFFFF}, {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xF0CAA6},
        {"Cream", 0xF0FBFF}, {"Medium Gray", 0xA4A0A0},
    };
    return colours;
}

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    addItem(QStringLiteral("Custom..."), QColor(Qt::black));
    for (const NamedColour& c : ColorBoxColours()) {
        const QColor colour = FromBgr(c.bgr);
        addItem(Swatch(colour), QString::fromLatin1(c.name), colour);
    }
    // This must agree with the initial value of previous_, which is also 1.
    setCurrentIndex(1); // black
    // activated comes from the user's choice only, and also for the line already shown, so
    // "Custom..." can be opened again.
    connect(this, &QComboBox::activated, this, &TColorBox::lineActivated);
}

QColor TColorBox::Selected() const {
    return currentData().value<QColor>();
}

void TColorBox::setSelected(const QColor& colour) {
    // Starts after the custom line, so a named colour is found under its name even if the custom
    // line holds the same one.
    for (int i = 1; i < count(); ++i) {
        if (itemData(i).value<QColor>() == colour) {
            setCurrentIndex(i);
            previous_ = i;
            return;
        }
    }
    setCustom(colour);
}

void TColorBox::setCustom(const QColor& colour) {
    setItemData(0, colour);
    setItemIcon(0, Swatch(colour));
    setCurrentIndex(0);
    previous_ = 0;
}

void TColorBox::lineActivated(int index) {
    if (index == 0) {
        PromptRequest r;
        r.kind = PromptKind::Colour;
        r.text = QStringLiteral("Colour");
        const QColor old = itemData(0).value<QColor>();
        // The prompt gets the old colour as a decimal number with red lowest: pure blue is sent as
        // "16711680".
        r.fileName = QString::number(unsigned(old.red()) | (unsigned(old.green()) << 8) |
                                     (unsigned(old.blue()) << 16));
        const PromptAnswer a = prompts().ask(r);
        if (!a.accepted) {
            // The list already shows "Custom..." by now, so cancelling moves it back, and no
            // signal is sent.
            setCurrentIndex(previous_);
            return;
        }
        setCustom(FromBgr(a.value));
    }
    previous_ = currentIndex();
    emit colourChosen(Selected());
}

} // namespace pelm
