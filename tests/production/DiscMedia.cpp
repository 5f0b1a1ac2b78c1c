/*
 * Runs the real encoders and VCDImager tools for the disc tests. TestMedium makes an MPEG file on
 * first use and afterwards answers the cached one. BuildImage writes a project's description,
 * checks its playback control and leaves x.cue and x.bin in the folder; RipImage reads that x.bin,
 * so it has to come second. Failures are reported to the running test and also returned, so that a
 * caller can stop.
 */
#include "DiscMedia.h"

#include "production/DescriptionCheck.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pelm::testing {

int RunTool(const QString& program, const QStringList& arguments, const QString& workDir,
            QString* output) {
    QProcess p;
    // Error messages then land in the same output as the rest, so a failed check can print them.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(workDir);
    p.start(program, arguments);
    if (!p.waitForStarted())
        return -1;
    // No time limit: the default of 30 seconds could cut off a slow encode.
    p.waitForFinished(-1);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    // The exit code means nothing after a crash, so a crash counts as -1, like a failed start.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void ExpectWholePlayback(const QString& descriptionText) {
    const PlaybackCheck pbc = CheckPlaybackControl(descriptionText);
    EXPECT_EQ(pbc.Errors, QStringList());
    EXPECT_EQ(pbc.Unreachable, QStringList());
}

