/*
 * Makes the item bar's states for a run: the blank start, the outcome laid over it, and the choice
 * between that outcome and a bar some reader has already moved.
 */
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

BurnBar RunFinalBar(const BurnBar& shown, bool succeeded) {
    const BurnBar start = RunStartBar();
    // One differing field is enough for the bar to be kept.
    const bool untouched =
        shown.Min == start.Min && shown.Max == start.Max && shown.Position == start.Position &&
        shown.PosTextPrefix == start.PosTextPrefix && shown.PosTextSuffix == start.PosTextSuffix;
    return untouched ? RunEndBar(succeeded) : shown;
}

} // namespace pelm
