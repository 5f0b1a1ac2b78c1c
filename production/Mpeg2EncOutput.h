#pragma once
// The output of the motion menu encoder (jpeg2yuv | mpeg2enc) as the Log tab
// shows it: a frame read by jpeg2yuv or started by mpeg2enc moves one of two
// progress bars; every other line goes to the log.
#include "production/CdrdaoOutput.h"

#include <QString>
#include <optional>

namespace pelm {

// The two bars of one encoder run and the reading of its lines.
class TMpeg2EncDisplay {
public:
    // Both bars at 0 with `frameTotal` (frames plus copies) as their maximum.
    explicit TMpeg2EncDisplay(int frameTotal);

    BurnBar ALProgressBar2; // JPEG to YUV
    BurnBar ALProgressBar5; // encoding
    bool ALProgressBar5Visible = true;

    // One output line: a frame read by jpeg2yuv or started by mpeg2enc moves its
    // bar by one (never past its maximum); the text of any other line is given
    // back for the log.
    std::optional<QString> RunningMPEG2Enc(const QString& line);
    // The bars after the run: the first full with "% done", the second hidden.
    void Finish();
    // The bars after a run stopped with Break: the first stays where the
    // encoder got to and says "Stopped at ...%", the second hidden.
    void Stopped();
};

} // namespace pelm
