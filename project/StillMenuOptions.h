#pragma once
// What a still encoding takes from its surroundings: the disc's options as the
// main window holds them at call time, and the encoders' program files. Plain
// values, so that project code can hand them on without the encoders.
#include "project/DiscFormat.h"

#include <QString>

namespace pelm {

// What the encoders read from the main window at call time.
struct StillMenuOptions {
    TvSystem tv = TvSystem::Pal;
    DiscType disc = DiscType::Vcd20;
    bool xsvcd = false;        // "X": 720-wide full frames
    QString svcdHiRes = "120"; // mpeg2enc -T for an SVCD still
    QString vcdHiRes = "120";  // mpeg2enc -T for the VCD high-resolution picture
    QString vcdLoRes = "30";   // mpeg2enc -T for the VCD low-resolution picture
    int jpegQuality = 90;      // JPEGQ
};

// Program files of the tools, already looked up (tool folder or PATH).
struct StillTools {
    QString shell = "/bin/sh";
    QString jpeg2yuv = "jpeg2yuv";
    QString mpeg2enc = "mpeg2enc";
    QString mplex = "mplex";
};

} // namespace pelm
