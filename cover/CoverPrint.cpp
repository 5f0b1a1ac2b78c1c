/*
 * Works out the print rectangle, keeps the output files of front and rear apart and draws the
 * page. A page comes either from a finished image or from a CoverDesign, which paints in cover
 * pixels under a moved and scaled painter.
 */
#include "cover/CoverPrint.h"

#include "cover/CoverDesign.h"
#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"
#include "platform/StrUtils.h"

#include <QPainter>

namespace pelm {

QString CoverPrintTitle() {
    return QStringLiteral("FrontCover PELM");
}

QString CoverSideName(bool rear) {
    return rear ? QStringLiteral("RearCover PELM") : CoverPrintTitle();
}

QRect CoverPrintRect(const QString& heightText, const QString& widthText) {
    const int height = StrToInt(heightText);
    const int width = StrToInt(widthText);
    // A QRect built from two points includes its second corner, hence the minus one: a width of
    // 2000 gives columns 300 to 1999. Sizes of 300 or less leave an empty rectangle.
    return QRect(QPoint(300, 300), QPoint(width - 1, height - 1));
}

QString CoverOutputFiles::fileFor(bool rear, const QString& printerFile) const {
    const QString& other = files_[rear ? 0 : 1];
    // If the front printed to a.pdf and the printer still holds a.pdf, the rear gets its own kept
    // file, or an empty name when it has none.
    if (!other.isEmpty() && printerFile == other) {
        return files_[rear ? 1 : 0];
    }
    return printerFile;
}

void CoverOutputFiles::keep(bool rear, const QString& file) {
    files_[rear ? 1 : 0] = file;
}

QImage PassThroughWorkFile(const QImage& cover, const QString& workFile) {
    WriteFileAtomically(workFile, [&](const QString& part) { return cover.save(part, "BMP"); });
    QImage back;
    if (!back.load(workFile, "BMP"))
        throw EInOutError(QStringLiteral("Cannot read %1 back").arg(workFile));
    return back;
}

namespace {

void DrawFrame(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Four one-pixel edges inside the rectangle, as a frame drawn with the brush.
    painter.drawRect(QRect(rect.left(), rect.top(), rect.width(), 1));
    painter.drawRect(QRect(rect.left(), rect.bottom(), rect.width(), 1));
    painter.drawRect(QRect(rect.left(), rect.top(), 1, rect.height()));
    painter.drawRect(QRect(rect.right(), rect.top(), 1, rect.height()));
    painter.restore();
}

} // namespace

void DrawCoverPage(QPainter& painter, const QRect& rect, const QImage& cover) {
    DrawFrame(painter, rect);
    painter.drawImage(rect, cover);
}

void DrawCoverPage(QPainter& painter, const QRect& rect, const CoverDesign& design) {
    DrawFrame(painter, rect);
    painter.save();
    // The clip is set in page coordinates, before the scaling, and cuts off text items dragged
    // beyond the cover.
    painter.setClipRect(rect);
    painter.translate(rect.topLeft());
    painter.scale(double(rect.width()) / design.CoverWidth, double(rect.height()) / kCoverHeight);
    design.paintForPrinter(painter);
    painter.restore();
}

} // namespace pelm
