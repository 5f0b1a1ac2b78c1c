// Extra files with clashing, long, odd and nested names go through the real
// vcdxbuild, and vcdxrip reads the image back: every file under the name and
// with the bytes the disc tree gave it.
#include "DiscFixtures.h"
#include "DiscMedia.h"
#include "TestFiles.h"
#include "project/DiscFiles.h"
#include "project/ProjectItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;
using namespace pelm::testing;

namespace {

// Disc path ("FOLDER/NAME") of every extra file of the tree, with its source.
void ExpectedFiles(const TreeNode* node, const QString& prefix, QMap<QString, QString>& out) {
    // Children other than user folders and user files, such as the fixed MPEG2 and SEGMENT
    // folders, are passed over with all they hold. Two files with the same disc path would share
    // one key, so the callers also check the size of the map to catch a clash.
    for (int i = 0; i < node->count(); ++i) {
        const TreeNode* c = node->child(i);
        if (c->ImageIndex == isoUserFolder)
            ExpectedFiles(c, prefix + DiscNameOf(c).toUpper() + "/", out);
        else if (c->ImageIndex == isoUserFile)
            out.insert(prefix + DiscNameOf(c), c->Text);
    }
}

// The file system of vcdxrip's description: disc path to the ripped file.
QMap<QString, QString> RippedFiles(const QString& xmlPath) {
    QMap<QString, QString> out;
    QFile f(xmlPath);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    // A stack of the open folders. A start tag pushes an empty text and the folder's own name
    // element fills it, so that name has to come before the folder's contents for their paths to
    // be right.
    QStringList folders;
    QString src;
    // `inFile` tells a file's name element from that of the innermost folder; `inFilesystem` keeps
    // elements elsewhere in the description from being taken for either.
    bool inFilesystem = false, inFile = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const QString n = xml.name().toString();
        if (xml.isStartElement()) {
            if (n == "filesystem")
                inFilesystem = true;
            else if (inFilesystem && n == "folder")
                folders << QString();
            else if (inFilesystem && n == "file") {
                inFile = true;
                src = xml.attributes().value("src").toString();
            } else if (inFilesystem && n == "name") {
                // This reads past the end tag too, so the end-element branch below does not see a
                // name element.
                const QString text = xml.readElementText();
                if (inFile)
                    out.insert((folders.isEmpty() ? QString() : folders.join("/") + "/") + text,
                               src);
                else if (!folders.isEmpty())
                    folders.last() = text;
            }
        } else if (xml.isEndElement()) {
            if (n == "filesystem")
                inFilesystem = false;
            else if (inFilesystem && n == "folder")
                folders.removeLast();
            else if (n == "file")
                inFile = false;
        }
    }
    // A parse error also ends the loop, and the map then holds only what was read before it.
    return out;
}

// An SVCD of one movie whose program folder is `appDir`.
Fixture SvcdWithAMovie(const QString& appDir) {
    FixtureFiles files;
    files.AppDir = appDir;
    Fixture f = EmptyProject(DiscType::Svcd, files);
    AddMPEGFile(*f.Model, TestMedium(Media::SvcdMovie), f.Model->RootNode);
    return f;
}

// Builds the image of `f` in `appDir`, rips it back and finds every extra
// file of the tree under its disc path, with its bytes.
void ExpectExtraFilesFromTheImage(const Fixture& f, const QString& appDir,
                                  const QMap<QString, QString>& expected) {
    ASSERT_TRUE(BuildImage(f, appDir));
    const QString ripDir = appDir + "/rip";
    ASSERT_TRUE(RipImage(appDir, ripDir));
    // RipImage passes no name for the description, so vcdxrip's default videocd.xml is read.
    const QMap<QString, QString> ripped = RippedFiles(ripDir + "/videocd.xml");
    // The loop runs over the expected files only: a missing or changed file fails, an additional
    // one on the disc does not.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(ripped.contains(it.key()));
        // The ripped source names are taken relative to the rip folder, where vcdxrip ran.
        QFile original(it.value()), back(QDir(ripDir).filePath(ripped.value(it.key())));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), original.readAll());
    }
}

} // namespace

