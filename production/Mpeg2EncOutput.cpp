/*
 * Encoder output drives the bars by counting: each line is searched for one of two fixed markers,
 * and no frame number is read from it. The total given at construction therefore sets the scale,
 * and `Finish` or `Stopped` sets the closing texts.
 */
#include "production/Mpeg2EncOutput.h"

#include <algorithm>

namespace pelm {

TMpeg2EncDisplay::TMpeg2EncDisplay(int frameTotal) {
    for (BurnBar* bar : {&ALProgressBar2, &ALProgressBar5}) {
        bar->Min = 0;
        // A negative total becomes 0, which makes Min and Max equal, so no line moves the bar.
        bar->Max = std::max(0, frameTotal);
        bar->Position = 0;
    }
}

std::optional<QString> TMpeg2EncDisplay::RunningMPEG2Enc(const QString& line) {
    BurnBar* bar = nullptr;
    QString suffix;
    if (line.contains(QLatin1String("INFO: [jpeg2yuv] Processing"))) {
        bar = &ALProgressBar2;
        suffix = QStringLiteral("% from JPG to YUV");
    } else if (line.contains(QLatin1String("INFO: [mpeg2enc] Enc1"))) {
        bar = &ALProgressBar5;
        suffix = QStringLiteral("% to MPV");
    } else {
        return line;
    }
    bar->PosTextPrefix = QStringLiteral("converted ");
    bar->PosTextSuffix = suffix;
    // With Max at 3, a fourth matching line still sets the texts but leaves Position at 3.
    if (bar->Position < bar->Max) {
        bar->SetPosition(bar->Position + 1);
    }
    return std::nullopt;
}

void TMpeg2EncDisplay::Finish() {
    ALProgressBar2.PosTextPrefix.clear();
    ALProgressBar2.SetPosition(ALProgressBar2.Max);
    ALProgressBar2.PosTextSuffix = QStringLiteral("% done");
    ALProgressBar5Visible = false;
}

void TMpeg2EncDisplay::Stopped() {
    ALProgressBar2.PosTextPrefix = QStringLiteral("Stopped at ");
    ALProgressBar2.PosTextSuffix = QStringLiteral("%");
    ALProgressBar5Visible = false;
}

} // namespace pelm
