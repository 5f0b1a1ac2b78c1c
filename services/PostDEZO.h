#pragma once
// "Post Message to DEZO": the dialog that posts a question or an answer to the
// online help. What it posts follows App.DEZOPostMode ("PostQ" or "PostA").
#include "frame/MMForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pelm {

class TForm7 : public TMMForm {
    Q_OBJECT
public:
    // What posts the text: the online service's poster, handed in by whoever
    // opens the dialog.
    using Poster = std::function<void(const QString& user, const QString& text)>;
    // Centred on `owner`, the main window.
    explicit TForm7(QWidget& owner, Poster post = {});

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
    Poster post_;
};

} // namespace pelm
