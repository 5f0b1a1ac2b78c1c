#pragma once
// The kind of disc being made: its type and TV system, and what follows from
// them. The main window's radio buttons, the settings file, the project file and
// the tools' arguments each hold these in their own form; they are turned into
// these types where they are read and back where they are written, nowhere else.
#include <QSize>
#include <QString>
#include <optional>

namespace pelm {

// Radio buttons `VCD1` (VideoCD 1.1), `VCD` (VideoCD 2.0), `SVCD` (Super VideoCD).
enum class DiscType { Vcd11, Vcd20, Svcd };

// Radio buttons `sPAL` and `sNTSC`.
enum class TvSystem { Pal, Ntsc };

// The frame rate of the disc's movies: 25 for PAL; for NTSC the rate the user
// entered (edit `sNTSCf`), where a comma may stand for the decimal point. Empty
// when the text is no number above 0: a rate of 0 or below would make every frame
// number meaningless (and divide by zero when a frame becomes a time).
std::optional<double> DiscFrameRate(TvSystem tv, const QString& ntscRate);

// The size of a full-screen menu picture on the disc: a still (`still`) or a
// frame of a motion menu. 576 lines for PAL, 480 for NTSC; VCD motion frames
// have half of them. Stills are 704 wide, VCD motion frames 352 and SVCD motion
// frames 480; "X" (`xsvcd`) makes every SVCD picture 720 wide. The menu
// generator's page is the still of a VCD or SVCD without "X".
constexpr QSize MenuFrameSize(DiscType disc, TvSystem tv, bool still, bool xsvcd = false) {
    const int lines = tv == TvSystem::Pal ? 576 : 480;
    if (disc == DiscType::Svcd && xsvcd) {
        return {720, lines};
    }
    if (still) {
        return {704, lines};
    }
    if (disc == DiscType::Svcd) {
        return {480, lines};
    }
    return {352, lines / 2};
}

} // namespace pelm
