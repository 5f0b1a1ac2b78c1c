// What pelm-tmpgenc makes of a job: the commands of the audio jobs, the encoder
// settings of picture jobs, and the jobs it refuses by name.
#include "production/TmpgencJobs.h"
#include "production/AudioBatchJobs.h"
#include "production/VideoJobFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

using V = BatchValue;

// Leaves the source and output names to PictureJob's defaults, which is where the /s/out.mpv in
// the mplex check comes from.
BatchItem Job(const VideoJob& j) {
    return PictureJob(j);
}

// Searches depth first through nested collections. The return ends only the level where the name
// was found, so the same name in another collection is set too. A name found nowhere changes
// nothing and is not reported, so a misspelt property leaves the job as it was.
void Set(BatchItem& item, const QByteArray& name, const BatchValue& v) {
    for (BatchProperty& p : item) {
        if (p.name == name) {
            p.value = v;
            return;
        }
        if (p.value.type == BatchType::Collection) {
            for (BatchItem& inner : p.value.items) {
                Set(inner, name, v);
            }
        }
    }
}

} // namespace

TEST(TmpgencJobs, AudioJobsBecomeFfmpegRuns) {
    const TmpgencJobPlan wav = PlanTmpgencJob(BatchJobs(WaveBatchJob("/m/c.mpg", "/m/c.wav"))[0]);
    EXPECT_EQ(wav.kind, TmpgencJobKind::Wave);
    EXPECT_EQ(wav.output, "/m/c.wav"); // never the template's D:\voya7.mpg
    // The order matters to ffmpeg: options after the input name apply to the output. -nostdin
    // keeps it from waiting for keys and -y from asking about an existing file. The file: prefix
    // keeps a name from being read as an option or another protocol.
    EXPECT_EQ(wav.ffmpegArguments,
              (QStringList{"-nostdin", "-y", "-i", "file:/m/c.mpg", "-map", "0:a:0", "-c:a",
                           "pcm_s16le", "-f", "wav", "file:/m/c.wav"}));

    // The bit rate is given in bits a second and reaches -b:a unchanged, while 44100 Hz and two
    // channels are written out in the command.
    const TmpgencJobPlan mp2 =
        PlanTmpgencJob(BatchJobs(ConvertBatchJob("/m/c.mpg", "/m/c.mpa", 128000))[0]);
    EXPECT_EQ(mp2.kind, TmpgencJobKind::MpegAudio);
    EXPECT_EQ(
        mp2.ffmpegArguments,
        (QStringList{"-nostdin", "-y", "-i", "file:/m/c.mpg", "-map", "0:a:0", "-c:a", "mp2",
                     "-b:a", "128000", "-ar", "44100", "-ac", "2", "-f", "mp2", "file:/m/c.mpa"}));

    // Run under a work name, only the output changes.
    const TmpgencJobPlan work = PlanWritingTo(mp2, "/m/.work/c.mpa");
    EXPECT_EQ(work.output, "/m/.work/c.mpa");
    EXPECT_EQ(work.ffmpegArguments.size(), mp2.ffmpegArguments.size());
    // The command has 17 arguments and the output is the last, so the first 16 must be equal in
    // both plans.
    EXPECT_EQ(work.ffmpegArguments.mid(0, 16), mp2.ffmpegArguments.mid(0, 16));
    EXPECT_EQ(work.ffmpegArguments.last(), "file:/m/.work/c.mpa");
    // Inputs come back as plain paths, without the file: prefix they carry in the ffmpeg
    // arguments.
    EXPECT_EQ(PlanInputs(mp2), QStringList{"/m/c.mpg"});

    // A bit rate of 0 is refused at planning time, before a command exists, and the refusal names
    // the property at fault.
    const TmpgencJobPlan none =
        PlanTmpgencJob(BatchJobs(ConvertBatchJob("/m/c.mpg", "/m/c.mpa", 0))[0]);
    EXPECT_EQ(none.kind, TmpgencJobKind::Refused);
    EXPECT_TRUE(none.refusal.contains("mpaBit"));
}

