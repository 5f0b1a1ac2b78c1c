/*
 * Translates a batch job into a plan for other tools, or into a refusal that says why; no tool is
 * run here. PlanTmpgencJob picks the kind of job from its type texts, and PlanAudio or PlanVideo
 * reads the rest through one shared JobReader, which gathers the names of missing properties. An
 * audio plan already holds its complete ffmpeg arguments. For a video plan the functions at the
 * end build the arguments of jpeg2yuv, mpeg2enc and mplex.
 */
#include "production/TmpgencJobs.h"

#include "platform/StrUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace pelm {

namespace {

// Looks properties up in a job and remembers which were missing, so that a caller can read several
// values in a row and check ok() once. It keeps a reference to the job and a pointer into its
// source list, so the job must outlive the reader and stay unchanged.
class JobReader {
public:
    explicit JobReader(const BatchItem& job) : job_(job) {
        const BatchValue* list = FindBatchProperty(job, "Job.SourceList");
        if (list != nullptr && list->type == BatchType::Collection && !list->items.empty()) {
            source_ = &list->items.front();
        }
    }

    // The job's own property comes first; the first entry of its source list is asked only when
    // the job has none of that name. Further sources are not looked at.
    const BatchValue* find(const char* name) const {
        const BatchValue* v = FindBatchProperty(job_, name);
        if (v == nullptr && source_ != nullptr) {
            v = FindBatchProperty(*source_, name);
        }
        return v;
    }
    // The text of `name`; `ok` turns false when it is missing or not a text.
    QByteArray text(const char* name) {
        const BatchValue* v = find(name);
        // The empty result is only a filler until ok() is asked. A text that is present but empty
        // does not count as missing, which is why the planners test the file names for emptiness
        // themselves.
        if (v == nullptr || !v->isText()) {
            missing(name);
            return {};
        }
        return v->bytes;
    }
    QString fileName(const char* name) { return QFile::decodeName(text(name)); }
    qint64 integer(const char* name) {
        const BatchValue* v = find(name);
        if (v == nullptr || !v->isInteger()) {
            missing(name);
            return 0;
        }
        return v->integer;
    }

    bool ok() const { return missing_.isEmpty(); }
    QString missingText() const {
        return QStringLiteral("the job has no usable %1").arg(missing_.join(QStringLiteral(", ")));
    }

private:
    void missing(const char* name) {
        // A property asked for twice is named only once in the refusal.
        if (!missing_.contains(QLatin1String(name))) {
            missing_ << QLatin1String(name);
        }
    }

