// Tool outputs put in place all or none: a target keeps its file until every
// new one is whole, a link stays a link, a file that may not be replaced is
// refused before the tool runs, and no work folder is left behind.
#include "platform/StagedOutput.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

using namespace pelm;
using pelm::testing::ReadTestFile;
using pelm::testing::WriteTestFile;

namespace {

// The map goes from file name to bytes, so comparing two of them catches a missing or extra file
// as well as changed contents.
QMap<QString, QByteArray> Contents(const QString& folder) {
    return pelm::testing::FolderContents(folder);
}

// A failed stat gives 0, which cannot pass for the 0640 expected below. stat follows links, so for
// a link this is the mode of the file it leads to.
unsigned Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

TEST(StagedOutputs, OutputsReachTheirNamesOnlyOnCommitAndNoWorkFolderStays) {
    QTemporaryDir dir;
    const QString bin = dir.filePath("disc.bin");
    const QString cue = dir.filePath("disc.cue");
    WriteTestFile(bin, "old image");
    // Owner read and write plus group read is 0640. A new file under the common umask of 022 would
    // get 0644, so the last check can tell a kept mode from a fresh one.
    ASSERT_TRUE(QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup));
    {
        // The inner block ends this object's life before the folder is compared, so its clean-up
        // has run by then.
        StagedOutputs out(QStringLiteral(".pelm-build-"));
        const QString workBin = out.add(bin);
        const QString workCue = out.add(cue);
        ASSERT_FALSE(workBin.isEmpty()) << out.error().toStdString();
        ASSERT_FALSE(workCue.isEmpty());
        EXPECT_EQ(QFileInfo(workBin).fileName(), "disc.bin");
        // The inner path() gives the work folder, the outer one its parent, which must be the
        // target's own folder.
        EXPECT_EQ(QFileInfo(QFileInfo(workBin).path()).path(), dir.path()) << "beside the target";
        // Only the image was there before; the cue is a new name, so it is not among the files to
        // be replaced.
        EXPECT_EQ(out.existingTargets(), QStringList({bin}));
        WriteTestFile(workBin, "new image");
        WriteTestFile(workCue, "new cue");
        EXPECT_EQ(ReadTestFile(bin), "old image") << "nothing moves before the commit";
        // An empty text means success; otherwise commit() returns the reason.
        EXPECT_EQ(out.commit(), QString());
    }
    EXPECT_EQ(Contents(dir.path()),
              (QMap<QString, QByteArray>{{"disc.bin", "new image"}, {"disc.cue", "new cue"}}));
    EXPECT_EQ(Mode(bin), 0640u) << "the replaced file keeps its permissions";
}

