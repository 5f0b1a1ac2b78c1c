/*
 * Gives PAL a fixed frame rate and reads the NTSC rate from the user's text, or returns nothing.
 */
#include "project/DiscFormat.h"

#include "platform/StrUtils.h"

namespace pelm {

std::optional<double> DiscFrameRate(TvSystem tv, const QString& ntscRate) {
    if (tv == TvSystem::Pal) {
        return 25.0;
    }
    if (ntscRate == QLatin1String("29.97") || ntscRate == QLatin1String("29,97")) {
        return 29.97;
    }
    // A copy, since replace() changes its string in place and ntscRate is const.
    QString text = ntscRate;
    double rate = 0;
    if (!TryStrToFloat(text.replace(QLatin1Char(','), QLatin1Char('.')), rate) || rate <= 0) {
        return std::nullopt;
    }
    return rate;
}

} // namespace pelm
