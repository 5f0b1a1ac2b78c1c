#pragma once
// "Plugins": the dialog of "Unload Plugin". It lists the loaded plug-ins to
// check for unloading and can choose one more file to load.
#include "frame/MMForm.h"

#include <QString>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace pelm {

class TForm70 : public TMMForm {
    Q_OBJECT
public:
    explicit TForm70(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QPushButton* Button2 = nullptr; // "Load"
    QPushButton* Button3 = nullptr; // "Unload"
    QPushButton* Button1 = nullptr; // "Close"
    QCheckBox* Loaded = nullptr;    // hidden: a file was chosen with "Load"
    // The file chosen with "Load".
    QString FileName;

    // "Close" and "Unload" only close the dialog; the caller acts on the
    // checked rows either way.
    void Button1Click();
    void Button3Click();
    // Chooses a plug-in file; confirmed, the dialog closes with `Loaded` checked.
    void Button2Click();
};

} // namespace pelm
