#include "menugen/FrameFiles.h"

#include "platform/HandlerGuard.h"

#include <QSaveFile>

namespace pelm {

QString PadFrameNo(int n) {
    if (n < 0 || n > kMaxFrameNo) {
        throw EConvertError(QStringLiteral("The frame number %1 does not fit into the seven "
                                           "digits of a frame file name (0 to %2).")
                                .arg(n)
                                .arg(kMaxFrameNo));
    }
    return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
}

void WriteBitmapFile(const QImage& image, const QString& fileName) {
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "BMP") || !out.commit()) {
        throw EInOutError(
            QStringLiteral("Cannot write the picture %1: %2").arg(fileName, out.errorString()));
    }
}

} // namespace pelm
