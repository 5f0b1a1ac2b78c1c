#pragma once
// The details dialog "CD Cover Details": the text and font of one cover text
// item. A plain dialog (not skinned) that takes the main window's colour.
#include "cover/CoverText.h"

#include <QColor>
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pelm {

class CoverDesign;

class TForm9 : public QDialog {
    Q_OBJECT
public:
    // Edits the current text item of `design`; `redraw` makes the designer show
    // the changed item.
    explicit TForm9(CoverDesign* design, std::function<void()> redraw = {},
                    QWidget* parent = nullptr);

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
    CoverDesign* design_;
    std::function<void()> redraw_;
};

// Opens the details of the current item of `design` over `designer`, on the
// `background` colour when it is valid; nothing happens when the current
// control is no text item.
void ShowCoverDetails(CoverDesign& design, QWidget* designer, const QColor& background,
                      std::function<void()> redraw);

} // namespace pelm
