/*
 * Checks the cue sheet rewriting done before a burn, first on plain text and then against the real
 * tools. The text tests feed short sheets to the two line filters and compare the bytes. The image
 * tests make a small video disc: ffmpeg supplies a cached movie, vcdxbuild turns it into a cue and
 * bin pair, and cdrdao then reads the sheet that CueForCdrdao returns. These tests therefore need
 * the three programs on the PATH and a writable test cache folder.
 */
#include "production/BurnCueSheet.h"
#include "platform/FileRead.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pelm;

namespace {

// The code starts at -1, so a run that never filled it in cannot pass for exit code 0.
struct ToolRun {
    int code = -1;
    QString output;
};

ToolRun RunTool(const QString& program, const QStringList& args, const QString& dir = QString()) {
    QProcess p;
    // Error text must land in the output too, because a test looks there for cdrdao's complaint
    // and failed checks print it.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, args);
    p.waitForFinished(60000);
    // A crashed process has no meaningful exit code, so it is reported as -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file, so callers check
    // for expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A five-second VCD movie, made once and kept in the test cache.
QString Movie() {
    const QString dir = QStringLiteral(PELM_TEST_CACHE "/burn");
    QDir().mkpath(dir);
    const QString mpg = dir + QStringLiteral("/movie.mpg");
    if (!QFile::exists(mpg)) {
        // The movie is written under a .part name and renamed afterwards. A test run killed in the
        // middle leaves no movie.mpg that the exists check above would accept later, and -y lets
        // the next run overwrite the leftover.
        const ToolRun r = RunTool("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                             "testsrc=size=352x288:rate=25", "-f", "lavfi", "-i",
                                             "sine=frequency=440:sample_rate=44100", "-t", "5",
                                             "-target", "pal-vcd", mpg + ".part"});
        EXPECT_EQ(r.code, 0) << r.output.toStdString();
        QFile::rename(mpg + ".part", mpg);
    }
    return mpg;
}

// Builds an image of the movie with the given chapter entries; returns the cue.
QString BuildImage(const QString& dir, const QStringList& entries) {
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE videocd PUBLIC \"-//GNU//DTD VideoCD//EN\" "
        "\"http://www.gnu.org/software/vcdimager/videocd.dtd\">\n"
        "<videocd xmlns=\"http://www.gnu.org/software/vcdimager/1.0/\" class=\"vcd\" "
        "version=\"2.0\">\n"
        "<info><album-id>TEST</album-id><volume-count>1</volume-count>"
        "<volume-number>1</volume-number><restriction>0</restriction></info>\n"
        "<pvd><volume-id>TEST</volume-id><system-id>CD-RTOS CD-BRIDGE</system-id></pvd>\n"
        "<sequence-items><sequence-item src=\"%1\" id=\"sequence-00\">\n");
    // The movie path is filled in before the entries are appended, while %1 is the one placeholder
    // in the text.
    xml = xml.arg(Movie());
    // Each entry is a time in seconds and becomes a chapter. With an empty list the sheet gets no
    // chapter index lines.
    for (const QString& e : entries)
        xml += QStringLiteral("<entry>%1</entry>\n").arg(e);
    xml += QStringLiteral("</sequence-item></sequence-items>\n</videocd>\n");
    QFile f(dir + "/PELM.xml");
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
    // Closing writes out the buffered XML before vcdxbuild, a separate process, opens it.
    f.close();
    // Relative names: the sheet names its data file as "my disc.bin".
    const QString cue = dir + "/my disc.cue";
    // The names are relative, so the tool has to run inside the image's folder.
    const ToolRun r = RunTool(
        "vcdxbuild", {"-c", "my disc.cue", "-b", "my disc.bin", "PELM.xml", "-p", "--gui"}, dir);
    EXPECT_EQ(r.code, 0) << r.output.toStdString();
    return cue;
}

} // namespace

TEST(BurnCueSheet, DropsOnlyChapterIndexLines) {
    // Index 00 is the pregap and 01 the track start, so both stay, while 02 and up are chapters
    // and go. A removed line takes its own line end with it: in the case with the unfinished last
    // line, the newline before INDEX 03 remains.
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"chapters go, pregap and start stay",
         "FILE \"a.bin\" BINARY\n  TRACK 02 MODE2/2352\n    INDEX 00 00:04:00\n"
         "    INDEX 01 00:06:00\n    INDEX 02 00:07:39\n    INDEX 12 00:09:23\n",
         "FILE \"a.bin\" BINARY\n  TRACK 02 MODE2/2352\n    INDEX 00 00:04:00\n"
         "    INDEX 01 00:06:00\n"},
        {"line ends kept", "TRACK 02 MODE2/2352\r\nINDEX 01 00:06:00\r\nINDEX 02 00:07:39\r\n",
         "TRACK 02 MODE2/2352\r\nINDEX 01 00:06:00\r\n"},
        {"last line without an end", "INDEX 01 00:00:00\nINDEX 03 00:01:00", "INDEX 01 00:00:00\n"},
        {"a toc's index is a time, not a number", "TRACK MODE2_RAW\nINDEX 00:02:00\n",
         "TRACK MODE2_RAW\nINDEX 00:02:00\n"},
        {"a file named like an index line stays", "FILE \"INDEX 02 00:00:00\" BINARY\n",
         "FILE \"INDEX 02 00:00:00\" BINARY\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is on bytes, so a changed line end or indent fails as well.
        EXPECT_EQ(CueWithoutChapterIndexes(c.in), QByteArray(c.out));
    }
}

