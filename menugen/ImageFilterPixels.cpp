/*
 * Gives a picture the three bytes per pixel that `Pixels::at` assumes.
 */
#include "menugen/ImageFilterPixels.h"

namespace pelm::filters {

void To24(QImage& picture) {
    if (picture.format() != kFilterFormat) {
        picture = picture.convertToFormat(kFilterFormat);
    }
}

} // namespace pelm::filters
