#include "platform/FontColourDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelm {

namespace {

// `font` named by the style of the face that draws it ("Book", "Bold"...).
// Without a style name the dialog looks for "Normal" or "Regular", finds
// neither in a family that calls its upright face otherwise, and falls back
// to the first style listed, which may be "Oblique" or "Bold".
QFont WithFaceStyle(QFont font) {
    const QString style = QFontInfo(font).styleName();
    if (!style.isEmpty()) {
        font.setStyleName(style);
    }
    return font;
}

} // namespace

FontColourDialog::FontColourDialog(const QFont& font, const QColor& colour, QWidget* parent)
    : QDialog(parent), given_(font) {
    fonts_ = new QFontDialog(this);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setCurrentFont(WithFaceStyle(font));
    // The lists show sizes in points and only the faces installed: what they
    // give back may differ from the font in pixels, or in a style no face of
    // the family has, although the user changed nothing.
    shown_ = fonts_->currentFont();
    colourButton_ = new QPushButton(tr("Colour..."), this);
    colourButton_->setObjectName(QStringLiteral("FontColour"));
    connect(colourButton_, &QPushButton::clicked, this, &FontColourDialog::chooseColour);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Colour:"), this));
    row->addWidget(colourButton_);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts_);
    layout->addLayout(row);
    layout->addWidget(buttons);
    setColour(colour);
}

QFont FontColourDialog::selectedFont() const {
    const QFont current = fonts_->currentFont();
    return current == shown_ ? given_ : current;
}

void FontColourDialog::setColour(const QColor& colour) {
    colour_ = colour;
    QPixmap swatch(32, 14);
    swatch.fill(colour);
    colourButton_->setIcon(QIcon(swatch));
}

void FontColourDialog::chooseColour() {
    const QColor c = QColorDialog::getColor(colour_, this);
    if (c.isValid()) {
        setColour(c);
    }
}

} // namespace pelm