TEST(BurnCueSheet, DataFilesAreNamedFromTheSheetsFolder) {
    // Relative names are joined to the folder /img and come out quoted, even when they went in
    // bare. Indent, file type and line end are kept. A toc's FILE line carries a start and a
    // length instead of a file type and is left as it was.
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"quoted relative name", "FILE \"my disc.bin\" BINARY\r\n",
         "FILE \"/img/my disc.bin\" BINARY\r\n"},
        {"bare relative name", "  FILE x.bin BINARY\n", "  FILE \"/img/x.bin\" BINARY\n"},
        {"sub-folder", "FILE \"sub/x.bin\" MOTOROLA\n", "FILE \"/img/sub/x.bin\" MOTOROLA\n"},
        {"absolute name stays", "FILE \"/data/x.bin\" BINARY\n", "FILE \"/data/x.bin\" BINARY\n"},
        {"a toc's FILE line stays", "FILE \"a.wav\" 0 02:00:00\n", "FILE \"a.wav\" 0 02:00:00\n"},
        {"other lines stay", "TRACK 01 MODE2/2352\nINDEX 01 00:00:00",
         "TRACK 01 MODE2/2352\nINDEX 01 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CueWithAbsoluteDataFiles(c.in, "/img"), QByteArray(c.out));
    }
}

TEST(BurnCueSheet, ImageWithChaptersPassesCdrdao) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Entries at 1, 2 and 3 seconds lie inside the five-second movie.
    const QString cue = BuildImage(dir.path(), {"1.000", "2.000", "3.000"});
    const QByteArray sheet = ReadFile(cue);
    // Without a chapter line in the built sheet the rest would prove nothing, so the test stops
    // here.
    ASSERT_TRUE(sheet.contains("INDEX 02")) << sheet.toStdString();

    // The sheet as built is refused; the one handed over is read.
    const ToolRun refused = RunTool("cdrdao", {"show-toc", cue}, dir.path());
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(refused.output.contains("Index beyond track end")) << refused.output.toStdString();

    // cdrdao runs from another folder (the program's), so the handed sheet
    // must name the image wherever it is.
    QTemporaryDir work;
    const QString handed = CueForCdrdao(cue, work.path() + "/pelmburn.cue");
    // Getting the work path back shows that a rewritten copy was made.
    EXPECT_EQ(handed, work.path() + "/pelmburn.cue");
    const ToolRun shown = RunTool("cdrdao", {"show-toc", handed}, work.path());
    EXPECT_EQ(shown.code, 0) << shown.output.toStdString();
    // The movie is in the second track, after the disc's file system track, so seeing it shows
    // that the sheet was read to its end.
    EXPECT_TRUE(shown.output.contains("TRACK  2")) << shown.output.toStdString();
    EXPECT_EQ(ReadFile(cue), sheet); // the image's own sheet is left alone
}

TEST(BurnCueSheet, SheetsWithoutChaptersAreHandedAsTheyAre) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cue = BuildImage(dir.path(), {});
    // With an absolute data file name nothing needs to change.
    QFile::rename(cue, cue + ".built");
    QFile sheet(cue);
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    // The text comes from the renamed original, because opening the cue for writing has already
    // created a new, empty file under the old name.
    sheet.write(CueWithAbsoluteDataFiles(ReadFile(cue + ".built"), dir.path()));
    sheet.close();
    const QString work = dir.path() + "/work.cue";
    // When neither filter would change anything, the caller gets its own path back and no copy is
    // written.
    EXPECT_EQ(CueForCdrdao(cue, work), cue);
    EXPECT_FALSE(QFile::exists(work));
    EXPECT_EQ(RunTool("cdrdao", {"show-toc", cue}).code, 0);
    // A missing sheet is cdrdao's to report.
    EXPECT_EQ(CueForCdrdao(dir.path() + "/none.cue", work), dir.path() + "/none.cue");
    // A pipe would hold the program, and cdrdao after it: refused unopened.
    const QString pipe = dir.path() + "/pipe.cue";
    // Opening a pipe for reading blocks until someone opens it for writing, and here nobody does.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    try {
        CueForCdrdao(pipe, work);
        // Reached when no exception came, which would otherwise let the test pass unnoticed.
        ADD_FAILURE() << "a pipe was handed on";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.reason(), "it is a pipe, not a file");
    }
    // The work path was offered in the three calls above and must still not exist.
    EXPECT_FALSE(QFile::exists(work));
}
