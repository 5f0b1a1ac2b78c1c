#pragma once
// The font dialog of the program: the system's font choice with a colour
// choice beside it, because every font the program keeps carries its colour.
#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

namespace pelm {

class FontColourDialog : public QDialog {
    Q_OBJECT
public:
    FontColourDialog(const QFont& font, const QColor& colour, QWidget* parent = nullptr);

    // The font chosen; the font the dialog was opened on, unchanged, while
    // the user has chosen nothing else.
    QFont selectedFont() const;
    QColor selectedColour() const { return colour_; }
    void setColour(const QColor& colour);

private:
    void chooseColour();

    QFontDialog* fonts_ = nullptr;
    QFont given_; // the font the dialog was opened on
    QFont shown_; // what the dialog's lists showed of it at the start
    QPushButton* colourButton_ = nullptr;
    QColor colour_;
};

} // namespace pelm
