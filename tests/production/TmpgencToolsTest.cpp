// pelm-tmpgenc on real tools: the audio jobs of the MPlex tab through ffmpeg, and
// picture jobs through jpeg2yuv, mpeg2enc and mplex, judged by ffprobe and
// vcdxminfo.
#include "MediaFixtures.h"
#include "TestFiles.h"
#include "production/AudioBatchJobs.h"
#include "production/VideoJobFixture.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

// An exit code of -1 stands for a run that crashed, so a program ended by a signal is not mistaken
// for one that returned 0.
struct ToolRun {
    int exitCode = -1;
    QString output;
};

// Standard output and errors are merged, so a test can look for a message without knowing which of
// the two it was written to. An empty folder means the tool runs in the test's own current folder.
ToolRun Tool(const QString& program, const QStringList& args, const QString& folder = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(folder);
    p.start(program, args);
    // The limit is 300000 ms, five minutes, since encoding can take much longer than QProcess's
    // default wait of 30 seconds.
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

// Writes `file` as the batch file in `dir` and runs the encoder program on it the
// way the program starts it.
ToolRun Tmpgenc(const QString& dir, const BatchFile& file) {
    // The batch file lies in the same folder as the job's results, as pelm.tbe, so listings of
    // that folder include it and a second call in the same folder replaces it.
    WriteBatchFile(BatchFileName(dir + "/"), EncodeBatchFile(file));
    return Tool(PELM_TMPGENC, {"/batch", BatchFileName(dir + "/")});
}

// Looks at the first audio stream only. Without the section wrappers ffprobe prints one key=value
// line for each entry, so the result can be compared as a whole.
QString Probe(const QString& file, const QString& entries) {
    return Tool("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries", entries,
                            "-of", "default=noprint_wrappers=1", file})
        .output;
}

QString StreamInfo(const QString& file) {
    return Tool("vcdxminfo", {"-i", file}).output;
}

// Each k shifts the yellow block by 4 pixels and the red of the ground by 7, so neighbouring
// pictures differ. k has to stay at 32 or below: at 32 the block ends at x 157, while 33 would
// reach 161 in a picture 160 wide. The tests go up to 29.
QImage Picture(int k) {
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(QColor(20 + 7 * k, 40, 160));
    for (int y = 20; y < 60; ++y) {
        for (int x = 4 * k; x < 4 * k + 30; ++x) {
            img.setPixel(x, y, qRgb(230, 200, 30));
        }
    }
    return img;
}

} // namespace

TEST(TmpgencTools, WavJobSavesTheSoundAsPcmOfItsLength) {
    const QString movie = numberedMovie(NumberedMovie::Vcd, 5);
    ASSERT_FALSE(movie.isEmpty());
    QTemporaryDir tmp;
    const QString wav = tmp.filePath("clip sound.wav");
    const ToolRun r = Tmpgenc(tmp.path(), WaveBatchJob(movie, wav));
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("Job 1 of 1: finished: " + wav));
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // 44 bytes is the size of the plain PCM header, so from here on the reads at fixed places, the
    // last at byte 34, stay inside the data.
    ASSERT_GT(b.size(), 44);
    EXPECT_EQ(b.left(4), "RIFF");
    EXPECT_EQ(b.mid(8, 8), "WAVEfmt ");
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(b.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(b.constData() + at); };
    EXPECT_EQ(u16(20), 1);      // PCM
    EXPECT_EQ(u16(22), 2);      // stereo
    EXPECT_EQ(u32(24), 44100u); // samples a second
    EXPECT_EQ(u16(34), 16);     // bits a sample
    // The data chunk is searched for because ffmpeg may put a chunk of tags between the format and
    // the samples. The first 36 bytes are the RIFF and format headers.
    const qsizetype data = b.indexOf("data", 36);
    ASSERT_GT(data, 0);
    // The chunk's length follows its four-letter name. A second takes 44100 samples of 2 channels
    // with 2 bytes each, 176400 bytes, so five seconds are about 882000.
    const double seconds = u32(int(data) + 4) / (44100.0 * 4);
    EXPECT_NEAR(seconds, 5.0, 0.1);
    // Nothing but the WAV file: the template's MPEG name is never written.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), (QStringList{"clip sound.wav", "pelm.tbe"}));
}