TEST(TmpgencJobs, PictureJobsTakeTheEncoderFormatOfTheirStreamAndGop) {
    struct Case {
        VideoJob job;
        const char* format;
        bool still, mpeg2, multiplex;
        QString rate;
    };
    // The four rows pair each stream type with motion and still. MPEG-2 gives format 4 for motion
    // and 7 for a still, MPEG-1 gives 1 and 6. Two zeros at the end of the job make it a still, a
    // System output type asks for multiplexing, and rate codes 3 and 4 stand for 25 and 29.97
    // pictures a second.
    const Case cases[] = {
        {{"MPEG_OutputStreamType_VideoOnly", "MPEGVideoEncoder_StreamType_MPEG2", 480, 576, 3, 5,
          2},
         "4",
         false,
         true,
         false,
         "25"},
        {{"MPEG_OutputStreamType_VideoOnly", "MPEGVideoEncoder_StreamType_MPEG2", 704, 480, 4, 0,
          0},
         "7",
         true,
         true,
         false,
         "29.97"},
        {{"MPEG_OutputStreamType_System_VideoAudio", "MPEGVideoEncoder_StreamType_MPEG1", 352, 288,
          3, 4, 2},
         "1",
         false,
         false,
         true,
         "25"},
        {{"MPEG_OutputStreamType_System_VideoOnly", "MPEGVideoEncoder_StreamType_MPEG1", 352, 240,
          4, 0, 0},
         "6",
         true,
         false,
         true,
         "29.97"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const TmpgencJobPlan p = PlanTmpgencJob(Job(c.job));
        // The refusal is printed on failure because the remaining fields only mean something for a
        // video plan.
        ASSERT_EQ(p.kind, TmpgencJobKind::Video) << p.refusal.toStdString();
        EXPECT_EQ(p.format, c.format);
        EXPECT_EQ(p.still, c.still);
        EXPECT_EQ(p.mpeg2, c.mpeg2);
        EXPECT_EQ(p.multiplex, c.multiplex);
        EXPECT_EQ(p.frameRate, c.rate);
        EXPECT_EQ(p.width, c.job.width);
        EXPECT_EQ(p.height, c.job.height);
        // The list is searched for a whole argument, so -a is not found inside a longer option. It
        // belongs to the MPEG-2 jobs alone.
        EXPECT_EQ(Mpeg2encArguments(p, "/w/s").contains("-a"), c.mpeg2);
        // The mplex arguments are built the same way for each row, also where multiplex is false;
        // whether mplex runs at all is not decided here.
        EXPECT_EQ(MplexArguments(p, "/w/s"),
                  (QStringList{"-f", c.format, "-o", "/s/out.mpv", "/w/s"}));
    }
}

TEST(TmpgencJobs, NoFileNameOfAJobReachesAToolAsAnOption) {
    // Relative names are resolved against the current folder, so "-version" turns into a path that
    // begins with a slash.
    const QString here = QDir::currentPath();
    const struct {
        const char* name;
        BatchItem job;
        QString output;
    } cases[] = {
        {"wave", BatchJobs(WaveBatchJob("-i", "-version"))[0], "-version"},
        {"mpeg audio", BatchJobs(ConvertBatchJob("-i", "-version", 128000))[0], "-version"},
        {"multiplexed picture",
         PictureJob({"MPEG_OutputStreamType_System_VideoOnly", "MPEGVideoEncoder_StreamType_MPEG1",
                     352, 288, 3, 0, 0},
                    "-x.bmp", "-o"),
         "-o"},
        {"picture stream",
         PictureJob({"MPEG_OutputStreamType_VideoOnly", "MPEGVideoEncoder_StreamType_MPEG2", 480,
                     576, 3, 0, 0},
                    "-x.bmp", "--help"),
         "--help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TmpgencJobPlan p = PlanTmpgencJob(c.job);
        ASSERT_NE(p.kind, TmpgencJobKind::Refused) << p.refusal.toStdString();
        QStringList files;
        if (p.kind == TmpgencJobKind::Video) {
            const QStringList encoder = Mpeg2encArguments(p, p.output);
            const QStringList mplex = MplexArguments(p, "-stream.m1v");
            // Takes both things that follow -o, the output and the stream. The stream's name is
            // handed in with a leading dash, so MplexArguments has to make it absolute itself.
            files << encoder.last() << mplex.mid(mplex.indexOf("-o") + 1);
            EXPECT_EQ(encoder.last(), here + "/" + c.output);
        } else {
            // In the audio rows the source file is itself called "-i". Its path is made absolute,
            // so indexOf still finds the option and the element after it is the file.
            files << p.ffmpegArguments[p.ffmpegArguments.indexOf("-i") + 1]
                  << p.ffmpegArguments.last();
            EXPECT_EQ(p.ffmpegArguments.last(), "file:" + here + "/" + c.output);
        }
        for (const QString& f : files) {
            // A name that starts with a slash or with file:/ cannot start with a dash, which is
            // all a tool would need to take it for an option.
            EXPECT_TRUE(f.startsWith("/") || f.startsWith("file:/")) << f.toStdString();
        }
    }
}

TEST(TmpgencJobs, OtherJobsAreRefusedByName) {
    // These are the values of the first accepted job in the picture test above, so each refusal
    // below is down to the one property a row changes.
    const VideoJob svcd{
        "MPEG_OutputStreamType_VideoOnly", "MPEGVideoEncoder_StreamType_MPEG2", 480, 576, 3, 5, 2};
    struct Case {
        QByteArray property;
        BatchValue value;
        const char* named;
    };
    // Height is given the right digits as a string, so it is the type that is refused and the
    // property that is named. A width of 0 is reported together with the unchanged height as
    // 0x576.
    const Case cases[] = {
        {"Job.OutputFileType", V::Ident("MPEGEncodeJob_OutputFileType_AVI"),
         "MPEGEncodeJob_OutputFileType_AVI"},
        {"Job.MPEG.OutputStreamType", V::Ident("MPEG_OutputStreamType_AudioVideo_Elementary"),
         "MPEG_OutputStreamType_AudioVideo_Elementary"},
        {"Job.MPEG.Video.StreamType", V::Ident("MPEGVideoEncoder_StreamType_MPEG4"),
         "MPEGVideoEncoder_StreamType_MPEG4"},
        {"Job.MPEG.Video.FrameRate", V::Int(9), "frame rate code 9"},
        {"Job.MPEG.Video.Width", V::Int(0), "picture size 0x576"},
        {"Job.MPEG.Video.Height", V::Str("576"), "Job.MPEG.Video.Height"},
        {"Audio.SourceFileName", V::Str("/m/song.mp2"), "sound source"},
        {"Job.OutputFileName", V::Str(""), "no output file"},
        {"Video.SourceFileName", V::Str(""), "no picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property.constData());
        // Builds the job anew for each row, so that the changes do not add up.
        BatchItem job = Job(svcd);
        Set(job, c.property, c.value);
        const TmpgencJobPlan p = PlanTmpgencJob(job);
        EXPECT_EQ(p.kind, TmpgencJobKind::Refused);
        EXPECT_TRUE(p.describe().contains(c.named)) << p.describe().toStdString();
    }
    // An empty job lacks everything; the refusal names the output file type as what is missing.
    EXPECT_TRUE(PlanTmpgencJob({}).refusal.contains("Job.OutputFileType"));
}

TEST(TmpgencJobs, NumberedRunGoesOnWhileTheNextNumberExists) {
    QTemporaryDir tmp;
    for (const char* name :
         {"seq-0000000.bmp", "seq-0000001.bmp", "seq-0000002.bmp", "seq-0000004.bmp",
          "take9 still.bmp", "seq-1a.bmp", "seq-2a.bmp", "seq-3a.bmp"}) {
        QFile f(tmp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Number 3 does not exist, so the run ends at 2 and the later number 4 is not picked up.
    EXPECT_EQ(NumberedPictures(tmp.filePath("seq-0000000.bmp")),
              (QStringList{tmp.filePath("seq-0000000.bmp"), tmp.filePath("seq-0000001.bmp"),
                           tmp.filePath("seq-0000002.bmp")}));
    // The run starts at the picture named and goes upwards only; the lower numbers are not looked
    // at.
    EXPECT_EQ(NumberedPictures(tmp.filePath("seq-0000004.bmp")),
              QStringList{tmp.filePath("seq-0000004.bmp")});
    EXPECT_EQ(NumberedPictures(tmp.filePath("take9 still.bmp")),
              QStringList{tmp.filePath("take9 still.bmp")});
    // A select menu's marked pages are one still each, whatever follows them.
    EXPECT_EQ(NumberedPictures(tmp.filePath("seq-1a.bmp")),
              QStringList{tmp.filePath("seq-1a.bmp")});
}
