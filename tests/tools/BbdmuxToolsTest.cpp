// pelm-bbdmux on streams made by the real mjpegtools and ffmpeg: the copy is
// byte for byte, and a failure leaves no file behind.
#include "MediaFixtures.h"
#include "platform/ToolNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using pelm::testing::makeMovie;
using pelm::testing::mediaCacheDir;

namespace {

// The -1 stands until a program has ended normally, and matches neither of the exit codes the
// tests expect, 0 and 1.
struct ToolOutput {
    int exitCode = -1;
    QString output;
};

ToolOutput run(const QString& program, const QStringList& args) {
    QProcess p;
    // Error output is merged into the same text, so the tests can look for a failure's reason
    // without knowing which stream carried it.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

ToolOutput bbdmux(const QStringList& args) {
    const QString program = OwnToolFile("pelm-bbdmux");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_FALSE(program.isEmpty()) << "pelm-bbdmux is neither beside the test nor on PATH";
    return run(program, args);
}

// An unreadable file gives the same empty array as an empty one, so a caller comparing two files
// should also know that one of them has content.
QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The elementary streams and their VCD multiplex, made once per build folder.
struct MuxedVcd {
    QString mpv, mpa, mpg;
};

// Builds the two streams, then multiplexes them unless the result is already in the cache folder.
// A failed step shows up as a missing or empty mpg, which is why callers check its size first.
MuxedVcd muxedVcd() {
    MuxedVcd m;
    m.mpv =
        makeMovie("bbdmux-video.mpv", {"-f", "lavfi", "-i", "testsrc=size=352x288:rate=25", "-t",
                                       "4", "-target", "pal-vcd", "-an", "-f", "mpeg1video"});
    m.mpa =
        makeMovie("bbdmux-audio.mpa", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100",
                                       "-t", "4", "-c:a", "mp2", "-b:a", "224k", "-f", "mp2"});
    m.mpg = mediaCacheDir() + "/bbdmux-muxed.mpg";
    if (!QFile::exists(m.mpg) && !m.mpv.isEmpty() && !m.mpa.isEmpty()) {
        // The process id keeps test processes running at the same time from writing the same
        // partial file.
        const QString partial =
            m.mpg + ".part" + QString::number(QCoreApplication::applicationPid());
        const ToolOutput r = run("mplex", {"-v", "0", "-f", "1", "-o", partial, m.mpv, m.mpa});
        // QFile::rename does not replace an existing file. If another process got there first, its
        // result is kept and this partial file is removed.
        if (QFile(partial).size() > 0 && !QFile::rename(partial, m.mpg)) {
            QFile::remove(partial);
        }
    }
    return m;
}

} // namespace

// Audio is compared with the stream that went into the multiplex, video with ffmpeg's own copy of
// the same stream out of it.
TEST(Bbdmux, CopiesAudioAndVideoOfAMultiplexedVcdStreamExactly) {
    const MuxedVcd m = muxedVcd();
    ASSERT_GT(QFile(m.mpg).size(), 0);
    QTemporaryDir dir;
    // Blanks and quotes in the names reach the program whole.
    const QString folder = dir.path() + "/my \"demux\" folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString audio = folder + "/sound track.mpa";
    const QString video = folder + "/pic ture.mpv";

    ToolOutput r = bbdmux({m.mpg, "0xc0", audio});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("Demultiplexing stream 0xc0")) << r.output.toStdString();
    EXPECT_EQ(bytesOf(audio), bytesOf(m.mpa));

    // The upper-case digit checks that the id is read without regard to case; the failure cases
    // below write 0xe0.
    r = bbdmux({m.mpg, "0xE0", video});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    const QString reference = folder + "/reference.mpv";
    // ffmpeg identifies the stream by its whole start code, so id 0xe0 is selected as 0x100 + 0xe0
    // = 0x1e0.
    ASSERT_EQ(run("ffmpeg", {"-v", "error", "-y", "-i", m.mpg, "-map", "0:i:0x1e0", "-c", "copy",
                             "-f", "mpeg2video", reference})
                  .exitCode,
              0);
    const QByteArray got = bytesOf(video);
    // Two empty arrays would compare equal, so the size is checked before the content.
    EXPECT_GT(got.size(), 0);
    EXPECT_TRUE(got == bytesOf(reference));
    // Nothing else was left in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({"pic ture.mpv", "reference.mpv", "sound track.mpa"}));
}

