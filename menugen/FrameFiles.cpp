#include "menugen/FrameFiles.h"

#include "platform/HandlerGuard.h"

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

} // namespace pelm
