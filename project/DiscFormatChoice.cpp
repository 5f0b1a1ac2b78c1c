/*
 * Reads the disc type and TV system off the page's radio buttons, falling back on VideoCD 2.0 and
 * PAL when no tested button is checked.
 */
#include "project/DiscFormatChoice.h"

#include "frame/SettingsPage.h"

#include <QRadioButton>

namespace pelm {

DiscType ChosenDiscType(const TSettingsPage& page) {
    if (page.SVCD->isChecked()) {
        return DiscType::Svcd;
    }
    if (page.VCD1->isChecked()) {
        return DiscType::Vcd11;
    }
    return DiscType::Vcd20;
}

TvSystem ChosenTvSystem(const TSettingsPage& page) {
    return page.sNTSC->isChecked() ? TvSystem::Ntsc : TvSystem::Pal;
}

} // namespace pelm
