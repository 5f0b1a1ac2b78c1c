// Command lines and result checks of the Tools tab's runs: rip, build of a
// chosen description and CD-XA conversion.
#include "production/DiscTools.h"
#include "QStringPrint.h"
#include "platform/StagedOutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

// Each case traces one run. The output keeps its folder and ends in .xml, whatever suffix was
// typed: /out/rip.txt gives /out/rip.xml, while the dot in the folder a.b is left alone. The image
// kind hangs on a case-sensitive .nrg suffix. A box that is off adds its --no... argument and one
// that is on adds nothing, so true, true, false yields just --nofiles.
TEST(DiscTools, RipArgumentsFollowTheImageKindAndTheBoxes) {
    struct Case {
        const char* name;
        RipSettings s;
        QString params;
        QString folder;
    } cases[] = {
        {"bin, default boxes",
         {"/img/disc.bin", "/out/rip", true, true, false},
         R"(-o "/out/rip.xml" -b "/img/disc.bin" --nofiles -p --gui)",
         "/out"},
        {"nero image",
         {"/img/x.nrg", "/out/rip.txt", true, true, true},
         R"(-o "/out/rip.xml" --nrg-file="/img/x.nrg" -p --gui)",
         "/out"},
        {"upper-case NRG is ripped as a bin image",
         {"/img/x.NRG", "/out/a.b/rip", true, true, true},
         R"(-o "/out/a.b/rip.xml" -b "/img/x.NRG" -p --gui)",
         "/out/a.b"},
        {"every box off, blanks in names",
         {"/my img/disc one.bin", "/my out/the rip.xml", false, false, false},
         R"(-o "/my out/the rip.xml" -b "/my img/disc one.bin" --nosequences --nosegments --nofiles -p --gui)",
         "/my out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VcdxripParams(c.s), c.params);
        EXPECT_EQ(RipFolder(c.s), c.folder);
        EXPECT_TRUE(RipRefusal(c.s).isEmpty());
    }
    // A refusal is a non-empty text. A name made up of blanks counts as missing, just like an
    // empty one.
    EXPECT_FALSE(RipRefusal({"", "/out/rip.xml"}).isEmpty());
    EXPECT_FALSE(RipRefusal({"/img/disc.bin", " "}).isEmpty());
}

// The image and cue paths are worked out beforehand and must match what the run will write. With a
// bin file they follow its name, so a nero build turns /img/disc.bin into /img/disc.nrg. Without
// one, no output argument is passed and the names become videocd.* in the description's folder,
// which is why the run's folder has to be /d. A nero build has no cue file, so that field stays
// empty.
TEST(DiscTools, ChosenBuildNamesItsImageAndRunsInTheDescriptionsFolder) {
    struct Case {
        const char* name;
        QString bin;
        bool nero;
        QString params;
        QString image;
        QString cue;
    } cases[] = {
        {"bin file", "/img/disc.bin", false,
         R"(-c "/img/disc.cue" -b "/img/disc.bin" "/d/my disc.xml" -p --gui)", "/img/disc.bin",
         "/img/disc.cue"},
        {"no bin file", "", false, R"("/d/my disc.xml" -p --gui)", "/d/videocd.bin",
         "/d/videocd.cue"},
        {"nero with a bin file", "/img/disc.bin", true,
         R"(-o nrg="/img/disc.nrg" "/d/my disc.xml" -p --gui --image-type=nrg)", "/img/disc.nrg",
         ""},
        {"nero without a bin file", "", true, R"("/d/my disc.xml" -p --gui --image-type=nrg)",
         "/d/videocd.nrg", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChosenBuild b = ChosenBuildRun(c.bin, "/d/my disc.xml", c.nero);
        EXPECT_EQ(b.params, c.params);
        EXPECT_EQ(b.folder, "/d");
        EXPECT_EQ(b.image, c.image);
        EXPECT_EQ(b.cueFile, c.cue);
        EXPECT_EQ(b.nero, c.nero);
    }
}

TEST(DiscTools, OnlyAFinishedBuildCountsAsBuilt) {
    auto run = [](bool started, bool aborted, int exitCode) {
        ToolRunResult r;
        r.started = started;
        r.aborted = aborted;
        r.exitCode = exitCode;
        return r;
    };
    // The order of the checks matters. A parse failure outranks a stop, and a stop outranks the
    // exit code: an aborted run may still carry kStillActive, which would otherwise read as a
    // failure.
    struct Case {
        const char* name;
        bool parseFailed;
        ToolRunResult run;
        BuildVerdict verdict;
    } cases[] = {
        {"ended well", false, run(true, false, 0), BuildVerdict::Built},
        {"parse failure", true, run(true, false, 0), BuildVerdict::Failed},
        {"exit code 1", false, run(true, false, 1), BuildVerdict::Failed},
        {"not started", false, run(false, false, -1), BuildVerdict::Failed},
        {"stopped", false, run(true, true, kStillActive), BuildVerdict::Stopped},
        {"stopped after a parse failure", true, run(true, true, 0), BuildVerdict::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JudgeBuild(c.parseFailed, c.run), c.verdict);
    }
    // The stopped run has exit code 0, so the abort flag must be looked at as well as the code.
    EXPECT_TRUE(RipFailure(run(true, false, 0)).isEmpty());
    EXPECT_TRUE(RipFailure(run(true, false, 1)).contains("exit code 1"));
    EXPECT_TRUE(RipFailure(run(true, true, 0)).contains("stopped"));
}

TEST(DiscTools, CdxaConversionCountsOnlyWithAnMpegFile) {
    ToolRunResult ok;
    ok.started = true;
    ok.exitCode = 0;
    // The expected text starts with a blank, which is part of the parameters.
    EXPECT_EQ(Cdxa2mpegParams("/in/a b.dat", "/out/c.mpg"), R"( "/in/a b.dat" "/out/c.mpg")");
    EXPECT_TRUE(Cdxa2mpegFailure(ok, 4096, {}).isEmpty());
    // Exit code 0 is not enough: an output of 0 bytes is a failure too. The tool's output is then
    // added to the message, without the empty line at its end.
    const QString empty = Cdxa2mpegFailure(ok, 0, {"++ WARN: unknown chunk id [] encountered", ""});
    EXPECT_TRUE(empty.contains("made no MPEG file"));
    EXPECT_TRUE(empty.endsWith("\n++ WARN: unknown chunk id [] encountered"));
    // The reverse case: 4096 bytes were written, but the exit code still makes the run a failure.
    ToolRunResult failed = ok;
    failed.exitCode = 1;
    EXPECT_TRUE(Cdxa2mpegFailure(failed, 4096, {}).contains("exit code 1"));
}

TEST(DiscTools, AnOutputThatIsAnInputIsRefused) {
    QTemporaryDir dir;
    const QString in = dir.filePath("in.mpg");
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The link needs a real file behind it, so in.mpg is created first, even though it stays
    // empty.
    ASSERT_TRUE(QFile::link(in, dir.filePath("link.mpg")));
    EXPECT_FALSE(OutputNamesInput(in, {in}).isEmpty());
    // The folder sub does not exist, so the ".." has to be resolved in the path's text. The empty
    // entry among the inputs must not disturb the match with the one after it.
    EXPECT_FALSE(OutputNamesInput(dir.filePath("sub/../in.mpg"), {"", in}).isEmpty());
    EXPECT_FALSE(OutputNamesInput(dir.filePath("link.mpg"), {in}).isEmpty());
    EXPECT_TRUE(OutputNamesInput(dir.filePath("out.mpg"), {in}).isEmpty());
}

// The files a rip or a split multiplex names itself are taken from its work
// folder under the same names beside it; one that would be an input of the
// run, anything but a file, or nothing at all stops them all.
TEST(DiscTools, FilesMadeInAWorkFolderAreTakenUnderTheirNames) {
    QTemporaryDir dir;
    // A failed ASSERT_TRUE in here leaves just the lambda, not the test. The file is closed when f
    // goes out of scope.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(dir.filePath("image.bin"), "image");
    // This file already stands where a made file of the same name would go, so the first case must
    // report it as an existing target.
    write(dir.filePath("avseq01.mpg"), "the user's");
    struct Case {
        const char* what;
        QStringList made; // in the work folder; a name ending in "/" is a folder
        QString refusal;  // empty: every file is taken
    };
    const Case cases[] = {
        {"a rip's files", {"avseq01.mpg", "_readme.txt", "rip.xml"}, ""},
        {"a file that would be the image", {"avseq01.mpg", "image.bin"}, "an input of the run"},
        {"a folder", {"avseq01.mpg", "sub/"}, "which is not a file"},
        {"nothing", {}, "No file was made."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each case keeps one case's targets out of the next. It goes away at
        // the end of the pass without the targets having been put in place.
        StagedOutputs staged;
        const QString work = staged.workFolder(dir.path());
        ASSERT_FALSE(work.isEmpty());
        for (const QString& name : c.made) {
            if (name.endsWith('/')) {
                QDir().mkpath(work + "/" + name);
            } else {
                write(work + "/" + name, name.toUtf8());
            }
        }
        const QString why =
            TakeFilesMade(work, dir.path(), {"", dir.filePath("image.bin")}, staged);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(why, QString());
            // Three files are taken, yet just avseq01.mpg was there before, so it alone needs the
            // question about replacing.
            EXPECT_EQ(staged.existingTargets(), QStringList{dir.filePath("avseq01.mpg")});
            EXPECT_EQ(staged.targets().size(), c.made.size());
            EXPECT_TRUE(ReplaceFilesQuestion("The rip", staged.existingTargets())
                            .contains(dir.filePath("avseq01.mpg")));
        } else {
            EXPECT_TRUE(why.contains(c.refusal)) << why.toStdString();
        }
    }
    // With every staged object gone, neither work folders, hidden ones included, nor made files
    // may remain beside the two files written at the start.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"avseq01.mpg", "image.bin"}));
}
