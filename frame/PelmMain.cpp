#include "frame/PelmMain.h"

namespace pelm {

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("PELM"));
    resize(800, 600);
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

} // namespace pelm
