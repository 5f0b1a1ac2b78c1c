#pragma once
// The program's printer: one QPrinter at 600 dpi that "Printer-Setup" edits
// and every print of the program uses (the window's screenshots, the covers).
class QPrinter;

namespace pelm {

QPrinter& ProgramPrinter();

} // namespace pelm
