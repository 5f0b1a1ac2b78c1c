#include "platform/Printer.h"

#include <QPrinter>

namespace pelm {

QPrinter& ProgramPrinter() {
    // Made once and kept for the program's life, with what the user set up.
    static QPrinter* printer = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        p->setResolution(600);
        return p;
    }();
    return *printer;
}

} // namespace pelm