TEST(Bbdmux, TakesTheStillStreamOfAVcdStillMultiplexByteForByte) {
    QTemporaryDir dir;
    const QString still = dir.path() + "/still.m1v";
    const QString muxed = dir.path() + "/still.mpg";
    const QString out = dir.path() + "/back.m1v";
    // The path is handed to sh as $0 instead of being pasted into the script, so its characters
    // need no escaping. The exit code is that of mpeg2enc, the last command in the pipe; a failure
    // in ffmpeg alone does not show in it.
    const ToolOutput enc = run("sh", {"-c",
                                      "ffmpeg -v error -f lavfi -i testsrc=size=352x288:rate=25 "
                                      "-frames:v 1 -pix_fmt yuv420p -f yuv4mpegpipe - | "
                                      "mpeg2enc -v 0 -f 6 -T 40 -o \"$0\"",
                                      still});
    ASSERT_EQ(enc.exitCode, 0) << enc.output.toStdString();
    run("mplex", {"-v", "0", "-f", "6", "-o", muxed, still});
    // The multiplexer's success is judged by the file it wrote, not by its exit code.
    ASSERT_GT(QFile(muxed).size(), 0);
    // The still is taken from stream 0xe1, whereas the movie's video above is in 0xe0.
    const ToolOutput r = bbdmux({muxed, "0xe1", out});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(bytesOf(out) == bytesOf(still));
}

TEST(Bbdmux, FailsWithAReasonAndLeavesNoFile) {
    const MuxedVcd m = muxedVcd();
    ASSERT_GT(QFile(m.mpg).size(), 0);
    QTemporaryDir dir;
    // Work on a copy: one case names the input as its own output, and the cached multiplex is
    // shared with other tests and later runs.
    const QString copy = dir.path() + "/in.mpg";
    ASSERT_TRUE(QFile::copy(m.mpg, copy));
    const QByteArray original = bytesOf(copy);
    const QString text = dir.path() + "/notes.txt";
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no MPEG here\n");
    }
    // Each case gives the arguments, a piece of text the output must contain, and the file that
    // must not appear. The last two leave that path empty, as one names the input itself as output
    // and the other names no output.
    struct Case {
        const char* name;
        QStringList args;
        const char* reason;
        QString absent; // must not exist afterwards
    } cases[] = {
        {"absent id",
         {copy, "0xe1", dir.path() + "/x.mpv"},
         "no stream 0xe1",
         dir.path() + "/x.mpv"},
        {"bad id",
         {copy, "video", dir.path() + "/y.mpv"},
         "is no stream id",
         dir.path() + "/y.mpv"},
        {"missing input",
         {dir.path() + "/gone.mpg", "0xe0", dir.path() + "/z.mpv"},
         "cannot open",
         dir.path() + "/z.mpv"},
        {"no MPEG", {text, "0xe0", dir.path() + "/w.mpv"}, "", dir.path() + "/w.mpv"},
        {"missing folder",
         {copy, "0xe0", dir.path() + "/no/such/v.mpv"},
         "cannot write",
         dir.path() + "/no/such/v.mpv"},
        {"output is the input", {copy, "0xe0", copy}, "is the input", QString()},
        {"too few arguments", {copy, "0xe0"}, "usage", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolOutput r = bbdmux(c.args);
        // Exactly 1 is expected, so a crash, reported as -1 by run, does not pass for an orderly
        // refusal.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.output.contains(c.reason)) << r.output.toStdString();
        if (!c.absent.isEmpty()) {
            EXPECT_FALSE(QFile::exists(c.absent));
        }
    }
    // Checked after the whole table, so damage to the input by any of the cases shows here, above
    // all by the one that names it as output.
    EXPECT_TRUE(bytesOf(copy) == original);
    // The listing includes hidden files, so a leftover temporary file under some other name is
    // caught too, not just the paths checked in the loop.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"in.mpg", "notes.txt"}));
}
