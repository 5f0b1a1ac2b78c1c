// A folder's entries as a folder scan reads them tell the same as QFileInfo
// of each: links followed, broken links as missing, special files as neither
// file nor folder, sizes and readability of the targets.
#include "platform/FolderEntries.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

using namespace pelm;
using pelm::testing::WriteTestFile;

// One folder holds an example of each kind of entry, and QFileInfo's answer is the standard each
// is held to. The fixed checks after the loop pin the cases where a fault shared by both sides
// would not show.
TEST(FolderEntries, TellWhatQFileInfoTellsOfEachEntry) {
    QTemporaryDir tmp;
    const QString root = tmp.filePath("scan");
    WriteTestFile(root + "/plain.txt", 5);
    WriteTestFile(root + "/.hidden", 7);
    WriteTestFile(root + "/Überfahrt 1.mpg", 11);
    WriteTestFile(root + "/sub/inner.dat", 3);
    WriteTestFile(root + "/locked.bin", 2);
    // Readability is later compared with QFileInfo, not with false, because root can read a file
    // that has no permissions at all.
    ASSERT_TRUE(QFile::setPermissions(root + "/locked.bin", QFileDevice::Permissions()));
    ASSERT_TRUE(QDir().mkpath(root + "/empty"));
    ASSERT_TRUE(QFile::link(root + "/plain.txt", root + "/to-file"));
    ASSERT_TRUE(QFile::link(root + "/sub", root + "/to-folder"));
    ASSERT_TRUE(QFile::link(root + "/gone", root + "/broken"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0644), 0);

    std::map<QString, FolderEntry> read;
    for (const FolderEntry& e : ReadFolderEntries(root)) {
        read[e.name] = e;
    }
    // Hidden brings in .hidden, and System the pipe and the broken link. Without these flags the
    // two counts below would differ.
    const QStringList names =
        QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    ASSERT_EQ(read.size(), size_t(names.size()));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(read.count(name), 1u);
        const FolderEntry& e = read[name];
        const QFileInfo info(root + "/" + name);
        EXPECT_EQ(e.exists, info.exists());
        EXPECT_EQ(e.isDir, info.isDir());
        EXPECT_EQ(e.isFile, info.isFile());
        if (info.isFile()) {
            EXPECT_EQ(e.readable, info.isReadable());
            EXPECT_EQ(e.size, info.size());
        }
    }
    // The size is that of plain.txt, 5 bytes, not the length of the path stored in the link.
    EXPECT_EQ(read["to-file"].size, 5);
    EXPECT_TRUE(read["to-folder"].isDir);
    EXPECT_FALSE(read["broken"].exists);
    EXPECT_FALSE(read["pipe"].isFile || read["pipe"].isDir);
    EXPECT_EQ(read["Überfahrt 1.mpg"].size, 11);

    // An empty folder, a missing one and a plain file give the same empty result, so a caller
    // cannot tell them apart by it.
    EXPECT_TRUE(ReadFolderEntries(root + "/empty").empty());
    EXPECT_TRUE(ReadFolderEntries(root + "/missing").empty());
    EXPECT_TRUE(ReadFolderEntries(root + "/plain.txt").empty());
}
