#pragma once
// "Pelm Filters": the list of effects a chapter item's "Filters" button opens.
// Names are added through the picker and tried out in the parameter dialog;
// the list is gone when the dialog closes.
#include "frame/MMForm.h"

class QListWidget;
class QPushButton;

namespace pelm {

class TForm11 : public TMMForm {
    Q_OBJECT
public:
    // `appDir` holds the test picture; `colour` is the main window's skin
    // colour, passed on to the picker and the parameter dialog.
    TForm11(const QString& appDir, const QColor& colour, QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;

    // Sets up the parameter dialog for `name`, shows it modally and tells
    // whether it was closed with "Ok". An unknown name opens nothing.
    bool ProcessFilter(const QString& name);
    void Button3Click();
    void Button4Click();
    void Button7Click();

private:
    QString appDir_;
};

} // namespace pelm
