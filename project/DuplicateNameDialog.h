#pragma once
// "Duplicate Filename": a scanned file's disc name is taken in its folder.
// The user types another name ("Ok", enabled only for a valid unused name) or
// lets ChangeFile pick one ("Auto Change"), also for the rest of the folder
// ("Auto Change All", which ticks the hidden Autochange box).
#include "frame/MMForm.h"
#include "project/DiscFileNames.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pelm {

class TForm19 : public TMMForm {
    Q_OBJECT
public:
    explicit TForm19(QWidget* parent = nullptr);

    QLineEdit* OldFilename = nullptr; // read-only
    QLineEdit* NewFilename = nullptr;
    QPushButton* Button1 = nullptr;  // "Ok"
    QPushButton* Button3 = nullptr;  // "Auto Change"
    QPushButton* Button2 = nullptr;  // "Auto Change All"
    QCheckBox* Autochange = nullptr; // never visible
    QLineEdit* dir = nullptr;        // never visible: the disk folder of the clash

    // Sets the clash to show: NewFilename starts as the old name.
    void setClash(const QString& oldName, const QString& folder, NameTaken taken);
    void Button1Click();
    void Button3Click();
    void Button2Click();

private:
    void updateOk();
    NameTaken taken_;
};

} // namespace pelm
