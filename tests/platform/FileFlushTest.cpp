// Which writes wait for the disk: a user's file is flushed before it replaces
// the old one, a work frame of a menu is not (a menu writes a thousand of
// them, and each flush waits for the disk). This program stands between the
// writer and the system's fsync, to see whom it flushes.
#include "menugen/FrameFiles.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The files flushed since the test began, by their name in /proc.
QSet<QString>& Flushed() {
    static QSet<QString> files;
    return files;
}

} // namespace

extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    const QString link = QStringLiteral("/proc/self/fd/%1").arg(fd);
    Flushed().insert(QFile::symLinkTarget(link));
    return real(fd);
}

namespace {

using namespace pelm;

// The temporary file a write flushes starts with "." and the target's name.
bool FlushedFor(const QString& target) {
    const QString part = QStringLiteral("/.") + QFileInfo(target).fileName() + QStringLiteral(".");
    for (const QString& f : Flushed()) {
        if (f.contains(part)) {
            return true;
        }
    }
    return false;
}

TEST(FileFlush, UsersFilesReachTheDiskAndWorkFramesDoNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage frame(8, 8, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    const QString first = dir.filePath("seq-0000000.bmp");
    struct Case {
        const char* what;
        QString file;
        std::function<void(const QString&)> write;
        bool flushed;
    };
    const Case cases[] = {
        {"a user's file", dir.filePath("pelm.ini"),
         [](const QString& f) { WriteFileAtomically(f, QByteArray("[Pelm]\n")); }, true},
        {"a user's picture", dir.filePath("cover.bmp"),
         [&](const QString& f) {
             WriteFileAtomically(f, [&](const QString& part) { return frame.save(part, "BMP"); });
         },
         true},
        {"a work frame", first, [&](const QString& f) { WriteBitmapFile(frame, f); }, false},
        {"a copied work frame", dir.filePath("seq-0000001.bmp"),
         [&](const QString& f) { CopyFrameFile(first, f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Flushed().clear();
        c.write(c.file);
        EXPECT_TRUE(QFileInfo(c.file).size() > 0);
        EXPECT_EQ(FlushedFor(c.file), c.flushed);
    }
}

} // namespace
