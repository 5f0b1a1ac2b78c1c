#include "menugen/PaintTemplates.h"
#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"

#include <QFileInfo>

namespace pelm {

QString PaintTemplateName(bool svcd, bool ntsc) {
    const QString base = ntsc ? QStringLiteral("bntsc") : QStringLiteral("bpal");
    return base + (svcd ? QString() : QStringLiteral("v")) + QStringLiteral(".bmp");
}

QImage PaintTemplatePicture(bool ntsc) {
    QImage picture(704, ntsc ? 480 : 576, QImage::Format_RGB888);
    picture.fill(Qt::black);
    return picture;
}

bool PlacePaintTemplates(const QString& appDir) {
    bool ok = true;
    for (bool svcd : {true, false}) {
        for (bool ntsc : {false, true}) {
            const QString file = appDir + QLatin1Char('/') + PaintTemplateName(svcd, ntsc);
            if (QFileInfo::exists(file)) {
                continue;
            }
            try {
                WriteFileAtomically(file, [&](const QString& part) {
                    return PaintTemplatePicture(ntsc).save(part, "BMP");
                });
            } catch (const EInOutError&) {
                ok = false;
            }
        }
    }
    return ok;
}

} // namespace pelm
