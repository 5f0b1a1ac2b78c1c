/*
 * Supplies default background pictures for both covers, a vertical dark blue gradient at the exact
 * cover size. PlaceCoverPictures checks each side's file, and paints and saves a picture only
 * where none exists.
 */
#include "cover/CoverPictures.h"

#include "cover/CoverDesign.h"
#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>

namespace pelm {

QString FrontCoverFile(const QString& appDir) {
    return appDir + QStringLiteral("/cdfront.jpg");
}

QString RearCoverFile(const QString& appDir) {
    return appDir + QStringLiteral("/cdback.jpg");
}

QImage PlainCoverPicture(int width) {
    QImage picture(width, kCoverHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, 0, kCoverHeight);
    shade.setColorAt(0, QColor(24, 40, 96));
    shade.setColorAt(1, QColor(4, 8, 24));
    painter.fillRect(picture.rect(), shade);
    return picture;
}

bool PlaceCoverPictures(const QString& appDir) {
    bool ok = true;
    const std::pair<QString, int> pictures[] = {{FrontCoverFile(appDir), kFrontCoverWidth},
                                                {RearCoverFile(appDir), kRearCoverWidth}};
    for (const auto& [file, width] : pictures) {
        if (QFileInfo::exists(file))
            continue;
        // The try sits inside the loop, so a failure on the front still lets the rear be written.
        // Only EInOutError turns into a false result; other exceptions leave the function.
        try {
            WriteFileAtomically(file, [&, w = width](const QString& part) {
                SaveJpeg(PlainCoverPicture(w), part, 90);
                return true;
            });
        } catch (const EInOutError&) {
            ok = false;
        }
    }
    return ok;
}

} // namespace pelm
