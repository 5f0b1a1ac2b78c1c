#include "production/BarDisplay.h"

#include "frame/ALProgressBarWidget.h"

namespace pelm {

BurnBar BarState(const TALProgressBar* bar) {
    BurnBar b;
    b.Min = bar->Min();
    b.Max = bar->Max();
    b.Position = bar->Position();
    b.PosTextPrefix = bar->PosTextPrefix();
    b.PosTextSuffix = bar->PosTextSuffix();
    return b;
}

// The position comes last: the bar keeps a position outside its old range out.
void ShowBar(TALProgressBar* bar, const BurnBar& b) {
    bar->SetMin(b.Min);
    bar->SetMax(b.Max);
    bar->SetPosTextPrefix(b.PosTextPrefix);
    bar->SetPosTextSuffix(b.PosTextSuffix);
    bar->SetPosition(b.Position);
}

} // namespace pelm
