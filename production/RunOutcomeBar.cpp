#include "production/RunOutcomeBar.h"

namespace pelm {

BurnBar RunStartBar() {
    BurnBar b;
    b.PosTextSuffix = QStringLiteral("%");
    return b;
}

BurnBar RunEndBar(bool succeeded) {
    BurnBar b = RunStartBar();
    if (succeeded) {
        b.PosTextPrefix = QStringLiteral("done ");
        b.Position = b.Max;
    } else {
        b.PosTextPrefix = QStringLiteral("failed at ");
    }
    return b;
}

} // namespace pelm
