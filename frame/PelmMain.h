#pragma once
// The main window. Declared once here; handlers that belong to another
// subsystem are defined in that subsystem's folder.
#include <QMainWindow>

namespace pelm {

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;
};

extern TForm1* Form1;

} // namespace pelm
