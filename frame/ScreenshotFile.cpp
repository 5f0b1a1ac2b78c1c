/*
 * Turns a picture into a .bmp, .jpg, .jpeg or .wmf file. The extension of the name picks a writer
 * callback, which WriteFileAtomically then runs to produce the file. Bitmap and JPEG go to ready
 * encoders, while the metafile is built in memory first, as a bottom-up bitmap wrapped in metafile
 * records.
 */
#include "frame/ScreenshotFile.h"

#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"
#include "platform/StrUtils.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace pelm {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr quint16 kStretchDib = 0x0F43;
constexpr quint32 kSourceCopy = 0x00CC0020;
constexpr int kJpegQuality = 75;

// The picture as a 24-bit bottom-up device-independent bitmap (header and rows).
QByteArray Dib(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 +
    // 3) & ~3 gives 16.
    const int stride = (w * 3 + 3) & ~3;
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s << quint32(40) << qint32(w) << qint32(h) << quint16(1) << quint16(24) << quint32(0)
      << quint32(stride * h) << qint32(3780) << qint32(3780) << quint32(0) << quint32(0);
    QByteArray row(stride, '\0');
    // The positive height in the header means bottom-up, so the last image row is written first.
    // The padding bytes of the row stay zero because the inner loop touches only the first 3 * w.
    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = char(line[3 * x + 2]); // blue, green, red
            row[3 * x + 1] = char(line[3 * x + 1]);
            row[3 * x + 2] = char(line[3 * x]);
        }
        s.writeRawData(row.constData(), stride);
    }
    return out;
}

} // namespace

ScreenshotKind ScreenshotKindOf(const QString& fileName) {
    const QString ext = ExtractFileExt(fileName);
    if (ext == QLatin1String(".bmp"))
        return ScreenshotKind::Bitmap;
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
        return ScreenshotKind::Jpeg;
    if (ext == QLatin1String(".wmf"))
        return ScreenshotKind::Metafile;
    return ScreenshotKind::None;
}

QByteArray PlaceableMetafile(const QImage& image) {
    // The record stores width and height as signed 16-bit values, so a larger picture is cropped
    // to its top-left part, not scaled.
    const int w = std::min(image.width(), 32767), h = std::min(image.height(), 32767);
    const QByteArray dib = Dib(image.copy(0, 0, w, h));
    // Record lengths count 16-bit words.
    const quint32 recordWords = 3 + 2 + 1 + 8 + quint32(dib.size() / 2);
    const quint32 eofWords = 3;
    // For a 2 x 2 picture the stride is 8 and the bitmap 40 + 16 = 56 bytes, so the record takes
    // 14 + 28 = 42 words and the file 9 + 42 + 3 = 54. The placeable header is not counted.
    const quint32 totalWords = 9 + recordWords + eofWords;

    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // Placeable header: key, handle, bounds, units per inch, reserved, checksum.
    const quint16 head[] = {quint16(kPlaceableKey & 0xFFFF),
                            quint16(kPlaceableKey >> 16),
                            0,
                            0,
                            0,
                            quint16(w),
                            quint16(h),
                            96,
                            0,
                            0};
    // The checksum is the XOR of the ten words before it, so it is gathered in the loop that
    // writes them.
    quint16 checksum = 0;
    for (quint16 word : head) {
        s << word;
        checksum ^= word;
    }
    s << checksum;
    // Metafile header: on disk, 9 words of header, version 3.0.
    s << quint16(1) << quint16(9) << quint16(0x0300) << quint32(totalWords) << quint16(0)
      << quint32(recordWords) << quint16(0);
    // The picture, stretched from all of it into all of the frame.
    s << quint32(recordWords) << kStretchDib << kSourceCopy << quint16(0) << qint16(h) << qint16(w)
      << qint16(0) << qint16(0) << qint16(h) << qint16(w) << qint16(0) << qint16(0);
    s.writeRawData(dib.constData(), int(dib.size()));
    s << quint32(eofWords) << quint16(0);
    return out;
}

void SaveScreenshot(const QImage& image, const QString& fileName) {
    std::function<bool(const QString&)> write;
    switch (ScreenshotKindOf(fileName)) {
    case ScreenshotKind::Bitmap:
        write = [&](const QString& part) { return image.save(part, "BMP"); };
        break;
    case ScreenshotKind::Jpeg:
        write = [&](const QString& part) {
            // The callback reports success whenever this call returns, so a failed JPEG can only
            // be signalled by an exception.
            SaveJpeg(image, part, kJpegQuality);
            return true;
        };
        break;
    case ScreenshotKind::Metafile: {
        const QByteArray bytes = PlaceableMetafile(image);
        // The bytes are captured by value: the local ends with this case block, but the callback
        // runs after the switch.
        write = [bytes](const QString& part) {
            // A short write or a failed flush returns false, so an incomplete file does not count
            // as written.
            QFile f(part);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
        };
        break;
    }
    case ScreenshotKind::None:
        throw Exception(QStringLiteral("A screenshot is saved as a .bmp, .jpg, .jpeg or .wmf "
                                       "file; %1 has none of these extensions.")
                            .arg(ExtractFileName(fileName)));
    }
    try {
        WriteFileAtomically(fileName, write);
    } catch (const EInOutError& e) {
        throw EInOutError(QStringLiteral("The screenshot could not be written to %1.\n%2")
                              .arg(fileName, e.message()));
    }
}

} // namespace pelm
