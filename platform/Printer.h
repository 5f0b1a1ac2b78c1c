#pragma once
// The program's printer: one QPrinter at 600 dpi that "Printer-Setup" edits
// and every print of the program uses (the window's screenshots, the covers).
class QPainter;
class QPrinter;

namespace pelm {

QPrinter& ProgramPrinter();

// Starts a print of the program's printer on `painter`. When it cannot start
// (no printer chosen, a file that cannot be written), the printer is made
// anew with what the user set up and false is returned: a printer whose start
// failed stays "active" and would refuse every later setting and print.
bool BeginProgramPrint(QPainter& painter);

} // namespace pelm
