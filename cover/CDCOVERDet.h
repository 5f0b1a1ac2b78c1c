#pragma once
// The details dialog "CD Cover Details": the text and font of one cover text
// item. A plain dialog (not skinned) that takes the main window's colour.
#include "cover/CoverText.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pelm {

class TForm6;

class TForm9 : public QDialog {
    Q_OBJECT
public:
    // Edits the designer's current text item.
    explicit TForm9(TForm6* designer, QWidget* parent = nullptr);

    QLabel* NameLabel = nullptr;
    QLineEdit* Name = nullptr;      // "Movie Title"
    QPushButton* Button3 = nullptr; // "Font"
    QPushButton* Button1 = nullptr; // "Ok"
    QPushButton* Button2 = nullptr; // "Cancel"
    TMMFont FontDialog1;            // "MS Sans Serif", height -11, window-text colour

    void Button3Click();
    void Button1Click();
    void Button2Click();

private:
    TForm6* designer_;
};

// Opens the details of the designer's current item; nothing happens when the
// current control is no text item.
void ShowCoverDetails(TForm6* designer);

} // namespace pelm
