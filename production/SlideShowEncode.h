#pragma once
// A slide show's pictures encoded into their still MPEGs, one still menu
// each, where project/SlideShow.h names the files and pastes them.
#include "production/StillMenu.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pelm {

// A picture that could not be encoded, and why.
struct SlideFailure {
    QString picture;
    QString reason;
};
// Encodes every picture into its file of SlideShowFiles. A failed picture does
// not stop the others. `progress` (may be empty) hears after each picture how
// many are done. When `stopped` (may be empty) answers true after a picture
// (the user pressed Break), the pictures not yet encoded are reported as such.
std::vector<SlideFailure> ConvertSlideShow(const QStringList& pictures, const QString& appDir,
                                           const StillMenuOptions& options, const StillTools& tools,
                                           const ToolRunner& run,
                                           const std::function<void(int done)>& progress = {},
                                           const std::function<bool()>& stopped = {});
// The message after a conversion: success only when nothing failed, else every
// failed picture with its reason.
QString SlideConvertMessage(const std::vector<SlideFailure>& failures);

} // namespace pelm
