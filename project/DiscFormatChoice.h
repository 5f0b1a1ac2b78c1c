#pragma once
// The disc type and TV system as the Settings page's radio buttons show them:
// where the main window hands the disc format on, it reads it here.
#include "project/DiscFormat.h"

namespace pelm {

class TSettingsPage;

// `VCD1` gives VideoCD 1.1, `SVCD` Super VideoCD, anything else VideoCD 2.0.
DiscType ChosenDiscType(const TSettingsPage& page);
// `sNTSC` gives NTSC, anything else PAL.
TvSystem ChosenTvSystem(const TSettingsPage& page);

} // namespace pelm
