/*
 * Decides whether an MPEG stream suits the chosen disc type and puts the answer into words.
 * StreamKindMisfit() gives the end of a sentence, which MovieKindWarning() completes with the file
 * name and disc type; an empty text means no objection in both.
 */
#include "project/StreamKind.h"

namespace pelm {

QString StreamKindMisfit(MpegVideoKind kind, DiscType disc, bool movie) {
    if (kind == MpegVideoKind::Mpeg2 && disc != DiscType::Svcd) {
        return QStringLiteral("is an MPEG-2 stream, which a VCD cannot hold");
    }
    if (kind == MpegVideoKind::Mpeg1 && disc == DiscType::Svcd && movie) {
        return QStringLiteral("is an MPEG-1 movie, which an SVCD cannot hold");
    }
    return QString();
}

QString MovieKindWarning(const QString& file, MpegVideoKind kind, DiscType disc) {
    const QString misfit = StreamKindMisfit(kind, disc, true);
    if (misfit.isEmpty()) {
        return QString();
    }
    // Filling all three markers in one call keeps a "%2" inside a file name from being taken for a
    // marker.
    return QStringLiteral("%1 %2 (the disc type is %3).\r\nThe movie is added all the same: "
                          "change the disc type or take a movie of the other kind before the "
                          "image is made.")
        .arg(file, misfit, disc == DiscType::Svcd ? QStringLiteral("SVCD") : QStringLiteral("VCD"));
}

} // namespace pelm