TEST(DiscFilesBuild, ExtraFilesComeBackFromTheImage) {
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    const QString extras = appDir.filePath("My.Extras");
    // The names share their first eight characters, so one becomes HOLIDAY_.JPG and the others
    // need a number, as in HOLIDA00.JPG. The lengths run from 10 to 380 bytes and all differ, so
    // swapped files are noticed even where the letter repeats after 26.
    for (int i = 1; i <= 38; ++i)
        WriteTestFile(extras + QString("/Holiday photo %1.jpg").arg(i, 2, 10, QChar('0')),
                      QByteArray(i * 10, char('a' + i % 26)));
    WriteTestFile(extras + "/a very long file name with spaces.mpeg", "long\n");
    WriteTestFile(extras + "/odd+name(1).txt", "odd\n");
    WriteTestFile(extras + "/readme", "no extension\n");
    // "sub-a" and "sub a" both shorten to SUB_A, so one of them has to become SUB_0.
    WriteTestFile(extras + "/sub-a/deeper/inner file.txt", "nested\n");
    WriteTestFile(extras + "/sub a/x.t~t", "clashing folder\n");
    WriteTestFile(appDir.filePath("single/a.jpeg"), "first\n");
    WriteTestFile(appDir.filePath("other/a.jpeg"), "second\n");

    Fixture f = SvcdWithAMovie(appDir.path());
    ProjectModel& m = *f.Model;
    {
        DiscFiles adder(m);
        ASSERT_NE(adder.addFolder(m.CdRootNode, extras, nullptr), nullptr);
        ASSERT_NE(adder.addFile(m.CdRootNode, appDir.filePath("single/a.jpeg")), nullptr);
    }
    {
        // A second adder meets a name that the first one gave out, so the clash can only be found
        // in the tree, not in what this adder has added itself.
        DiscFiles adder(m);
        ASSERT_NE(adder.addFile(m.CdRootNode, appDir.filePath("other/a.jpeg")), nullptr);
    }
    QMap<QString, QString> expected;
    ExpectedFiles(m.CdRootNode, QString(), expected);
    EXPECT_TRUE(expected.contains("MYEXTRAS/HOLIDAY_.JPG"));
    EXPECT_TRUE(expected.contains("MYEXTRAS/HOLIDA00.JPG"));
    EXPECT_TRUE(expected.contains("MYEXTRAS/SUB_A/X.T_T"));
    EXPECT_TRUE(expected.contains("MYEXTRAS/SUB_0/DEEPER/INNER_FI.TXT"));
    EXPECT_TRUE(expected.contains("0.JPE"));
    // The 38 photos, three other files directly in the folder, two in its sub folders and the two
    // a.jpeg files. A smaller number means that two files got the same disc path.
    ASSERT_EQ(expected.size(), 38 + 3 + 2 + 2);

    ExpectExtraFilesFromTheImage(f, appDir.path(), expected);
}

// A file added before a folder, on the disc and inside a folder, builds: the
// tree keeps the order of adding.
TEST(DiscFilesBuild, FilesAddedBeforeFoldersBuild) {
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    WriteTestFile(appDir.filePath("notes.txt"), "first a file\n");
    WriteTestFile(appDir.filePath("box/in box.txt"), "then a folder\n");
    WriteTestFile(appDir.filePath("loose.txt"), "a file into the folder\n");
    WriteTestFile(appDir.filePath("deep/inner.txt"), "then a folder into it\n");

    Fixture f = SvcdWithAMovie(appDir.path());
    ProjectModel& m = *f.Model;
    DiscFiles adder(m);
    ASSERT_NE(adder.addFile(m.CdRootNode, appDir.filePath("notes.txt")), nullptr);
    TreeNode* box = adder.addFolder(m.CdRootNode, appDir.filePath("box"), nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(adder.addFile(box, appDir.filePath("loose.txt")), nullptr);
    ASSERT_NE(adder.addFolder(box, appDir.filePath("deep"), nullptr), nullptr);
    // The node just before `box` must be the file added before it, and the last node in `box` the
    // folder added after its files. Sorting folders first would break both.
    const int at = box->index();
    EXPECT_EQ(m.CdRootNode->child(at - 1)->ImageIndex, isoUserFile);
    EXPECT_EQ(box->lastChild()->ImageIndex, isoUserFolder);

    QMap<QString, QString> expected;
    ExpectedFiles(m.CdRootNode, QString(), expected);
    // notes.txt, loose.txt, and the one file that each of the two added folders brings along.
    ASSERT_EQ(expected.size(), 4);
    ExpectExtraFilesFromTheImage(f, appDir.path(), expected);
}
