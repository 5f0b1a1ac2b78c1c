#include "platform/FontColourDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelm {

FontColourDialog::FontColourDialog(const QFont& font, const QColor& colour, QWidget* parent)
    : QDialog(parent) {
    fonts_ = new QFontDialog(font, this);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts_->setWindowFlags(Qt::Widget);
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
    return fonts_->currentFont();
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
