#pragma once
// "Chapter Edit": one chapter's time as seconds and thousandths or as a frame
// number. Leaving a field recomputes the other form; "Ok" ticks the hidden
// OkClicked box, which the caller reads after the dialog closed.
#include "frame/MMForm.h"
#include "project/ChapterEdit.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pelm {

class TForm60 : public TMMForm {
    Q_OBJECT
public:
    // `rate` gives the chapter frame rate, read afresh at each use.
    explicit TForm60(std::function<double()> rate, QWidget* parent = nullptr);

    QLineEdit* Seconds = nullptr;
    QLineEdit* Hundrets = nullptr;
    QLineEdit* frames = nullptr;
    QPushButton* Button1 = nullptr; // "Ok", the default button
    QPushButton* Button2 = nullptr; // "Cancel"
    QCheckBox* OkClicked = nullptr; // never visible

    void setFields(const ChapterEditFields& f);
    ChapterEditFields fields() const;

    // Leaving a field (the focus moved to another control of the dialog).
    // Pressing Enter runs "Ok" without leaving the field, so then the fields
    // are taken as they stand.
    void SecondsExit();
    void HundretsExit();
    void framesExit();
    void Button1Click();
    void Button2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<double()> rate_;
};

} // namespace pelm