    const BatchItem& job_;
    const BatchItem* source_ = nullptr;
    QStringList missing_;
};

TmpgencJobPlan Refuse(const QString& why) {
    TmpgencJobPlan p;
    p.refusal = why;
    return p;
}

// MPEG frame rate codes.
QString FrameRateOf(qint64 code) {
    switch (code) {
    case 1:
        return QStringLiteral("23.976");
    case 2:
        return QStringLiteral("24");
    case 3:
        return QStringLiteral("25");
    case 4:
        return QStringLiteral("29.97");
    case 5:
        return QStringLiteral("30");
    // An empty text marks an unknown code, which PlanVideo turns into a refusal. The rates are
    // texts because they go unchanged into jpeg2yuv's arguments.
    default:
        return {};
    }
}

TmpgencJobPlan PlanAudio(JobReader& r, TmpgencJobKind kind) {
    TmpgencJobPlan p;
    p.kind = kind;
    p.source = r.fileName("Audio.SourceFileName");
    qint64 bitRate = 0;
    qint64 frequency = 0;
    // Bit rate and frequency are read only for MPEG audio, so a WAV job without them is not
    // refused.
    if (kind == TmpgencJobKind::Wave) {
        p.output = r.fileName("Job.OutputConfig_Wave.OutputFileName");
    } else {
        p.output = r.fileName("Job.OutputFileName");
        bitRate = r.integer("Job.MPEG.Audio.BitRate");
        frequency = r.integer("Job.MPEG.Audio.SamplingFrequency");
    }
    // This check must come before the ones below: a missing value reads as empty or 0 and would
    // get the wrong explanation.
    if (!r.ok()) {
        return Refuse(r.missingText());
    }
    if (p.source.isEmpty()) {
        return Refuse(QStringLiteral("the job names no audio source file"));
    }
    if (p.output.isEmpty()) {
        return Refuse(QStringLiteral("the job names no output file"));
    }
    // -nostdin keeps ffmpeg from waiting for keys, -y lets it replace an existing output without
    // asking, and 0:a:0 takes the first sound stream of the source and leaves out any picture.
    p.ffmpegArguments =
        QStringList{"-nostdin", "-y", "-i", FfmpegFileArgument(p.source), "-map", "0:a:0"};
    if (kind == TmpgencJobKind::Wave) {
        // The format is named: the output's name need not end in ".wav".
        p.ffmpegArguments << "-c:a"
                          << "pcm_s16le"
                          << "-f"
                          << "wav" << FfmpegFileArgument(p.output);
        return p;
    }
    if (bitRate <= 0) {
        return Refuse(QStringLiteral("no audio bit rate was chosen: pick one in the bit rate list "
                                     "(mpaBit) beside \"Convert To\""));
    }
    if (frequency <= 0) {
        return Refuse(QStringLiteral("the job has no audio sampling frequency"));
    }
    // The sound always comes out with two channels, whatever the source has. The output name has
    // to stay the last argument, because PlanWritingTo replaces exactly that one.
    p.ffmpegArguments << "-c:a"
                      << "mp2"
                      << "-b:a" << QString::number(bitRate) << "-ar" << QString::number(frequency)
                      << "-ac"
                      << "2"
                      << "-f"
                      << "mp2" << FfmpegFileArgument(p.output);
    return p;
}

TmpgencJobPlan PlanVideo(JobReader& r, bool multiplex) {
    TmpgencJobPlan p;
    p.kind = TmpgencJobKind::Video;
    p.multiplex = multiplex;
    p.source = r.fileName("Video.SourceFileName");
    p.output = r.fileName("Job.OutputFileName");
    // All values are read before the single check, so one refusal can list everything the job
    // lacks.
    const QByteArray stream = r.text("Job.MPEG.Video.StreamType");
    p.width = int(r.integer("Job.MPEG.Video.Width"));
    p.height = int(r.integer("Job.MPEG.Video.Height"));
    const qint64 pFrames = r.integer("Job.MPEG.Video.GOP_P_FrameCount");
    const qint64 bFrames = r.integer("Job.MPEG.Video.GOP_B_FrameCount");
    const qint64 rate = r.integer("Job.MPEG.Video.FrameRate");
    const QByteArray audio = r.text("Audio.SourceFileName");
    if (!r.ok()) {
        return Refuse(r.missingText());
    }
    // The sound property must exist but be empty. This also holds for jobs whose stream type
    // announces video and audio: they pass only when they name no sound file.
    if (!audio.isEmpty()) {
        return Refuse(QStringLiteral("a picture job with a sound source is not supported"));
    }
    if (stream == "MPEGVideoEncoder_StreamType_MPEG2") {
        p.mpeg2 = true;
    } else if (stream != "MPEGVideoEncoder_StreamType_MPEG1") {
        return Refuse(QStringLiteral("the video stream type %1 is not supported")
                          .arg(QString::fromLatin1(stream)));
    }
    p.still = pFrames == 0 && bFrames == 0;
    // The same number goes to both mpeg2enc and mplex after -f, so the encoding and the
    // multiplexing agree.
    p.format = p.mpeg2 ? (p.still ? "7" : "4") : (p.still ? "6" : "1");
    p.frameRate = FrameRateOf(rate);
    if (p.frameRate.isEmpty()) {
        return Refuse(QStringLiteral("the frame rate code %1 is not supported").arg(rate));
    }
    // The limits themselves are allowed: 16x16 and 4096x4096 pass, 15x16 does not.
    if (p.width < 16 || p.height < 16 || p.width > 4096 || p.height > 4096) {
        return Refuse(
            QStringLiteral("the picture size %1x%2 is not supported").arg(p.width).arg(p.height));
    }
    if (p.source.isEmpty()) {
        return Refuse(QStringLiteral("the job names no picture"));
    }
    if (p.output.isEmpty()) {
        return Refuse(QStringLiteral("the job names no output file"));
    }
    return p;
}

} // namespace

QString TmpgencJobPlan::describe() const {
    switch (kind) {
    case TmpgencJobKind::Wave:
        return QStringLiteral("sound of %1 to WAV %2").arg(source, output);
    case TmpgencJobKind::MpegAudio:
        return QStringLiteral("sound of %1 to MPEG audio %2").arg(source, output);
    case TmpgencJobKind::Video:
        // Both file names are filled in by one call, so a "%6" inside the source name is not
        // mistaken for the place of the output.
        return QStringLiteral("%1 %2 %3x%4 from %5 to %6")
            .arg(still ? QStringLiteral("still") : QStringLiteral("motion"),
                 mpeg2 ? QStringLiteral("MPEG-2") : QStringLiteral("MPEG-1"))
            .arg(width)
            .arg(height)
            .arg(source, output);
    case TmpgencJobKind::Refused:
        break;
    }
    return QStringLiteral("refused: ") + refusal;
}

