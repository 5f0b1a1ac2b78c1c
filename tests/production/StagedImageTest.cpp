// The image and its cue sheet as one run's outputs: they reach their names
// together or not at all, through a link, and never in place of a file the
// build reads or a file that may not be replaced.
#include "QStringPrint.h"
#include "TestFiles.h"

#include "platform/HandlerGuard.h"
#include "production/StagedImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pelm;
using pelm::testing::FolderContents;
using pelm::testing::ReadTestFile;
using pelm::testing::WriteTestFile;

namespace {

// What vcdxbuild leaves in the work folder: the bin and a cue sheet whose
// FILE line names the bin as it was given.
void FakeBuild(const StagedImage& staged) {
    // Written to the staged name, not the target's, so the files already in the image's folder
    // stay as they are until commit().
    WriteTestFile(staged.image(), "new image");
    // The FILE line carries the path inside the work folder, which is gone after the run. commit()
    // therefore has to put the target's binInCue in its place, and the tests check that line.
    WriteTestFile(staged.cueFile(), "FILE \"" + QFile::encodeName(staged.image()) +
                                        "\" BINARY\r\n  TRACK 01 MODE2/2352\r\n");
}

// Writes a description that lists the sources as the files the disc is built from, and returns its
// path. The names go in as given, relative or absolute and without XML escaping, so a source must
// not hold a quote or an ampersand.
QString Description(const QString& folder, const QStringList& sources) {
    QByteArray xml = "<videocd class=\"vcd\" version=\"2.0\"><sequence-items>";
    for (const QString& source : sources) {
        xml += "<sequence-item src=\"" + source.toUtf8() + "\" id=\"s\"/>";
    }
    xml += "</sequence-items></videocd>";
    const QString path = folder + "/PELM.xml";
    WriteTestFile(path, xml);
    return path;
}

// The cue sheet lies beside the bin. Without binInCue the sheet names the bin by the path given
// here.
ImageTarget Target(const QString& bin, const QString& binInCue = QString()) {
    ImageTarget t;
    t.image = bin;
    // Only the last suffix is exchanged: locked2.bin gives locked2.cue. A bin called x.cue gives
    // x.cue again, which the refusal test uses to make both outputs one file.
    t.cueFile = QFileInfo(bin).path() + "/" + QFileInfo(bin).completeBaseName() + ".cue";
    t.binInCue = binInCue.isEmpty() ? bin : binInCue;
    return t;
}

} // namespace