TEST(TmpgencTools, ConversionJobWritesMp2AtTheChosenRateAndRefusesNoRate) {
    const QString movie = numberedMovie(NumberedMovie::Vcd, 5);
    ASSERT_FALSE(movie.isEmpty());
    QTemporaryDir tmp;
    const QString mpa = tmp.filePath("clip.mpa");
    ToolRun r = Tmpgenc(tmp.path(), ConvertBatchJob(movie, mpa, MpaBitRate("128")));
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    // The probe shows the chosen "128" as 128000 bits a second in the finished file, not merely in
    // the command.
    EXPECT_EQ(Probe(mpa, "stream=codec_name,sample_rate,channels,bit_rate"),
              "codec_name=mp2\nsample_rate=44100\nchannels=2\nbit_rate=128000\n");

    // A stale file of an earlier run is not taken for the result of a refused job.
    const QString none = tmp.filePath("none.mpa");
    QFile stale(none);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    // An empty choice gives a rate the planner refuses, so no tool is started and the three bytes
    // of the old file are still there afterwards.
    r = Tmpgenc(tmp.path(), ConvertBatchJob(movie, none, MpaBitRate("")));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.output.contains("Job 1 of 1: refused: no audio bit rate was chosen"));
    EXPECT_TRUE(r.output.contains("mpaBit"));
    EXPECT_EQ(QFileInfo(none).size(), 3); // untouched: the job never ran
}

