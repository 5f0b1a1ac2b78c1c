#pragma once
// "Filter: <name>": tries one effect on the test picture. The original shows
// on the left, the filtered copy on the right, redone whenever a parameter,
// the style or the colour changes. Nothing here is stored.
#include "frame/MMForm.h"

#include <QImage>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelm {

class TColorBox;
class TUpDown;

class TForm14 : public TMMForm {
    Q_OBJECT
public:
    // Loads `appDir` + "/testpic.bmp" into both pictures; raises EInOutError
    // "Datei %s kann nicht geöffnet werden" when it cannot be read.
    explicit TForm14(const QString& appDir, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Image2;
    QLabel* lWert1;
    QLineEdit* Wert1;
    TUpDown* UpDown1;
    QLabel* lWert2;
    QLineEdit* Wert2;
    TUpDown* UpDown2;
    QComboBox* ComboBox1;
    TColorBox* ColorBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QLineEdit* Result;
    QLineEdit* FromFrame;
    QLineEdit* Edit1;

    const QImage& original() const { return original_; }
    const QImage& filtered() const { return filtered_; }
    QColor selectedColour() const;

    // The preview: the effect named by `Result` on a copy of the test picture.
    void ChangeFilterPic();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QImage original_;
    QImage filtered_;
};

} // namespace pelm