// Each case changes the folder after StagedImage was set up without an error, so a failure can
// only come from commit(), at the point where one output might already be in place and the other
// not.
TEST(StagedImage, TheImageAndItsCueSheetArePutInPlaceTogetherOrNotAtAll) {
    struct Case {
        const char* what;
        // Done while the tool runs, to the folder of the image.
        std::function<void(const QString& folder)> meanwhile;
        bool placed;
    };
    const Case cases[] = {
        {"both are put in place", [](const QString&) {}, true},
        {"the cue sheet became a folder: the older bin stays",
         [](const QString& folder) {
             // The file has to go first, as a folder cannot be made under a name that is taken.
             QFile::remove(folder + "/disc.cue");
             QDir(folder).mkdir("disc.cue");
         },
         false},
        {"the cue sheet became read-only: the older bin stays",
         [](const QString& folder) {
             // A rename over a read-only file still succeeds on POSIX, where only the folder's
             // permission counts, so this refusal does not come from the rename by itself.
             QFile::setPermissions(folder + "/disc.cue", QFileDevice::ReadOwner);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        WriteTestFile(dir.filePath("disc.bin"), "old image");
        WriteTestFile(dir.filePath("disc.cue"), "old cue");
        const ImageTarget target = Target(dir.filePath("disc.bin"), "disc.bin");
        QString why;
        QMap<QString, QByteArray> before;
        {
            // The block ends the life of staged, and its work folder with it, before the folder is
            // checked; why and before are declared outside to outlast it.
            StagedImage staged(target);
            ASSERT_TRUE(staged.error().isEmpty()) << staged.error().toStdString();
            FakeBuild(staged);
            c.meanwhile(dir.path());
            // Taken after the case's own change and before commit(), so that any difference later
            // is the work of commit() or of the clean-up.
            before = FolderContents(dir.path());
            why = staged.commit();
        }
        // The work folder goes with the run.
        for (const QString& name : before.keys()) {
            // keys() returns a copy of the names, so removing entries here does not disturb the
            // loop.
            if (name.startsWith(".pelm-build-")) {
                before.remove(name);
            }
        }
        if (c.placed) {
            EXPECT_EQ(why, "");
            EXPECT_EQ(ReadTestFile(dir.filePath("disc.bin")), "new image");
            EXPECT_TRUE(ReadTestFile(dir.filePath("disc.cue")).startsWith("FILE \"disc.bin\""));
        } else {
            EXPECT_TRUE(why.contains(dir.filePath("disc.cue"))) << why.toStdString();
            // Compares the whole folder, so a new bin beside the old cue sheet or a forgotten
            // temporary file would show as well.
            EXPECT_EQ(FolderContents(dir.path()), before);
            // The snapshot was taken after the build, so on its own it would miss a bin that had
            // been overwritten before commit().
            EXPECT_EQ(ReadTestFile(dir.filePath("disc.bin")), "old image");
        }
        // The work folder's name begins with a dot, so without QDir::Hidden the list would be
        // empty even if the folder were still there.
        EXPECT_TRUE(QDir(dir.path())
                        .entryList({".pelm-build-*"}, QDir::Hidden | QDir::AllEntries)
                        .isEmpty());
    }
}

TEST(StagedImage, AnImageNamedThroughALinkIsWrittenThroughIt) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("images");
    WriteTestFile(dir.filePath("images/real.bin"), "old image");
    ASSERT_TRUE(QFile::link(dir.filePath("images/real.bin"), dir.filePath("disc.bin")));
    const ImageTarget target = Target(dir.filePath("disc.bin"));
    {
        StagedImage staged(target);
        ASSERT_TRUE(staged.error().isEmpty()) << staged.error().toStdString();
        FakeBuild(staged);
        EXPECT_EQ(staged.commit(), "");
    }
    // Moving the new image onto the link's own name would turn the link into a plain file and
    // leave real.bin with the old image.
    EXPECT_TRUE(QFileInfo(dir.filePath("disc.bin")).isSymLink());
    EXPECT_EQ(ReadTestFile(dir.filePath("images/real.bin")), "new image");
    // The cue sheet names the image as the user did: the link.
    EXPECT_TRUE(ReadTestFile(dir.filePath("disc.cue"))
                    .startsWith("FILE \"" + dir.filePath("disc.bin").toUtf8() + "\""));
    // Neither a work file nor a cue sheet may stay beside the real image; the sheet belongs next
    // to the link.
    EXPECT_EQ(QDir(dir.filePath("images"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"real.bin"});
}

// One folder serves all the cases, which works because the check only judges a target and writes
// nothing.
TEST(StagedImage, AnImageIsRefusedWhereItWouldReplaceWhatTheBuildReadsOrMayNot) {
    QTemporaryDir dir;
    const QString d = dir.path();
    WriteTestFile(d + "/movie.mpg", "movie");
    WriteTestFile(d + "/menus/still.mpg", "still");
    WriteTestFile(d + "/readme.txt", "extra file");
    WriteTestFile(d + "/locked.bin", "old image");
    QFile::setPermissions(d + "/locked.bin", QFileDevice::ReadOwner);
    // The bin itself can be written, so the refusal in this case can only come from its cue sheet.
    WriteTestFile(d + "/locked2.bin", "old image");
    WriteTestFile(d + "/locked2.cue", "old cue");
    QFile::setPermissions(d + "/locked2.cue", QFileDevice::ReadOwner);
    QDir(d).mkdir("folder.cue");
    ASSERT_TRUE(QFile::link(d + "/movie.mpg", d + "/link.bin"));
    // Target() derives this name from still.bin, so the cue sheet would be written through the
    // link onto the still menu.
    ASSERT_TRUE(QFile::link(d + "/menus/still.mpg", d + "/still.cue"));
    // Relative names count from the folder the build runs in.
    const QString description =
        Description(d, {"movie.mpg", d + "/menus/still.mpg", "./readme.txt"});

    struct Case {
        const char* what;
        ImageTarget target;
        QString refusal; // a part of it; empty: taken
    };
    // Target() alone would give readme.cue; the cue sheet is set by hand to hit the extra file,
    // which the description lists as ./readme.txt.
    ImageTarget readmeCue = Target(d + "/readme.bin");
    readmeCue.cueFile = d + "/readme.txt";
    // Files are matched by what they are, not by how they are spelled: link.bin and
    // menus/../movie.mpg both count as the movie. The message still uses the name the target was
    // given, as the link cases show.
    const Case cases[] = {
        {"a new name", Target(d + "/new.bin"), ""},
        {"a name with a tab and an apostrophe", Target(d + "/it's\tnew.bin"), ""},
        {"the movie", Target(d + "/movie.mpg"),
         "The image would be written over " + d +
             "/movie.mpg, a file of the disc it is built "
             "from. Please choose another output bin file."},
        {"the movie through a link", Target(d + "/link.bin"), "over " + d + "/link.bin, a file"},
        {"the movie by a name with dots", Target(d + "/menus/../movie.mpg"), "a file of the disc"},
        {"the still menu as the cue sheet", Target(d + "/still.bin"),
         "over " + d + "/still.cue, a file"},
        {"the extra file as the cue sheet", readmeCue, "over " + d + "/readme.txt, a file"},
        {"the description", Target(d + "/PELM.xml"), "over the XML file " + description},
        {"a read-only image", Target(d + "/locked.bin"),
         "The image cannot be written as " + d + "/locked.bin: the file is read-only."},
        {"a read-only cue sheet", Target(d + "/locked2.bin"),
         "cannot be written as " + d + "/locked2.cue: the file is read-only"},
        {"a cue sheet that is a folder", Target(d + "/folder.bin"),
         "cannot be written as " + d + "/folder.cue: it is a folder"},
        {"a double quote in the name", Target(d + "/a\"b.bin"),
         "The image cannot be named " + d +
             "/a\"b.bin: its cue sheet cannot hold a double quote or a line break in the name."},
        {"a line break in the name", Target(d + "/a\nb.bin"), "cannot hold a double quote"},
        {"a carriage return in the name", Target(d + "/a\rb.bin"), "cannot hold a double quote"},
        {"the image and its cue sheet one file", Target(d + "/x.cue"), "would be one file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, to show that even an accepted name leaves no trial file
        // behind.
        const QMap<QString, QByteArray> before = FolderContents(d);
        const QString refusal = ImageTargetRefusal(c.target, description, d);
        // Needs its own branch: every string contains the empty one, so the check below would pass
        // whatever the refusal said.
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(refusal, "");
        } else {
            EXPECT_TRUE(refusal.contains(c.refusal)) << refusal.toStdString();
        }
        EXPECT_EQ(FolderContents(d), before);
    }
    // A Nero image has no cue sheet: its name holds anything.
    ImageTarget nero;
    // The same double quote is refused above for a"b.bin, so the rule depends on the cue sheet and
    // not on the image's name.
    nero.image = d + "/a\"b.nrg";
    EXPECT_EQ(ImageTargetRefusal(nero, description, d), "");
}

// Opening a pipe to read blocks until a writer comes, and none does here. The check has to notice
// this before it opens the description; otherwise the test would hang instead of failing.
TEST(StagedImage, ADescriptionThatIsNoFileIsNotWaitedOn) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("PELM.xml");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The target itself is a plain new name, so the exception can only be about the description.
    // It is thrown, not returned as a refusal text.
    EXPECT_THROW(ImageTargetRefusal(Target(dir.filePath("disc.bin")), fifo, dir.path()),
                 EInOutError);
}
