#pragma once
// The program body before the message loop: the splash window with its fades
// and the creation of the forms that live until the program ends.
#include <QStringList>
#include <QWidget>
#include <vector>

namespace pelm {

class TForm1;

struct StartedForms {
    TForm1* main = nullptr;
    std::vector<QWidget*> others; // in creation order
};

// Runs the start-up behind the splash and returns the forms, the main window
// not yet shown. `args` is the command line without the program name.
StartedForms StartProgram(const QStringList& args);

} // namespace pelm
