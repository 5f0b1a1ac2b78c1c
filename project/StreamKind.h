#pragma once
// Whether a stream's kind fits the disc type: a VCD holds MPEG-1 streams only
// (vcdxbuild builds a VCD with MPEG-2 tracks in it after a mere warning, and
// players cannot show them), an SVCD's movies are MPEG-2.
#include "platform/MpegProbe.h"
#include "project/DiscFormat.h"

#include <QString>

namespace pelm {

// Why a stream of `kind` does not fit `disc`, as the end of a sentence that
// names the file ("is an MPEG-2 stream, which a VCD cannot hold"); `movie` for
// a track (an SVCD may hold MPEG-1 only in other items). Empty when it fits
// or the kind is unknown.
QString StreamKindMisfit(MpegVideoKind kind, DiscType disc, bool movie);

// The message when a movie whose kind does not fit `disc` is added: it names
// the file, and says that it is added all the same (the disc type may change
// before the build, which asks again). Empty when it fits.
QString MovieKindWarning(const QString& file, MpegVideoKind kind, DiscType disc);

} // namespace pelm
