/*
 * Rewrites the stream id of an encoded still in memory and then writes the result out. The whole
 * source is read first, so no start code can be split between two blocks, and a write error is
 * raised again as EInOutError, the type the read errors have.
 */
#include "production/StillStreamId.h"

#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"

#include <QFile>

namespace pelm {

int MarkStillStreamId(QByteArray& bytes) {
    // The length is given because the code begins with zero bytes, which would otherwise end the
    // text at once.
    static const QByteArray kStart("\x00\x00\x01\xE0", 4);
    int changed = 0;
    qsizetype at = bytes.indexOf(kStart);
    while (at >= 0) {
        bytes[at + 3] = char(0xE1);
        ++changed;
        at = bytes.indexOf(kStart, at + 4);
    }
    return changed;
}

void CopyStillWithStreamId(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        throw EInOutError(
            QStringLiteral("The encoded still %1 could not be read: %2. The encoder may have "
                           "failed; see the Log tab.")
                .arg(source, in.errorString()));
    }
    QByteArray bytes = in.readAll();
    if (bytes.isEmpty()) {
        throw EInOutError(QStringLiteral("The encoded still %1 is empty. The encoder may have "
                                         "failed; see the Log tab.")
                              .arg(source));
    }
    MarkStillStreamId(bytes);
    try {
        WriteFileAtomically(target, bytes);
    } catch (const EWriteError& e) {
        throw EInOutError(
            QStringLiteral("The still menu %1 could not be written: %2.").arg(target, e.reason()));
    }
}

} // namespace pelm
