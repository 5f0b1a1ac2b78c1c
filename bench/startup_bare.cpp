// The start-up benchmark's reference: a bare Qt window in a program that
// links Qt only, launched and painted as the program's main window is.
#include "EndAfterPaint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return pelm::bench::ShowBareWindow(app);
}
