#pragma once
// The crop tool's "Offset" dialog: over the movie window's still copy it
// paints crop bars from four offsets and hands the top and bottom ones to the
// chapter item dialog that started it. Shown without blocking; every way it
// closes brings the movie window's live panel back.
#include "frame/MMForm.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

namespace pelm {

class TUpDown;

class TForm15 : public TMMForm {
    Q_OBJECT
public:
    explicit TForm15(QWidget* parent = nullptr);
    ~TForm15() override;

    // Shows the dialog for `owner`, whose `cropTop` and `cropBottom` edits Ok
    // fills. The dialog stays above `owner` and closes with it.
    void StartCrop(QWidget* owner, QLineEdit* cropTop, QLineEdit* cropBottom);
    // Hides the dialog and lets go of its owner.
    void EndCrop();

    // The bars on the movie window's still copy: left, right, top, bottom.
    void UpDown1Click();
    void UpDown2Click();
    void UpDown3Click();
    void UpDown4Click();
    void Button1Click(); // Ok
    void Button2Click(); // Cancel

    QLineEdit* Edit1 = nullptr; // "X1 Offset"
    QLineEdit* Edit2 = nullptr; // "X2 Offset"
    QLineEdit* Edit3 = nullptr; // "Y1 Offset": the crop top
    QLineEdit* Edit4 = nullptr; // "Y2Offset": the crop bottom
    TUpDown* UpDown1 = nullptr;
    TUpDown* UpDown2 = nullptr;
    TUpDown* UpDown3 = nullptr;
    TUpDown* UpDown4 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // Escape and the title bar's close act as Cancel.
    void reject() override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Paints one bar from (x1, y1) to (x2, y2), right and bottom excluded.
    void bar(int x1, int y1, int x2, int y2);

    QPointer<QLineEdit> cropTop_;
    QPointer<QLineEdit> cropBottom_;
};

extern TForm15* Form15;

} // namespace pelm
