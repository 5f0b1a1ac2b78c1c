#pragma once
// Whether a file can be a movie of a (Super) Video CD: an MPEG-1 or MPEG-2
// program stream with MPEG video, as vcdxbuild takes it. Read with the FFmpeg
// libraries, so that a wrong file is refused where it enters, not at the build.
#include <QString>

namespace pelm {

// Why `file` is no MPEG-1/2 program stream ("the file does not exist", "it is
// an AVI file", ...); empty when it is one.
QString MpegProgramStreamProblem(const QString& file);

// The kind of the first video stream of `file`, read with the same libraries:
// a VCD takes MPEG-1 video only, an SVCD's movies are MPEG-2. Unknown for a
// file that cannot be read or holds no MPEG video.
enum class MpegVideoKind { Unknown, Mpeg1, Mpeg2 };
MpegVideoKind MpegVideoKindOf(const QString& file);

} // namespace pelm
