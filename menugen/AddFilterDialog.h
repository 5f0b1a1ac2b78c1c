#pragma once
// "Add Filter": the picker of the filter list. The chosen name goes back
// through the hidden edit `Result`; "Cancel" empties it, and closing the window
// any other way leaves "Result", which names no filter.
#include "frame/MMForm.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace pelm {

class TForm12 : public TMMForm {
    Q_OBJECT
public:
    explicit TForm12(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;
    QPushButton* Button2;
    QLineEdit* Result;

    void ListBox1Click();
    // "Add" and a double click: the selected name, if any, then close.
    void Button1Click();
    void Button2Click();
};

} // namespace pelm