TmpgencJobPlan PlanTmpgencJob(const BatchItem& job) {
    JobReader r(job);
    const QByteArray fileType = r.text("Job.OutputFileType");
    // Checked after each type text, since the type decides which properties are needed next. A WAV
    // job, for example, is planned without ever asking for the stream type.
    if (!r.ok()) {
        return Refuse(r.missingText());
    }
    if (fileType == "MPEGEncodeJob_OutputFileType_WAVE") {
        return PlanAudio(r, TmpgencJobKind::Wave);
    }
    if (fileType != "MPEGEncodeJob_OutputFileType_MPEG") {
        return Refuse(QStringLiteral("the output file type %1 is not supported")
                          .arg(QString::fromLatin1(fileType)));
    }
    const QByteArray streamType = r.text("Job.MPEG.OutputStreamType");
    if (!r.ok()) {
        return Refuse(r.missingText());
    }
    if (streamType == "MPEG_OutputStreamType_AudioOnly") {
        return PlanAudio(r, TmpgencJobKind::MpegAudio);
    }
    if (streamType == "MPEG_OutputStreamType_VideoOnly") {
        return PlanVideo(r, false);
    }
    if (streamType == "MPEG_OutputStreamType_System_VideoOnly" ||
        streamType == "MPEG_OutputStreamType_System_VideoAudio") {
        return PlanVideo(r, true);
    }
    return Refuse(QStringLiteral("the output stream type %1 is not supported")
                      .arg(QString::fromLatin1(streamType)));
}

TmpgencJobPlan PlanWritingTo(const TmpgencJobPlan& plan, const QString& output) {
    TmpgencJobPlan p = plan;
    // The output is held twice in an audio plan, as a field and inside the ffmpeg arguments, and
    // both must change together. A video plan has no ffmpeg arguments, so there the field is
    // enough.
    p.output = output;
    // ffmpeg's output ends its arguments.
    if (!p.ffmpegArguments.isEmpty()) {
        p.ffmpegArguments.last() = FfmpegFileArgument(output);
    }
    return p;
}

QStringList PlanInputs(const TmpgencJobPlan& plan) {
    // A motion job names only the first picture of its series; stills and sound jobs have the
    // source as their single input.
    if (plan.kind == TmpgencJobKind::Video && !plan.still) {
        return NumberedPictures(plan.source);
    }
    return {plan.source};
}

QStringList NumberedPictures(const QString& first) {
    const QFileInfo info(first);
    const QString base = info.completeBaseName();
    static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch m = digits.match(base);
    // The first name is listed without a look at the disk, so the result is never empty.
    QStringList files{first};
    if (!m.hasMatch()) {
        return files;
    }
    const QString ext = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    const int width = int(m.capturedLength(1));
    // For pic08.jpg the width is 2, and the search goes on with pic09.jpg and pic10.jpg up to the
    // first number without a file; pictures after a gap are not found. The width is only a
    // minimum, so 99 is followed by 100.
    for (qint64 n = m.captured(1).toLongLong() + 1;; ++n) {
        const QString name = base.left(m.capturedStart(1)) +
                             QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) +
                             base.mid(m.capturedEnd(1)) + ext;
        const QString path = info.dir().filePath(name);
        if (!QFileInfo(path).isFile()) {
            return files;
        }
        files << path;
    }
}

// Needs a video plan, because only PlanVideo sets the frame rate. "-I p" declares the pictures as
// progressive.
QStringList Jpeg2yuvArguments(const TmpgencJobPlan& plan, const QString& pattern, int frames) {
    return {"-n", QString::number(frames), "-f", plan.frameRate, "-I", "p", "-j", pattern};
}

QStringList Mpeg2encArguments(const TmpgencJobPlan& plan, const QString& stream) {
    QStringList a{"-v", "1", "-f", plan.format};
    // SVCD formats refuse jpeg2yuv's square pixels unless told the display aspect.
    if (plan.mpeg2) {
        a << "-a"
          << "2";
    }
    a << "-o" << ToolFileArgument(stream);
    return a;
}

QStringList MplexArguments(const TmpgencJobPlan& plan, const QString& stream) {
    // mplex reads -o as a printf format.
    return {"-f", plan.format, "-o", PrintfLiteral(ToolFileArgument(plan.output)),
            ToolFileArgument(stream)};
}

QString ToolFileArgument(const QString& path) {
    // An absolute path does not depend on the tool's working folder and does not begin with "-",
    // so a file name cannot be read as an option.
    return QFileInfo(path).absoluteFilePath();
}

QString FfmpegFileArgument(const QString& path) {
    // The prefix names ffmpeg's file protocol, so a colon in the path is not taken for the end of
    // another protocol's name.
    return QStringLiteral("file:") + ToolFileArgument(path);
}

} // namespace pelm
