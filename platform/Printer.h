#pragma once
// The program's printer: one QPrinter at 600 dpi that "Printer-Setup" edits
// and every print of the program uses (the window's screenshots, the covers).
#include <QString>
#include <functional>

class QPainter;
class QPrinter;

namespace pelm {

QPrinter& ProgramPrinter();

// How a print of one page on the program's printer ended.
struct ProgramPrint {
    enum class Outcome {
        Printed,
        NotStarted,  // no page began: nothing was written
        NotFinished, // the page did not reach its end whole
    };
    Outcome outcome = Outcome::Printed;
    // The file a print to a PDF file went to; empty for a printer.
    QString file;
    // Why it failed, in a few words, when more is known than the outcome.
    QString reason;

    // " (<file>: <reason>)" for a message after its first words; empty when
    // no reason is known.
    QString why() const;
};

// Prints one page on the program's printer; `draw` paints it. A print to a
// PDF file is written under a work name in the file's folder and moved into
// place once whole, as WriteFileAtomically writes (a link stays and the file
// it leads to is replaced; a read-only file, a folder, a pipe or a device is
// refused): a print that fails leaves the file that was there as it was.
// After every print the printer is made anew with what the user set up: Qt's
// PDF writer, once a write failed, writes nothing more, and every later
// print would be an empty file.
ProgramPrint PrintProgramPage(const std::function<void(QPainter&)>& draw);

} // namespace pelm
