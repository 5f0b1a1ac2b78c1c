#pragma once
// A picture job of the encoder batch file with the properties pelm-tmpgenc reads,
// in the forms the menu generator's jobs carry them.
#include "production/BatchFile.h"

#include <QString>

namespace pelm::testing {

struct VideoJob {
    const char* outputStream;
    const char* videoStream;
    int width, height, frameRate, p, b;
};

inline BatchItem PictureJob(const VideoJob& j, const QString& picture = "/s/seq-0000000.bmp",
                            const QString& output = "/s/out.mpv") {
    using V = BatchValue;
    BatchItem source{{"Video.SourceFileName", V::FileName(picture)},
                     {"Audio.SourceFileName", V::Str("")}};
    return {{"Job.MPEG.OutputStreamType", V::Ident(j.outputStream)},
            {"Job.MPEG.Video.StreamType", V::Ident(j.videoStream)},
            {"Job.MPEG.Video.Width", V::Int(j.width)},
            {"Job.MPEG.Video.Height", V::Int(j.height)},
            {"Job.MPEG.Video.FrameRate", V::Int(j.frameRate)},
            {"Job.MPEG.Video.GOP_P_FrameCount", V::Int(j.p)},
            {"Job.MPEG.Video.GOP_B_FrameCount", V::Int(j.b)},
            {"Job.SourceList", V::Collection({source})},
            {"Job.OutputFileName", V::FileName(output)},
            {"Job.OutputFileType", V::Ident("MPEGEncodeJob_OutputFileType_MPEG")}};
}

} // namespace pelm::testing
