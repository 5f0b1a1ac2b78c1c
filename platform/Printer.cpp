#include "platform/Printer.h"

#include <QPainter>
#include <QPrinter>
#include <new>

namespace pelm {

namespace {

QPrinter* MakePrinter(void* place = nullptr) {
    auto* p = place ? new (place) QPrinter(QPrinter::HighResolution)
                    : new QPrinter(QPrinter::HighResolution);
    p->setResolution(600);
    return p;
}

// What the user set up, carried over to a printer made anew.
struct PrinterSetup {
    QPrinter::OutputFormat format;
    QString printerName;
    QString outputFile;
    QPageLayout layout;
    bool fullPage;
    QString docName;
    QString creator;
    int copies;
    bool collate;
    QPrinter::ColorMode colorMode;
    QPrinter::DuplexMode duplex;
    QPrinter::PageOrder pageOrder;

    explicit PrinterSetup(const QPrinter& p)
        : format(p.outputFormat()), printerName(p.printerName()), outputFile(p.outputFileName()),
          layout(p.pageLayout()), fullPage(p.fullPage()), docName(p.docName()),
          creator(p.creator()), copies(p.copyCount()), collate(p.collateCopies()),
          colorMode(p.colorMode()), duplex(p.duplex()), pageOrder(p.pageOrder()) {}

    void applyTo(QPrinter& p) const {
        if (format == QPrinter::NativeFormat && !printerName.isEmpty()) {
            p.setPrinterName(printerName);
        } else {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(outputFile);
        }
        p.setFullPage(fullPage);
        p.setPageLayout(layout);
        p.setDocName(docName);
        p.setCreator(creator);
        p.setCopyCount(copies);
        p.setCollateCopies(collate);
        p.setColorMode(colorMode);
        p.setDuplex(duplex);
        p.setPageOrder(pageOrder);
    }
};

QPrinter*& ThePrinter() {
    // Made once and kept for the program's life, with what the user set up.
    static QPrinter* printer = MakePrinter();
    return printer;
}

} // namespace

QPrinter& ProgramPrinter() {
    return *ThePrinter();
}

bool BeginProgramPrint(QPainter& painter) {
    QPrinter& printer = ProgramPrinter();
    if (painter.begin(&printer)) {
        return true;
    }
    // Made anew in the same place: every reference to the program's printer
    // (the print dialog's, a caller's) stays valid.
    const PrinterSetup setup(printer);
    printer.~QPrinter();
    setup.applyTo(*MakePrinter(&printer));
    return false;
}

} // namespace pelm
