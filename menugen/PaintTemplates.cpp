/*
 * Names and draws the black still-menu templates and saves one per disc and TV pairing into a
 * folder, passing over files already there.
 */
#include "menugen/PaintTemplates.h"
#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"

#include <QFileInfo>

namespace pelm {

QString PaintTemplateName(DiscType disc, TvSystem tv) {
    const QString base = tv == TvSystem::Ntsc ? QStringLiteral("bntsc") : QStringLiteral("bpal");
    // Each disc type but Svcd gets the "v": Vcd20 with Ntsc gives "bntscv.bmp".
    return base + (disc == DiscType::Svcd ? QString() : QStringLiteral("v")) +
           QStringLiteral(".bmp");
}

QImage PaintTemplatePicture(TvSystem tv) {
    QImage picture(704, tv == TvSystem::Ntsc ? 480 : 576, QImage::Format_RGB888);
    picture.fill(Qt::black);
    return picture;
}

bool PlacePaintTemplates(const QString& appDir) {
    bool ok = true;
    // Vcd20 stands in for the types other than Svcd, which all share its names.
    for (DiscType disc : {DiscType::Svcd, DiscType::Vcd20}) {
        for (TvSystem tv : {TvSystem::Pal, TvSystem::Ntsc}) {
            const QString file = appDir + QLatin1Char('/') + PaintTemplateName(disc, tv);
            if (QFileInfo::exists(file)) {
                continue;
            }
            try {
                WriteFileAtomically(file, [&](const QString& part) {
                    return PaintTemplatePicture(tv).save(part, "BMP");
                });
            } catch (const EInOutError&) {
                // A failed write does not end the loops: the remaining templates are still tried.
                ok = false;
            }
        }
    }
    return ok;
}

} // namespace pelm