TEST(StagedOutputs, ARunThatFailsOrNeverCommitsLeavesEveryFileAsItWas) {
    struct Case {
        const char* name;
        bool writeSecond; // whether the tool wrote the second output
        bool commit;
    };
    const Case cases[] = {
        {"the tool wrote one of two outputs", false, true},
        {"the run was stopped before the commit", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        WriteTestFile(dir.filePath("a.mpg"), "user's movie");
        WriteTestFile(dir.filePath("b.mpg"), "user's other movie");
        const auto before = Contents(dir.path());
        {
            StagedOutputs out;
            // In the first case this output is whole and the other is not, so a.mpg would change
            // if commit() moved files one by one without looking at all of them first.
            WriteTestFile(out.add(dir.filePath("a.mpg")), "new a");
            const QString second = out.add(dir.filePath("b.mpg"));
            if (c.writeSecond) {
                WriteTestFile(second, "new b");
            }
            // In the second case both outputs are ready and only the commit is left out, so the
            // object's end alone must discard them.
            if (c.commit) {
                EXPECT_EQ(out.commit(),
                          dir.filePath("b.mpg") + " was not made: no file was written for it.");
            }
        }
        EXPECT_EQ(Contents(dir.path()), before);
    }
}

TEST(StagedOutputs, WhenOneOutputCannotBePutInPlaceTheOthersGetTheirFilesBack) {
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept");
    const QString gone = dir.filePath("gone");
    ASSERT_TRUE(QDir().mkpath(kept));
    ASSERT_TRUE(QDir().mkpath(gone));
    WriteTestFile(kept + "/track1.mpg", "previous track");
    const auto before = Contents(kept);
    // This object lives to the end of the test, so its work folder still stands in the kept folder
    // when the contents are read. That is why its entries are filtered out below.
    StagedOutputs out;
    WriteTestFile(out.add(kept + "/track1.mpg"), "new track");
    WriteTestFile(out.add(kept + "/new.mpg"), "a new file");
    // A rip names its own files in a work folder; this one's folder is taken
    // away while the tool runs, so its rename fails after the others moved.
    const QString ripped = out.workFolder(kept) + "/track2.mpg";
    WriteTestFile(ripped, "second track");
    // place() pairs a file already written under its own name with a target, where add() starts
    // from the target and hands out the work name.
    ASSERT_TRUE(out.place(ripped, gone + "/track2.mpg"));
    // The work folder is inside the kept folder, so the ripped file survives this and only its
    // destination is lost.
    ASSERT_TRUE(QDir(gone).removeRecursively());
    const QString why = out.commit();
    EXPECT_TRUE(why.startsWith("Cannot put " + gone + "/track2.mpg in place: "))
        << why.toStdString();
    QMap<QString, QByteArray> after = Contents(kept);
    after.removeIf([](const auto& entry) { return entry.key().startsWith(".pelm-work-"); });
    // The old track is back under its name, and new.mpg, which had no earlier file, is gone again.
    EXPECT_EQ(after, before);
}

TEST(StagedOutputs, ALinkStaysAndTheFileItLeadsToIsReplaced) {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath("real.bin");
    WriteTestFile(real, "old");
    const QString link = dir.filePath("disc.bin");
    ASSERT_TRUE(QFile::link(real, link));
    {
        StagedOutputs out;
        const QString work = out.add(link);
        EXPECT_EQ(QFileInfo(QFileInfo(work).path()).path(), elsewhere.path())
            << "staged beside the file the link reaches, so the move is a rename";
        WriteTestFile(work, "new");
        ASSERT_EQ(out.commit(), QString());
    }
    // A rename onto the link's own name would have left a plain file there and the old bytes in
    // the other folder.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(ReadTestFile(real), "new");
    EXPECT_EQ(Contents(elsewhere.path()).keys(), QStringList({"real.bin"}));
}

TEST(StagedOutputs, AFileThatMayNotBeReplacedIsRefusedBeforeTheRun) {
    QTemporaryDir dir;
    WriteTestFile(dir.filePath("ro.bin"), "read-only");
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("ro.bin"), QFileDevice::ReadOwner));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("x.cue")));
    // A pipe exists and its mode allows writing, so neither of those checks would refuse it; the
    // file type has to be looked at.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.mpg")).constData(), 0600), 0);
    WriteTestFile(dir.filePath("one.bin"), "one");
    const auto before = Contents(dir.path());
    struct Case {
        const char* target;
        // Null when the case stages a single target. Otherwise the first add() must succeed and
        // this one must be refused: "./one.bin" differs from "one.bin" as text but reaches the
        // same file.
        const char* second;
        const char* why;
    };
    const Case cases[] = {
        {"ro.bin", nullptr, "the file is read-only"},
        {"x.cue", nullptr, "it is a folder"},
        {"pipe.mpg", nullptr, "it is not a plain file"},
        {"one.bin", "./one.bin", "would be one file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        StagedOutputs out;
        QString work = out.add(dir.filePath(c.target));
        if (c.second != nullptr) {
            ASSERT_FALSE(work.isEmpty());
            work = out.add(dir.filePath(c.second));
        }
        EXPECT_TRUE(work.isEmpty());
        EXPECT_TRUE(out.error().contains(c.why)) << out.error().toStdString();
        // The refusal stays with the object. In the last case the first one.bin was accepted, yet
        // commit() returns the error of the second and moves neither.
        EXPECT_EQ(out.commit(), out.error()) << "a refused output is never committed";
    }
    EXPECT_EQ(Contents(dir.path()), before);
}
