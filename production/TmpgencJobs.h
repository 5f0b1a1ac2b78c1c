#pragma once
// What our encoder program `pelm-tmpgenc` makes of one job of a batch file: the
// job's kind, the file it must write and how. Pure logic: the program runs the
// plans (ffmpeg for sound, jpeg2yuv | mpeg2enc and mplex for pictures).
//
// - A WAVE job saves the first audio stream of its audio source as 16-bit PCM.
// - An MPEG job with an audio-only stream converts the audio source to MPEG-1
//   layer II at the job's bit rate and sampling frequency, in stereo.
// - An MPEG job with a video stream encodes pictures: one picture when the job
//   has no P and no B frames, else the numbered run of pictures starting at the
//   source, each stretched to the job's size; MPEG-2 jobs as SVCD streams, MPEG-1
//   jobs as VCD streams; a system stream type adds a multiplex in the same format.
// Every other job is refused by name. A job never writes a file its type does
// not name (a WAVE job keeps away from the MPEG output name of its template),
// and every file name reaches a tool as an absolute path.
#include "production/BatchFile.h"

#include <QString>
#include <QStringList>

namespace pelm {

enum class TmpgencJobKind { Refused, Wave, MpegAudio, Video };

struct TmpgencJobPlan {
    TmpgencJobKind kind = TmpgencJobKind::Refused;
    QString refusal; // why the job is refused, for the user
    QString source;  // the file the job reads (the first picture of a run)
    QString output;  // the file the job must write, non-empty when it succeeds

    QStringList ffmpegArguments; // Wave, MpegAudio

    // Video
    bool still = false; // one picture, no P or B frames
    int width = 0;      // pictures are stretched to this size
    int height = 0;
    QString frameRate;      // jpeg2yuv -f
    QString format;         // mpeg2enc -f ("1", "4", "6", "7")
    bool mpeg2 = false;     // SVCD formats: mpeg2enc needs "-a 2" for square pixels
    bool multiplex = false; // mplex -f <format> makes the output from the stream

    // A line that says what the job does, for the log.
    QString describe() const;
};

// The plan of `job` (an item of the batch file's "List").
TmpgencJobPlan PlanTmpgencJob(const BatchItem& job);
// `plan` writing `output` instead of its own output: the work name under which
// the job is made before it takes the name the batch file gives.
TmpgencJobPlan PlanWritingTo(const TmpgencJobPlan& plan, const QString& output);
// The files `plan` reads: its source, and for a motion the pictures after it.
QStringList PlanInputs(const TmpgencJobPlan& plan);

// The pictures of a numbered run: `first` and the files that follow it by
// number (the digits that end the name before its extension, their width
// kept), as long as they exist. `first` alone when its name does not end in
// digits: the marked pages seq-1a.bmp, seq-2a.bmp ... of a select menu are
// one still each, not the frames of one motion.
QStringList NumberedPictures(const QString& first);

// jpeg2yuv's arguments for `frames` JPEGs named by the printf pattern `pattern`.
QStringList Jpeg2yuvArguments(const TmpgencJobPlan& plan, const QString& pattern, int frames);
// mpeg2enc's arguments writing `stream`.
QStringList Mpeg2encArguments(const TmpgencJobPlan& plan, const QString& stream);
// mplex's arguments turning `stream` into the job's output.
QStringList MplexArguments(const TmpgencJobPlan& plan, const QString& stream);

// A file name of a job handed to a tool: made absolute, so that a name such as
// "-version" can never be read as an option.
QString ToolFileArgument(const QString& path);
// The same for ffmpeg, which also reads "name:" as a protocol: the "file:"
// prefix makes every name a local file.
QString FfmpegFileArgument(const QString& path);

} // namespace pelm
