#pragma once
// Printing a composed cover into the print rectangle of the page, whose
// corners are (300, 300) and the print size the designer's fields give. The
// cover picture still goes through the work file (a bitmap file); the page is
// drawn from the design at the printer's resolution.
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace pelm {

class CoverDesign;

// The document title of every cover print, front or rear.
QString CoverPrintTitle(); // "FrontCover PELM"
// The name of a side's document while its print is set up: the print dialog
// proposes a file named for it, so the rear never proposes the front's file.
QString CoverSideName(bool rear); // "FrontCover PELM", "RearCover PELM"

// The print rectangle (300, 300) - (width, height) in printer pixels, right and
// bottom excluded. The texts are read as whole numbers, the height first; a text
// that is none raises EConvertError "'<text>' is not a valid integer value".
QRect CoverPrintRect(const QString& heightText, const QString& widthText);

// The file each side of the cover prints to when the program's one printer
// prints to a file. A side takes the file the printer holds (the user's last
// choice, here or in the main window's "Printer-Setup") unless that is the
// file the other side printed to: then it has its own back, or none, so
// that the rear never starts with the front's file and replaces it unasked.
class CoverOutputFiles {
public:
    // The file side `rear` prints to while the printer holds `printerFile`.
    QString fileFor(bool rear, const QString& printerFile) const;
    // Side `rear` was set up for, or printed to, `file`.
    void keep(bool rear, const QString& file);

private:
    QString files_[2]; // front, rear
};

// Writes `cover` as a BMP file to `workFile` (through a temporary file and a
// rename) and reads it back. Raises EInOutError when either fails.
QImage PassThroughWorkFile(const QImage& cover, const QString& workFile);

// The page: a black one-pixel frame around `rect`, then `cover` stretched into it.
void DrawCoverPage(QPainter& painter, const QRect& rect, const QImage& cover);
// The page: the same frame, then the print-mode composition of `design` laid
// out as on its cover image and scaled into `rect`: texts stay text and each
// picture is scaled once, from its file to the page.
void DrawCoverPage(QPainter& painter, const QRect& rect, const CoverDesign& design);

} // namespace pelm
