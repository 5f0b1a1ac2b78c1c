// The atomic writer of user files, and the savers that use it: a planted link
// is replaced and never written through, a failing writer leaves the old file
// and no temporary file, a new file gets the permissions of a plain one.
#include "platform/AtomicFile.h"
#include "frame/ScreenshotFile.h"
#include "platform/HandlerGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pelm;

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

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

} // namespace

TEST(AtomicFile, EveryWriterReplacesAPlantedLinkAndNeverWritesThroughIt) {
    const struct {
        const char* name;
        const char* file;
        std::function<void(const QString&)> write;
    } cases[] = {
        {"bytes", "notes.txt", [](const QString& f) { WriteFileAtomically(f, "new text"); }},
        {"named writer", "page.bmp",
         [](const QString& f) {
             WriteFileAtomically(f, [](const QString& part) { return Red().save(part, "BMP"); });
         }},
        {"bitmap screenshot", "shot.bmp", [](const QString& f) { SaveScreenshot(Red(), f); }},
        {"jpeg screenshot", "shot.jpg", [](const QString& f) { SaveScreenshot(Red(), f); }},
        {"metafile screenshot", "shot.wmf", [](const QString& f) { SaveScreenshot(Red(), f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString victim = dir.filePath("victim");
        Put(victim, "keep me");
        const QString target = dir.filePath(c.file);
        ASSERT_TRUE(QFile::link(victim, target));
        c.write(target);
        EXPECT_EQ(Bytes(victim), "keep me");
        EXPECT_FALSE(QFileInfo(target).isSymLink());
        EXPECT_TRUE(QFileInfo(target).isFile());
        EXPECT_GT(QFileInfo(target).size(), 0);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                  QStringList({c.file, "victim"}))
            << "no temporary file is left";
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
    const mode_t old = ::umask(022);
    WriteFileAtomically(dir.filePath("a.txt"), "a");
    ::umask(027);
    WriteFileAtomically(dir.filePath("b.txt"), "b");
    ::umask(old);
    struct stat a {};
    struct stat b {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("a.txt")).constData(), &a), 0);
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("b.txt")).constData(), &b), 0);
    EXPECT_EQ(a.st_mode & 0777, 0644u);
    EXPECT_EQ(b.st_mode & 0777, 0640u);
    // A file written again keeps the permissions its owner gave it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("a.txt")).constData(), 0600), 0);
    WriteFileAtomically(dir.filePath("a.txt"), "again");
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("a.txt")).constData(), &a), 0);
    EXPECT_EQ(a.st_mode & 0777, 0600u);
}
