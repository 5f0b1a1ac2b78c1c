// The atomic writer of user files, and the savers that use it: a link stays a
// link and the file it leads to is replaced, a read-only file is refused, a
// failing writer leaves the old file and no temporary file, a new file gets
// the permissions of a plain one.
#include "platform/AtomicFile.h"
#include "cover/CoverPrint.h"
#include "frame/ScreenshotFile.h"
#include "platform/HandlerGuard.h"
#include "production/BatchFile.h"
#include "production/BurnCueSheet.h"
#include "production/StillStreamId.h"
#include "project/ProjectFileModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <vector>

using namespace pelm;

namespace {

// Writes files through WriteFileAtomically and through the savers built on it, then checks bytes,
// permissions, links and what else lies in the folder. ProgramSavers lists the savers once for two
// tests: one writes through a chain of links, the other into a folder that does not exist. The
// cases run in fresh temporary folders or start from a known old file, so a leftover temporary
// file shows up in a folder listing. Bytes returns a marker text for a file it cannot open, so a
// missing file is not mistaken for an empty one.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The permission bits of `path` (links followed).
unsigned Mode(const QString& path) {
    // stat reads the bits without opening the path, so it works on a folder or a pipe too. A path
    // that leads nowhere gives 0.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The file is closed on return, so its bytes can be read back at once. A failed ASSERT leaves this
// function only; the caller goes on.
void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QImage Red() {
    QImage img(32, 16, QImage::Format_RGB32);
    img.fill(Qt::red);
    return img;
}

// A cue sheet whose chapter index and relative data file name make the burn
// write a sheet of its own.
const QByteArray kChapterCue("FILE \"disc.bin\" BINARY\nTRACK MODE2_RAW\nINDEX 01 00:00:00\n"
                             "INDEX 02 00:02:00\n");

// The program's own savers of fixed-name and user files, each given its input
// files in `sources` (a folder apart from the one written to).
struct Saver {
    // Shown in the trace of a failure and used as the key of the expected message, so the names
    // must be unique and match that table.
    const char* name;
    // The name inside the target folder. The screenshot cases call the same function and differ in
    // this suffix alone.
    const char* file;
    std::function<void(const QString& sources, const QString& target)> write;
};

std::vector<Saver> ProgramSavers() {
    return {
        {"project", "disc.pelm",
         [](const QString&, const QString& f) { WriteProjectBytes(f, "project bytes"); }},
        {"batch file", "pelm.tbe",
         [](const QString&, const QString& f) { WriteBatchFile(f, "batch bytes"); }},
        {"still menu", "menu.mpg",
         [](const QString& sources, const QString& f) {
             const QString still = sources + "/still.mpv";
             // The length is given because the bytes begin with zeros, at which a plain C string
             // would end: 4 bytes and the 5 letters make 9.
             Put(still, QByteArray("\x00\x00\x01\xE0still", 9));
             CopyStillWithStreamId(still, f);
         }},
        {"burn cue sheet", "pelmburn.cue",
         [](const QString& sources, const QString& f) {
             const QString cue = sources + "/disc.cue";
             Put(cue, kChapterCue);
             // Getting the target's name back shows that a sheet was written there. If the burn
             // took the input sheet as it is, the checks on the target would have nothing to look
             // at.
             ASSERT_EQ(CueForCdrdao(cue, f), f);
         }},
        {"cover work file", "pelm.tmp",
         [](const QString&, const QString& f) { PassThroughWorkFile(Red(), f); }},
    };
}

} // namespace

TEST(AtomicFile, EveryWriterReplacesTheFileALinkLeadsToAndKeepsTheLink) {
    std::vector<Saver> cases = {
        {"bytes", "notes.txt",
         [](const QString&, const QString& f) { WriteFileAtomically(f, "new text"); }},
        {"named writer", "page.bmp",
         [](const QString&, const QString& f) {
             // The picture goes to the name handed in, not to the target. The format is named
             // because save would otherwise choose it by that name's suffix.
             WriteFileAtomically(f, [](const QString& part) { return Red().save(part, "BMP"); });
         }},
        {"bitmap screenshot", "shot.bmp",
         [](const QString&, const QString& f) { SaveScreenshot(Red(), f); }},
        {"jpeg screenshot", "shot.jpg",
         [](const QString&, const QString& f) { SaveScreenshot(Red(), f); }},
        {"metafile screenshot", "shot.wmf",
         [](const QString&, const QString& f) { SaveScreenshot(Red(), f); }},
    };
    // The list is a temporary that this loop alone uses, so its entries can be moved out.
    for (Saver& saver : ProgramSavers()) {
        cases.push_back(std::move(saver));
    }
    for (const Saver& c : cases) {
        SCOPED_TRACE(c.name);
        // The input files get a folder of their own so that they do not turn up in the listings
        // below.
        QTemporaryDir sources;
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        // Through a relative link and a second link, as a user links a file
        // kept in another folder.
        const QString real = elsewhere.filePath("real");
        // The chain is target, hop, real. The link hop holds the bare name "real", which counts
        // from the folder of hop; a writer that resolved it from the target's folder would miss
        // the file.
        Put(real, "old");
        // A new file under the common umask 022 would get 0644, so 0640 shows whether the old
        // permissions were carried over.
        ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
        ASSERT_TRUE(QFile::link("real", elsewhere.filePath("hop")));
        const QString target = dir.filePath(c.file);
        ASSERT_TRUE(QFile::link(elsewhere.filePath("hop"), target));
        c.write(sources.path(), target);
        // This gives the next link of the chain only, so a target that was changed to lead
        // straight to the real file would fail.
        EXPECT_EQ(QFileInfo(target).symLinkTarget(), elsewhere.filePath("hop"));
        EXPECT_TRUE(QFileInfo(elsewhere.filePath("hop")).isSymLink());
        // The content differs from saver to saver, so it is enough that the old text is gone. The
        // size check is needed beside it, as a missing file would also differ from "old".
        EXPECT_NE(Bytes(real), "old");
        EXPECT_GT(QFileInfo(real).size(), 0);
        EXPECT_EQ(Mode(real), 0640u) << "the file keeps its permissions";
        // Hidden and system entries are listed too, since a temporary file may have a dotted name.
        // Both folders are looked at because it could lie beside the link or beside the real file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                  QStringList({c.file}))
            << "no temporary file is left";
        EXPECT_EQ(
            QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
            QStringList({"hop", "real"}))
            << "no temporary file is left";
    }
}

TEST(AtomicFile, AReadOnlyFileAFolderOrAPipeIsRefusedAndLeftAsItWas) {
    struct Case {
        const char* name;
        const char* reason;
        bool linked; // written through a link in another folder
        std::function<void(const QString& path)> make;
    };
    // Renaming over a file needs write permission on its folder, not on the file. A writer that
    // replaces files this way must therefore look at the mode itself to refuse 0444.
    const auto readOnly = [](const QString& path) {
        Put(path, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    };
    const Case cases[] = {
        {"read-only file", "the file is read-only", false, readOnly},
        {"link to a read-only file", "the file is read-only", true, readOnly},
        {"folder", "it is a folder", false, [](const QString& path) { QDir().mkdir(path); }},
        {"pipe", "it is not a plain file", false,
         [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0644); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        // For a linked case the object is made in the other folder and pelm.ini becomes a link to
        // it; otherwise the object is the target itself.
        const QString file = (c.linked ? elsewhere : dir).filePath("pelm.ini");
        c.make(file);
        const QString target = dir.filePath("pelm.ini");
        if (c.linked) {
            ASSERT_TRUE(QFile::link(file, target));
        }
        // Kind and mode are taken before the attempt, so that afterwards they can be compared for
        // a file, a folder and a pipe alike.
        const bool wasFile = QFileInfo(file).isFile();
        const unsigned mode = Mode(file);
        try {
            WriteFileAtomically(target, "new");
            ADD_FAILURE() << "written without a word";
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.reason(), QLatin1String(c.reason));
        }
        EXPECT_EQ(QFileInfo(file).isFile(), wasFile);
        EXPECT_EQ(Mode(file), mode);
        // A pipe must not be read here: opening it would wait for a writer that does not come.
        if (wasFile) {
            EXPECT_EQ(Bytes(file), "old");
        }
        // The filter looks for .pelm.ini. with a dot on both sides, which the file pelm.ini itself
        // does not contain.
        for (const QTemporaryDir* folder : {&dir, &elsewhere}) {
            EXPECT_EQ(QDir(folder->path())
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                          .filter(QStringLiteral(".pelm.ini.")),
                      QStringList())
                << "no temporary file is left";
        }
    }
    // A link that leads nowhere yet: the file is made where it leads.
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    // A link can be made before its file exists. The write must create the file in the other
    // folder and leave the link in place.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("new.ini"), dir.filePath("pelm.ini")));
    WriteFileAtomically(dir.filePath("pelm.ini"), "made");
    EXPECT_TRUE(QFileInfo(dir.filePath("pelm.ini")).isSymLink());
    EXPECT_EQ(Bytes(elsewhere.filePath("new.ini")), "made");
}

// Each saver tells the user in its own words which file failed and why.
TEST(AtomicFile, EverySaverNamesTheFileAndTheSystemsReasonInItsOwnMessage) {
    // The reason is asked of the system, so the test does not depend on the wording or language of
    // its messages.
    const QString why = QString::fromLocal8Bit(std::strerror(ENOENT));
    const std::map<std::string, QString> messages = {
        {"project",
         "The project could not be saved to %1: " + why + ". The file on disk is unchanged."},
        {"batch file", "The batch file %1 could not be written: " + why + ". Nothing was started."},
        {"still menu", "The still menu %1 could not be written: " + why + "."},
        {"burn cue sheet", "Could not write %1"},
        {"cover work file", "Cannot write %1: " + why},
    };
    // A saver added to the list needs an entry in the messages as well, because at() throws for an
    // unknown name.
    for (const Saver& c : ProgramSavers()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir sources;
        QTemporaryDir dir;
        // The folder is not made, so opening anything in it fails with ENOENT. The savers' input
        // files do exist, which leaves the target as the one cause.
        const QString target = dir.filePath(QStringLiteral("no folder/") + c.file);
        try {
            c.write(sources.path(), target);
            ADD_FAILURE() << "a missing folder must be reported";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.message(), messages.at(c.name).arg(target));
        }
        // The missing folder must not have been created on the way to the error.
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString target = dir.filePath("kept.txt");
    Put(target, "old");
    const struct {
        const char* name;
        std::function<bool(const QString&)> writer;
    } cases[] = {
        {"writer says no", [](const QString& part) { return Red().save(part, "NOSUCHFORMAT"); }},
        {"writer raises",
         [](const QString& part) -> bool {
             Put(part, "half");
             throw EInOutError("disk full");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The base class is expected because a refusal and an exception from the writer need not
        // arrive as the same type.
        EXPECT_THROW(WriteFileAtomically(target, c.writer), Exception);
        EXPECT_EQ(Bytes(target), "old");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.txt"});
    }
    try {
        WriteFileAtomically(dir.filePath("no folder/x.txt"), "x");
        ADD_FAILURE() << "a missing folder must be reported";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.message().contains("no folder/x.txt")) << e.message().toStdString();
    }
}

TEST(AtomicFile, ANewFileHasThePermissionsOfAPlainOneAndAnOldOneKeepsItsOwn) {
    QTemporaryDir dir;
    // The umask belongs to the whole process, so it is set back before the first ASSERT that could
    // leave the test. A plain new file gets 0666 less the umask: 022 gives 0644 and 027 gives
    // 0640.
    const mode_t old = ::umask(022);
    WriteFileAtomically(dir.filePath("a.txt"), "a");
    ::umask(027);
    WriteFileAtomically(dir.filePath("b.txt"), "b");
    ::umask(old);
    struct stat a {};
    struct stat b {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("a.txt")).constData(), &a), 0);
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("b.txt")).constData(), &b), 0);
    // Two different results show that the mode follows the umask at the time of each write. The
    // 0600 usual for private temporary files would fail both checks.
    EXPECT_EQ(a.st_mode & 0777, 0644u);
    EXPECT_EQ(b.st_mode & 0777, 0640u);
    // A file written again keeps the permissions its owner gave it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("a.txt")).constData(), 0600), 0);
    // The file exists now, so its own 0600 counts and the umask must not widen it.
    WriteFileAtomically(dir.filePath("a.txt"), "again");
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("a.txt")).constData(), &a), 0);
    EXPECT_EQ(a.st_mode & 0777, 0600u);
}
