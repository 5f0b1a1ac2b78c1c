#include "platform/Printer.h"

#include "platform/AtomicFile.h"

#include <QFile>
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

namespace {

// Made anew in the same place, so that every reference to the program's
// printer (the print dialog's, a caller's) stays valid.
void RenewPrinter(QPrinter& printer) {
    const PrinterSetup setup(printer);
    printer.~QPrinter();
    setup.applyTo(*MakePrinter(&printer));
}

// Whether `file` holds a whole PDF: its last line is the end mark, which the
// writer puts last of all.
bool WholePdf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(qMax<qint64>(0, f.size() - 64))) {
        return false;
    }
    return f.readAll().trimmed().endsWith("%%EOF");
}

// One page on the printer as it is set up, which is made anew afterwards: a
// printer whose start failed stays "active" and refuses every later setting,
// one whose PDF writer failed writes nothing more.
ProgramPrint PrintPage(QPrinter& printer, const std::function<void(QPainter&)>& draw) {
    ProgramPrint print;
    QPainter painter;
    if (!painter.begin(&printer)) {
        print.outcome = ProgramPrint::Outcome::NotStarted;
    } else {
        draw(painter);
        if (!painter.end()) {
            print.outcome = ProgramPrint::Outcome::NotFinished;
        }
    }
    RenewPrinter(printer);
    return print;
}

} // namespace

QString ProgramPrint::why() const {
    if (reason.isEmpty()) {
        return {};
    }
    return file.isEmpty() ? QStringLiteral(" (%1)").arg(reason)
                          : QStringLiteral(" (%1: %2)").arg(file, reason);
}

ProgramPrint PrintProgramPage(const std::function<void(QPainter&)>& draw) {
    QPrinter& printer = ProgramPrinter();
    const QString file =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (file.isEmpty()) {
        return PrintPage(printer, draw);
    }
    ProgramPrint print;
    bool ran = false;
    try {
        WriteFileAtomically(file, [&](const QString& part) {
            printer.setOutputFileName(part);
            ran = true;
            print = PrintPage(printer, draw);
            if (print.outcome == ProgramPrint::Outcome::Printed && !WholePdf(part)) {
                print.outcome = ProgramPrint::Outcome::NotFinished;
                print.reason = QStringLiteral("the page could not be written whole");
            }
            return print.outcome == ProgramPrint::Outcome::Printed;
        });
    } catch (const EWriteError& e) {
        if (!ran) {
            print.outcome = ProgramPrint::Outcome::NotStarted;
            print.reason = e.reason();
        } else if (print.outcome == ProgramPrint::Outcome::Printed) {
            // Written whole, but it could not be put in place.
            print.outcome = ProgramPrint::Outcome::NotFinished;
            print.reason = e.reason();
        }
    }
    printer.setOutputFileName(file);
    print.file = file;
    return print;
}

} // namespace pelm
