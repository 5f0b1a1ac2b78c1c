/*
 * Builds frame file names and writes frames, both writers going through one atomic, unflushed
 * replacement.
 */
#include "menugen/FrameFiles.h"

#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"

#include <QFile>

namespace pelm {

QString PadFrameNo(int n) {
    if (n < 0 || n > kMaxFrameNo) {
        throw EConvertError(QStringLiteral("The frame number %1 does not fit into the seven "
                                           "digits of a frame file name (0 to %2).")
                                .arg(n)
                                .arg(kMaxFrameNo));
    }
    // Padding never cuts digits, so only the check above keeps names at seven.
    return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
}

void WriteBitmapFile(const QImage& image, const QString& fileName) {
    // The format is named because `part` need not end in .bmp.
    WriteFileAtomically(
        fileName, [&](const QString& part) { return image.save(part, "BMP"); }, FileFlush::Skip);
}

void CopyFrameFile(const QString& from, const QString& to) {
    QFile in(from);
    // Fails before the target is touched, so `to` keeps its old frame.
    if (!in.open(QIODevice::ReadOnly)) {
        throw EInOutError(
            QStringLiteral("Cannot write the picture %1: %2").arg(to, in.errorString()));
    }
    WriteFileAtomically(to, in.readAll(), FileFlush::Skip);
}

} // namespace pelm
