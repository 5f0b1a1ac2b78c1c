#pragma once
// The black pictures a still menu is painted on, one per disc type and TV
// system: "bpal.bmp" and "bntsc.bmp" for SVCD, "bpalv.bmp" and "bntscv.bmp"
// for VCD, 704 x 576 for PAL and 704 x 480 for NTSC, in the program folder.
// They are our own, drawn here, and written only when missing, so a picture
// the user painted is never replaced.
#include "project/DiscFormat.h"

#include <QImage>
#include <QString>

namespace pelm {

// The template's name for the disc type and TV system.
QString PaintTemplateName(DiscType disc, TvSystem tv);
// The plain picture of a template.
QImage PaintTemplatePicture(TvSystem tv);
// Writes the missing templates into `appDir`; false when one could not be
// written.
bool PlacePaintTemplates(const QString& appDir);

} // namespace pelm
