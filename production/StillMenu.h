#pragma once
// Still menus from pictures: a picture is drawn onto a frame of the disc's still
// size, written as a 4:2:0 JPEG, encoded by jpeg2yuv and mpeg2enc in one shell
// pipeline and wrapped into a menu MPEG by mplex. A VCD still carries a high and a
// low resolution picture, an SVCD still one picture.
#include "frame/ToolRun.h"
#include "platform/Process.h"
#include "project/DiscFormat.h"
#include "project/StillMenuOptions.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace pelm {

// Frame size of a LoadToJPEG mode: 1 PAL full, 2 NTSC full, 3 PAL low, 4 NTSC low.
QSize StillFrameSize(int mode, bool xsvcd);

// The largest still target size (mpeg2enc -T, in kilobytes) taken from an edit.
constexpr int kMaxStillTargetSize = 10000;
// The still target size typed into an edit as a number: raises the conversion
// error "'%s' is not a valid integer value" for a text that is no whole number
// and EConvertError for one out of range, so that nothing else reaches the
// encoder's shell script.
int StillTargetSize(const QString& text);

// jpeg2yuv's -j operand for `frames`: a file, or a file whose name (never its
// folder) holds jpeg2yuv's number pattern ("seq-%0.7d.jpg"). jpeg2yuv reads
// the operand as a printf format, so a "%" of the folder is doubled.
QString Jpeg2yuvFrames(const QString& frames);

// The shell pipeline jpeg2yuv | mpeg2enc that encodes one JPEG frame into an
// elementary still stream. `format` is mpeg2enc's -f ("6" VCD, "7" SVCD); SVCD
// formats get "-a 2" because the frames have square pixels.
ToolCommand EncoderRun(const StillTools& tools, const QString& rate, const QString& frame,
                       const QString& size, const QString& format, const QString& stream);
// mplex wrapping `streams` (high resolution first) into `target`.
ToolCommand MultiplexerRun(const StillTools& tools, const QString& format, const QString& target,
                           const QStringList& streams);

// The picture stretched over a black frame of `mode`'s size (a null picture leaves
// the frame black).
QImage LoadToJPEG(const QString& fileName, int mode, bool xsvcd);

// Where the work of one still encoding goes.
// The members have initialisers so that a job may name only its first ones.
struct StillJob {
    QString workDir{};  // private folder for the JPEG frames
    QString hiStream{}; // SVCD: the one stream; VCD: the high-resolution stream
    QString loStream{}; // VCD: the low-resolution stream
    QString target{};   // the menu MPEG
    // The JPEG frames jpeg2yuv reads (a file, or one whose name holds its -j
    // number pattern: see Jpeg2yuvFrames): the full frame, and for a VCD the
    // low-resolution one. Empty: "1a.jpeg" and "1l.jpeg" in workDir, where
    // EncodeStill writes the picture's frames.
    QString hiFrame{};
    QString loFrame{};
};

struct StillResult {
    bool ok = false;
    QString message; // why it failed
};

// The commands of `job` in the order they run, for the given options.
QList<ToolCommand> StillCommands(const StillTools& tools, const StillMenuOptions& options,
                                 const StillJob& job);

// Encodes the JPEG frames of `job`, already written, into its still menu: every
// still of the program, from a picture or from the menu generator's page, goes
// through here. An XSVCD still (SVCD with "X") has 720-wide frames, which
// mpeg2enc refuses in its SVCD still format: it is encoded in the SVCD format
// (-f 4) and multiplexed as an SVCD still. Success means every stream and the
// target exist and are not empty (mplex can end with exit code 1 on an
// under-run warning and still write a usable still). `progress` (may be empty)
// is called after each tool run.
StillResult EncodeStillFrames(const StillMenuOptions& options, const StillTools& tools,
                              const StillJob& job, const ToolRunner& run,
                              const std::function<void(int step, int steps)>& progress = {});

// Writes the frames of `picture` for `job` and encodes them (EncodeStillFrames).
StillResult EncodeStill(const QString& picture, const StillMenuOptions& options,
                        const StillTools& tools, const StillJob& job, const ToolRunner& run,
                        const std::function<void(int step, int steps)>& progress = {});

// The tools as the tool table finds them (tools folder or PATH); a missing tool
// keeps its bare name, so that the run reports it.
StillTools FindStillTools();

// Encodes `picture` into the still menu `target`; the frames and streams go into a
// private temporary folder that is removed afterwards.
StillResult PictureToMPEG2Enc(const QString& picture, const QString& target,
                              const StillMenuOptions& options, const StillTools& tools,
                              const ToolRunner& run);

// "Encode a picture to Still-Menu": asks for a picture and for the target, then
// encodes; a failure is shown to the user. False when a dialog was cancelled or
// the encoding failed.
bool CallTMPGEnc(const StillMenuOptions& options, const StillTools& tools, const ToolRunner& run);

} // namespace pelm
