#pragma once
// Motion menus from numbered JPEG frames: jpeg2yuv | mpeg2enc in one shell
// pipeline writes the video stream, mplex makes the menu MPEG from it (with an
// optional audio stream). The pipeline's output lines are read by
// TMpeg2EncDisplay (production/Mpeg2EncOutput.h).
#include "production/StillMenu.h"

#include <QString>
#include <functional>

namespace pelm {

// The shell pipeline that encodes the frames `<frameDir>seq-NNNNNNN.jpg` (the
// folder of one menu run, with its trailing "/") into
// `stream`: 25 frames/s for PAL, else 29.97; an SVCD is encoded as MPEG-2 (with
// "-a 2", the frames having square pixels), a VCD as MPEG-1. `size` is the
// target size edit's text, which must hold a whole number.
ToolCommand MotionEncoderRun(const StillTools& tools, const QString& frameDir, TvSystem tv,
                             DiscType disc, const QString& size, const QString& stream);
// mplex making `menu` from `stream` and, when not empty, `audio`: "-f 4" for
// SVCD, "-f 1" for VCD (a VCD must not hold the MPEG-2 stream "-f 4" makes).
ToolCommand MotionMultiplexerRun(const StillTools& tools, DiscType disc, const QString& menu,
                                 const QString& stream, const QString& audio);

// Where the video stream goes: `target` itself, unless `target` is the menu
// file (".mpg") that mplex writes from it; then a work file in `tempDir`.
QString MotionStreamFile(const QString& target, DiscType disc, const QString& tempDir);

// One motion menu encoding: the two runs and the files they write.
struct MotionMenuJob {
    ToolCommand encode;
    ToolCommand mux;
    QString stream; // what mpeg2enc writes
    QString menu;   // Target with the extension ".mpg", what mplex writes
};
MotionMenuJob PlanMotionMenu(const StillTools& tools, const QString& frameDir,
                             const QString& tempDir, const QString& target, TvSystem tv,
                             DiscType disc, const QString& size, const QString& audio);

struct MotionMenuResult {
    QString missing;      // the file that is missing or empty, "" when the menu was made
    bool stopped = false; // a run was stopped (Break): the files it began are removed
};

// Runs the job: `runEncoder` runs the encoder pipeline, `runMux` the
// multiplexer; `stopped`, asked after each run, says whether the
// user stopped it. Files of an earlier run are removed first; the result is
// judged by the files, not by exit codes (mplex may end with 1 and a usable
// menu). A stopped run leaves neither the stream nor the menu behind, so that
// no half-made menu passes for a made one.
MotionMenuResult EncodeMotionMenu(const MotionMenuJob& job, const ToolRunner& runEncoder,
                                  const ToolRunner& runMux,
                                  const std::function<bool()>& stopped = nullptr);

} // namespace pelm