bool BuildImage(const Fixture& f, const QString& dir) {
    QString error;
    DiscDescription written;
    if (!WriteDiscDescription(*f.Model, f.Settings, DiscDescriptionPath(dir), &error, &written)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    // A playback error fails the test but does not stop the build; the answer depends on vcdxbuild
    // alone.
    ExpectWholePlayback(written.Text);
    QString log;
    // The names are relative, so the tool finds the description and leaves the image in `dir`.
    const int rc = RunTool("vcdxbuild", {"-c", "x.cue", "-b", "x.bin", "PELM.xml"}, dir, &log);
    EXPECT_EQ(rc, 0) << log.toStdString();
    return rc == 0;
}

bool RipImage(const QString& dir, const QString& ripDir) {
    // The folder has to exist before the tool starts, as it is its working directory and receives
    // the ripped files.
    QDir().mkpath(ripDir);
    QString log;
    const int rc = RunTool("vcdxrip", {"-b", QDir(dir).filePath("x.bin")}, ripDir, &log);
    EXPECT_EQ(rc, 0) << log.toStdString();
    return rc == 0;
}

namespace {

const QStringList kTone = {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100"};

// Picture and sound come from ffmpeg's own generators, so no source media is needed.
QStringList Picture(const QString& size) {
    return {"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=25"};
}

// ffmpeg for moving pictures and sound.
bool Ffmpeg(const QStringList& inputsAndOptions, const QString& target, const QString& dir) {
    QString out;
    const int rc = RunTool(
        "ffmpeg", QStringList{"-loglevel", "error", "-y"} + inputsAndOptions + QStringList{target},
        dir, &out);
    EXPECT_EQ(rc, 0) << out.toStdString();
    return rc == 0;
}

// A real still-picture stream: one JPEG through jpeg2yuv and mpeg2enc (format 6 for
// VideoCD, 7 for SVCD), then mplex.
bool Still(const QString& size, int format, const QString& target, const QString& dir) {
    if (!Ffmpeg(Picture(size) + QStringList{"-frames:v", "1", "-pix_fmt", "yuvj420p"},
                dir + "/still.jpg", dir))
        return false;
    QProcess jpeg, enc;
    jpeg.setWorkingDirectory(dir);
    enc.setWorkingDirectory(dir);
    // jpeg2yuv's output is piped straight into mpeg2enc; the link has to be set before either
    // process starts.
    jpeg.setStandardOutputProcess(&enc);
    QStringList encArgs = {"-v", "0", "-f", QString::number(format), "-o", dir + "/still.m2v"};
    if (format == 7)
        encArgs << "-a"
                << "2"; // SVCD refuses the square pixels of jpeg2yuv otherwise
    enc.start("mpeg2enc", encArgs);
    jpeg.start("jpeg2yuv", {"-v", "0", "-f", "25", "-I", "p", "-n", "1", "-j", dir + "/still.jpg"});
    jpeg.waitForFinished(-1);
    enc.waitForFinished(-1);
    EXPECT_EQ(enc.exitCode(), 0) << enc.readAllStandardError().toStdString();
    QString out;
    const int rc = RunTool(
        "mplex", {"-v", "0", "-f", QString::number(format), "-o", target, dir + "/still.m2v"}, dir,
        &out);
    EXPECT_TRUE(QFile::exists(target)) << out.toStdString();
    // A nonzero exit code of mplex is accepted as long as the target file is there.
    return rc == 0 || QFile::exists(target);
}

} // namespace

QString TestMedium(Media medium) {
    static const struct {
        Media medium;
        const char* name;
    } kNames[] = {
        {Media::VcdMovie, "vcd-movie.mpg"},   {Media::VcdStill, "vcd-still.mpg"},
        {Media::SvcdMovie, "svcd-movie.mpg"}, {Media::SvcdStill, "svcd-still.mpg"},
        {Media::SvcdAudio, "svcd-audio.mpg"}, {Media::SvcdMotion, "svcd-motion.mpg"},
    };
    QString name;
    for (const auto& n : kNames)
        if (n.medium == medium)
            name = n.name;
    const QString cacheDir = QStringLiteral(PELM_TEST_CACHE) + "/disc-media";
    QDir().mkpath(cacheDir);
    const QString path = cacheDir + "/" + name;
    // A file in the cache is taken as it is. After a change to the encoder options below, the old
    // file stays in use until it is deleted.
    if (QFile::exists(path))
        return path;

    // Made in a scratch folder and moved into the cache when complete, so that
    // tests running side by side never see half a file.
    QTemporaryDir scratch(cacheDir + "/make-XXXXXX");
    // The scratch folder lies inside the cache folder, so the final move stays on one file system.
    // It is removed on return, also after a failure.
    const QString dir = scratch.path();
    const QString made = dir + "/" + name;
    bool ok = false;
    switch (medium) {
    case Media::VcdMovie:
        ok = Ffmpeg(Picture("352x288") + kTone + QStringList{"-t", "4", "-target", "pal-vcd"}, made,
                    dir);
        break;
    case Media::SvcdMovie:
        ok = Ffmpeg(Picture("480x576") + kTone + QStringList{"-t", "4", "-target", "pal-svcd"},
                    made, dir);
        break;
    case Media::SvcdMotion:
        ok = Ffmpeg(Picture("480x576") + kTone + QStringList{"-t", "2", "-target", "pal-svcd"},
                    made, dir);
        break;
    case Media::SvcdAudio:
        // Only the tone is an input, and no video is written.
        ok = Ffmpeg(kTone + QStringList{"-t", "3", "-vn", "-target", "pal-svcd"}, made, dir);
        break;
    case Media::VcdStill:
        ok = Still("352x288", 6, made, dir);
        break;
    case Media::SvcdStill:
        ok = Still("480x576", 7, made, dir);
        break;
    }
    // The helper that failed has already reported it to the test.
    if (!ok)
        return {};
    // QFile::rename does not overwrite. If another test put the same medium there in the meantime,
    // the move fails but the file exists, and that one is used.
    if (!QFile::rename(made, path) && !QFile::exists(path)) {
        ADD_FAILURE() << "cannot move " << made.toStdString() << " into the cache";
        return {};
    }
    return path;
}

void MakeCdiFolder(const QString& appDir) {
    QDir().mkpath(appDir + "/CDI");
    const struct {
        const char* name;
        qint64 size;
    } files[] = {
        {"cdi_imag.rtf", 2336 * 4}, // vcdxbuild takes it as mixed-mode sectors
        {"cdi_text.fnt", 1000},
        {"cdi_vcd.app", 3000},
    };
    // Writes 9344, 1000 and 3000 zero bytes. Opening truncates, so a repeated call gives the same
    // files.
    for (const auto& f : files) {
        QFile out(appDir + "/CDI/" + f.name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(f.size, '\0'));
    }
}

Fixture VcdImageProject(const QString& appDir, const QString& volumeId) {
    // Only the CD-i folder is made on disk; the project has no movie yet, so the caller adds one.
    MakeCdiFolder(appDir);
    FixtureFiles files;
    files.AppDir = appDir;
    Fixture f = EmptyProject(DiscType::Vcd20, files);
    f.Settings.VolumeID = volumeId;
    return f;
}

} // namespace pelm::testing
