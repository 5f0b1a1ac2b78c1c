#include "menugen/FrameFiles.h"

#include "platform/HandlerGuard.h"

#include <QFile>
#include <QFileInfo>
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

void CopyFrameFile(const QString& from, const QString& to) {
    QFile in(from);
    QSaveFile out(to);
    const auto fail = [&](const QString& reason) {
        throw EInOutError(QStringLiteral("Cannot write the picture %1: %2").arg(to, reason));
    };
    if (!in.open(QIODevice::ReadOnly)) {
        fail(in.errorString());
    }
    // QSaveFile writes through a link to its target: the link goes first.
    if (QFileInfo(to).isSymLink() && !QFile::remove(to)) {
        fail(QStringLiteral("a link stands there"));
    }
    if (!out.open(QIODevice::WriteOnly)) {
        fail(out.errorString());
    }
    char block[64 * 1024];
    for (qint64 n; (n = in.read(block, sizeof block)) != 0;) {
        if (n < 0) {
            fail(in.errorString());
        }
        if (out.write(block, n) != n) {
            fail(out.errorString());
        }
    }
    if (!out.commit()) {
        fail(out.errorString());
    }
}

} // namespace pelm