TEST(TmpgencTools, EveryJobOfAListRunsAndOneFailureFailsTheRun) {
    const QString movie = numberedMovie(NumberedMovie::Vcd, 5);
    ASSERT_FALSE(movie.isEmpty());
    QTemporaryDir tmp;
    // Each builder returns a whole batch file, so the job is taken out of it to be put into a
    // common list.
    const BatchItem wav = BatchJobs(WaveBatchJob(movie, tmp.filePath("a.wav")))[0];
    // The broken job stands in the middle on purpose: job 3 can only be reported as finished if
    // the run went on after the failure.
    const BatchItem broken =
        BatchJobs(WaveBatchJob(tmp.filePath("missing.mpg"), tmp.filePath("b.wav")))[0];
    const BatchItem mp2 =
        BatchJobs(ConvertBatchJob(movie, tmp.filePath("c.mp2"), MpaBitRate("224")))[0];
    const ToolRun r = Tmpgenc(tmp.path(), BatchFileWithJobs(kWaveJobDataSize, {wav, broken, mp2}));
    // One failed job is enough for exit code 1, although the other two finished.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.output.contains("Job 1 of 3: finished: " + tmp.filePath("a.wav")));
    EXPECT_TRUE(r.output.contains("Job 2 of 3: failed: ffmpeg ended with exit code"));
    EXPECT_TRUE(r.output.contains("Job 3 of 3: finished: " + tmp.filePath("c.mp2")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("b.wav")));

    // A file that is no batch file, and no file at all.
    QFile junk(tmp.filePath("junk.tbe"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a batch file");
    junk.close();
    ToolRun bad = Tool(PELM_TMPGENC, {"/batch", tmp.filePath("junk.tbe")});
    // Exit code 2 means that no job list could be read at all, in contrast to 1 for a list in
    // which a job failed or was refused.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.output.contains("damaged at byte 0"));
    // Here the switch and the quoted file name come as a single argument. The message names
    // gone.tbe, which shows that the name was taken out of it properly.
    bad = Tool(PELM_TMPGENC, {"/batch \"" + tmp.filePath("gone.tbe") + "\""});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.output.contains("gone.tbe cannot be read"));
    EXPECT_EQ(Tool(PELM_TMPGENC, {}).exitCode, 2);
}

TEST(TmpgencTools, OutputNamesAreNeverOptionsAndAFailedJobKeepsTheFileItNamed) {
    const QString movie = numberedMovie(NumberedMovie::Vcd, 5);
    ASSERT_FALSE(movie.isEmpty());
    QTemporaryDir tmp;
    // Relative names as a batch file may hold them, run in their folder.
    WriteBatchFile(BatchFileName(tmp.path() + "/"),
                   EncodeBatchFile(BatchFileWithJobs(
                       kWaveJobDataSize,
                       {BatchJobs(WaveBatchJob(movie, "-version"))[0],
                        BatchJobs(WaveBatchJob(tmp.filePath("missing.mpg"), "keep.wav"))[0]})));
    // The second job names this file as its output and then fails for lack of a source, so its
    // content shows whether the failure touched it.
    QFile kept(tmp.filePath("keep.wav"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("the user's own file");
    kept.close();
    // The relative names in the jobs are resolved against the folder the tool is started in, so it
    // has to be the temporary one. Tmpgenc() does not set a folder, hence the direct call.
    const ToolRun r = Tool(PELM_TMPGENC, {"/batch", BatchFileName(tmp.path() + "/")}, tmp.path());
    EXPECT_EQ(r.exitCode, 1) << r.output.toStdString();
    // The message gives the name as the job holds it, not the absolute path passed to ffmpeg.
    EXPECT_TRUE(r.output.contains("Job 1 of 2: finished: -version")) << r.output.toStdString();
    // Taken as an option, -version would have made ffmpeg print its version and write nothing. A
    // RIFF file of that name shows it was used as a name.
    QFile made(tmp.filePath("-version"));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.read(4), "RIFF");
    EXPECT_TRUE(r.output.contains("Job 2 of 2: failed:"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the user's own file");
}

TEST(TmpgencTools, StillNtscVcdJobOnABitmapIsAStillPictureStream) {
    QTemporaryDir tmp;
    const QString bmp = tmp.filePath("menu page.bmp");
    // The bitmap is 160x120 and the job asks for 352x240, so the sizes checked below come from the
    // job and not from the picture.
    ASSERT_TRUE(Picture(0).save(bmp, "BMP"));
    const QString out = tmp.filePath("menu page.mpg");
    const BatchItem job = PictureJob({"MPEG_OutputStreamType_System_VideoOnly",
                                      "MPEGVideoEncoder_StreamType_MPEG1", 352, 240, 4, 0, 0},
                                     bmp, out);
    const ToolRun r = Tmpgenc(tmp.path(), BatchFileWithJobs(6947, {job}));
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    // The System output type makes the tool multiplex the stream itself, so vcdxminfo can read the
    // result directly.
    const QString info = StreamInfo(out);
    EXPECT_TRUE(info.contains("still picture stream")) << info.toStdString();
    EXPECT_TRUE(info.contains("<horizontal-size>352</horizontal-size>"));
    EXPECT_TRUE(info.contains("<vertical-size>240</vertical-size>"));
}

TEST(TmpgencTools, MotionPalSvcdJobOnNumberedBitmapsIsAMotionStream) {
    QTemporaryDir tmp;
    // Pads the number to seven digits, so k = 5 gives seq-0000005.bmp. The job names only the
    // first file and the tool has to find the other 29 by counting on.
    for (int k = 0; k < 30; ++k) {
        ASSERT_TRUE(Picture(k).save(
            tmp.filePath(QStringLiteral("seq-%1.bmp").arg(k, 7, 10, QLatin1Char('0'))), "BMP"));
    }
    const QString es = tmp.filePath("chapter0.mpv");
    const BatchItem job = PictureJob(
        {"MPEG_OutputStreamType_VideoOnly", "MPEGVideoEncoder_StreamType_MPEG2", 480, 576, 3, 5, 2},
        tmp.filePath("seq-0000000.bmp"), es);
    const ToolRun r = Tmpgenc(tmp.path(), BatchFileWithJobs(6965, {job}));
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    const QString mpg = tmp.filePath("chapter0.mpg");
    // A VideoOnly job leaves a bare video stream. The test wraps it with mplex first, so that
    // vcdxminfo gets a multiplexed file to describe; the frame count below is taken from the bare
    // stream.
    Tool("mplex", {"-f", "4", "-o", mpg, es});
    const QString info = StreamInfo(mpg);
    EXPECT_TRUE(info.contains("motion video stream")) << info.toStdString();
    EXPECT_TRUE(info.contains("<horizontal-size>480</horizontal-size>"));
    EXPECT_TRUE(info.contains("<vertical-size>576</vertical-size>"));
    // All thirty pictures were encoded.
    EXPECT_EQ(
        Tool("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                         "stream=nb_read_frames", "-of", "default=nw=1:nk=1", es})
            .output.trimmed(),
        "30");
}

// The program stops a run with SIGTERM to the run's process group; a terminal
// sends SIGINT or SIGHUP, and a stop may reach the encoder program alone.
// Whichever way, the folder of JPEGs it made in the temporary folder goes.
TEST(TmpgencTools, AStoppedRunLeavesNoTemporaryFolderBehind) {
    QTemporaryDir tmp;
    // Enough frames that the encode is still going when the stop comes.
    constexpr int kFrames = 400;
    // The file numbers run to 399 without a gap, while k % 30 keeps the picture's block and colour
    // inside their ranges.
    for (int k = 0; k < kFrames; ++k) {
        ASSERT_TRUE(Picture(k % 30).save(
            tmp.filePath(QStringLiteral("seq-%1.bmp").arg(k, 7, 10, QLatin1Char('0'))), "BMP"));
    }
    const QString batch = BatchFileName(tmp.path() + "/");
    // One batch file serves all three cases, because each run is stopped before it can finish the
    // job.
    WriteBatchFile(
        batch,
        EncodeBatchFile(BatchFileWithJobs(
            6965, {PictureJob({"MPEG_OutputStreamType_VideoOnly",
                               "MPEGVideoEncoder_StreamType_MPEG2", 480, 576, 3, 5, 2},
                              tmp.filePath("seq-0000000.bmp"), tmp.filePath("chapter0.mpv"))})));
    const struct {
        const char* what;
        int signal;
        bool wholeGroup;
    } cases[] = {
        {"SIGTERM to the run's group, as the program stops it", SIGTERM, true},
        {"SIGINT to the group, from a terminal", SIGINT, true},
        {"SIGHUP to the encoder program alone", SIGHUP, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case starts empty, so whatever is in it afterwards was left by
        // this run.
        QTemporaryDir temp; // the tool's temporary folder, looked at afterwards
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Qt takes its temporary folder from TMPDIR, which keeps the listing free of files from
        // other programs.
        env.insert("TMPDIR", temp.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        // Runs in the child before the tool is started and puts it into a process group of its
        // own, whose id equals its pid. Without this, a signal to the group would not reach just
        // the run, since the test would share its group. Only calls allowed between fork and exec
        // may stand here.
        p.setChildProcessModifier([] { ::setpgid(0, 0); });
        p.start(PELM_TMPGENC, {"/batch", batch});
        ASSERT_TRUE(p.waitForStarted(-1));
        // The encoder's lines come once every picture is in the folder.
        QByteArray output;
        // Collects output until the encoder speaks. If the tool ends earlier, waitForReadyRead
        // returns false and the loop stops instead of hanging; the assertion below then shows what
        // was printed.
        while (!output.contains("[mpeg2enc]") && p.waitForReadyRead(-1)) {
            output += p.readAll();
        }
        ASSERT_TRUE(output.contains("[mpeg2enc]")) << output.toStdString();
        // Proves that the folder exists before the signal is sent. Otherwise finding nothing
        // afterwards would say nothing about the cleaning up.
        ASSERT_EQ(QDir(temp.path()).entryList({"pelm-tmpgenc-*"}, QDir::Dirs).size(), 1);
        const pid_t pid = pid_t(p.processId());
        // A negative pid addresses the whole group. In the last case only the tool itself gets the
        // signal, so it has to end its child programs on its own.
        ASSERT_EQ(::kill(c.wholeGroup ? -pid : pid, c.signal), 0);
        p.waitForFinished(-1);
        output += p.readAll();
        EXPECT_FALSE(output.contains("Job 1 of 1: finished")) << "stopped before its end";
        // QProcess reports CrashExit for a process that a signal ended. The tool therefore has to
        // clean up and then still die by the signal, not return an exit code.
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        // Hidden and system entries are listed too, so a dot file or a dangling link would also
        // count as left behind.
        EXPECT_EQ(
            QDir(temp.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList())
            << output.toStdString();
        EXPECT_TRUE(
            QDir(tmp.path()).entryList({".pelm-*"}, QDir::AllEntries | QDir::Hidden).isEmpty())
            << "nor a work folder beside its output";
        // Every program of the run has ended with it.
        EXPECT_NE(::kill(-pid, 0), 0);
    }
}

// Each job writes under a work name beside its output. A job that fails after
// its tool opened the output (a bit rate mp2 does not take) leaves the file
// that was there as it was, and a job whose output is one of the files it
// reads is refused before anything runs; a job that succeeds replaces the file.
TEST(TmpgencTools, AJobThatFailsOrWouldWriteOverItsInputLeavesEveryFileAsItWas) {
    const QString movie = numberedMovie(NumberedMovie::Vcd, 5);
    ASSERT_FALSE(movie.isEmpty());
    QTemporaryDir tmp;
    const QString keep = tmp.filePath("keep.mp2");
    WriteTestFile(keep, "the user's sound");
    for (int k = 0; k < 10; ++k) {
        ASSERT_TRUE(Picture(k).save(
            tmp.filePath(QStringLiteral("seq-%1.bmp").arg(k, 7, 10, QLatin1Char('0'))), "BMP"));
    }
    // The output page.mpg is a link to the job's own picture. The two names differ, so the tool
    // has to compare the files they lead to.
    ASSERT_TRUE(QFile::link(tmp.filePath("seq-0000000.bmp"), tmp.filePath("page.mpg")));
    struct Case {
        const char* what;
        BatchFile batch;
        QString said;
    };
    // The rate of 400000 is above 384 kbit/s, the highest of MPEG-1 Layer II, so the planner lets
    // it pass and ffmpeg fails. The last row's output is not the picture the job names but the
    // sixth of its run, so the check for inputs has to cover each picture found by counting.
    const Case cases[] = {
        {"mp2 at 400 kbit/s", ConvertBatchJob(movie, keep, 400000), "ffmpeg ended with exit code"},
        {"a still onto its own picture, through a link",
         BatchFileWithJobs(6947,
                           {PictureJob({"MPEG_OutputStreamType_System_VideoOnly",
                                        "MPEGVideoEncoder_StreamType_MPEG1", 352, 240, 4, 0, 0},
                                       tmp.filePath("seq-0000000.bmp"), tmp.filePath("page.mpg"))}),
         "is also an input"},
        {"a motion onto a later picture of its run",
         BatchFileWithJobs(
             6965, {PictureJob({"MPEG_OutputStreamType_VideoOnly",
                                "MPEGVideoEncoder_StreamType_MPEG2", 480, 576, 3, 5, 2},
                               tmp.filePath("seq-0000000.bmp"), tmp.filePath("seq-0000005.bmp"))}),
         "is also an input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The batch file is written here and not through Tmpgenc(), because it has to be in the
        // folder before the state is recorded. Only what the tool does then lies between the two
        // snapshots.
        WriteBatchFile(BatchFileName(tmp.path() + "/"), EncodeBatchFile(c.batch));
        const QStringList before = FolderByteMap(tmp.path());
        const ToolRun r = Tool(PELM_TMPGENC, {"/batch", BatchFileName(tmp.path() + "/")});
        EXPECT_EQ(r.exitCode, 1) << r.output.toStdString();
        // These jobs are reported as failed, not refused: the clash with an input shows up only
        // when the job is about to run, after its plan was accepted.
        EXPECT_TRUE(r.output.contains("Job 1 of 1: failed: ")) << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(c.said)) << r.output.toStdString();
        EXPECT_EQ(FolderByteMap(tmp.path()), before);
    }
    // The same output name with a rate mp2 accepts. The old text in keep.mp2 has to give way to
    // real sound, and the work folder has to be gone after a success too.
    const ToolRun r = Tmpgenc(tmp.path(), ConvertBatchJob(movie, keep, MpaBitRate("224")));
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("Job 1 of 1: finished: " + keep)) << r.output.toStdString();
    EXPECT_TRUE(Probe(keep, "stream=codec_name").contains("mp2"));
    EXPECT_TRUE(QDir(tmp.path()).entryList({".pelm-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}
