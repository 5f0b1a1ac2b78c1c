#pragma once
// "Post Message to DEZO": the dialog that posts a question or an answer to the
// online help. What it posts follows App.DEZOPostMode ("PostQ" or "PostA").
#include "frame/MMForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pelm {

class TForm1;

class TForm7 : public TMMForm {
    Q_OBJECT
public:
    explicit TForm7(TForm1& owner);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr; // "User Name"
    QLineEdit* Username1 = nullptr;
    QPlainTextEdit* PostText = nullptr;
    QPushButton* Button1 = nullptr; // "Post"
    QPushButton* Button2 = nullptr; // "Cancel"

    // Sends the post, adds it to the help list and tree, tells the service to
    // update, and closes.
    void Button1Click();
    void Button2Click();

private:
    TForm1& owner_;
};

} // namespace pelm
