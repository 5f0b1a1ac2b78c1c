// Extra files and folders of the disc tree: their 8.3 names, unique names per
// disc folder, folder scans, the position rules, removal and the byte total.
#include "project/DiscFiles.h"
#include "TestFiles.h"
#include "project/NewProject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

QStringList ShortNames(const TreeNode* folder) {
    QStringList out;
    for (int i = 0; i < folder->count(); ++i)
        out << DiscNameOf(folder->child(i));
    return out;
}

// A disc layout of an SVCD with nothing in the project.
struct Disc {
    ProjectModel m;
    Disc() { BuildDiscLayout(m, DiscType::Svcd); }
    TreeNode* cd() const { return m.CdRootNode; }
    TreeNode* fixed(const QString& text) const {
        for (int i = 0; i < cd()->count(); ++i)
            if (cd()->child(i)->Text == text)
                return cd()->child(i);
        return nullptr;
    }
};

// Answers every clash with the scripted names and records what was asked.
struct ScriptedClashes {
    QStringList answers;
    bool changeAll = false;
    QStringList asked; // "dir|name"
    ClashQuestion question() {
        return [this](const QString& oldName, const QString& dir, const NameTaken&) {
            asked << dir + "|" + oldName;
            ClashAnswer a;
            a.name = answers.isEmpty() ? oldName : answers.takeFirst();
            a.changeAll = changeAll;
            return a;
        };
    }
};

} // namespace

TEST(DiscFileNames, ShortNamesOfFilesAndFolders) {
    struct Case {
        const char* rule;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"add", "/home/u/my file-1.mpeg", "MY_FILE_.MPE"},
        {"add", "/home/u/readme", "README.0"},
        {"add", "/home/u/a.jpeg", "A.JPE"},
        {"add", "/home/u/a+b(1).txt", "A_B_1_.TXT"},
        {"add", "/home/u/a.b.c.txt", "ABC.TXT"},
        {"add", "/home/u/.bashrc", "_.BAS"},
        {"add", "/home/u/ending.", "ENDING.0"},
        {"add", "/home/u/caf\u00e9.t~t", "CAF_.T_T"},
        {"list", "clip$a.dat", "CLIP_A.DAT"},
        {"list", "Clip~A.dat", "CLIP_A.DAT"},
        {"list", "a.b.txt", "A.TXT"},
        {"list", "Holiday photo 07.jpg", "HOLIDAY_.JPG"},
        {"list", "x", "X.0"},
        {"list", "(1).mpeg", "_1_.MPE"},
        {"folder", "My.Videos 2", "MyVideos"},
        {"folder", "/home/u/My.Videos 2/", "MyVideos"},
        {"folder", "a-b c", "a_b_c"},
        {"folder", "...", "_"},
        {"folder", "Fotos (2024)", "Fotos__2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const QString rule = c.rule;
        const QString got = rule == "add"    ? AddedFileShortName(c.in)
                            : rule == "list" ? ListedFileShortName(c.in)
                                             : FolderShortName(c.in);
        EXPECT_EQ(got, c.out);
        if (rule != "folder") {
            EXPECT_TRUE(IsValidDiscFileName(got));
        }
    }
}

TEST(DiscFileNames, ClashesCountOnInThirtySixDigits) {
    // Forty pictures of one name: the character before the point counts 0..Z,
    // then the last two characters count on.
    QSet<QString> used;
    const NameTaken taken = [&](const QString& n) { return used.contains(n); };
    QStringList given;
    for (int i = 0; i < 40; ++i) {
        const QString n =
            ChangeFile(ListedFileShortName(QString("Holiday photo %1.jpg").arg(i)), taken);
        used.insert(n);
        given << n;
    }
    EXPECT_EQ(given[0], "HOLIDAY_.JPG");
    EXPECT_EQ(given[1], "HOLIDAY0.JPG");
    EXPECT_EQ(given[10], "HOLIDAY9.JPG");
    EXPECT_EQ(given[11], "HOLIDAYA.JPG");
    EXPECT_EQ(given[36], "HOLIDAYZ.JPG");
    EXPECT_EQ(given[37], "HOLIDA00.JPG");
    EXPECT_EQ(given[39], "HOLIDA02.JPG");
    for (const QString& n : given)
        EXPECT_TRUE(IsValidDiscFileName(n)) << n.toStdString();
    {
        // With the count of taken candidates kept between calls, the names are
        // the same, a result left unused is given again, and no folder of
        // clashes is counted through again for every file.
        QSet<QString> kept;
        int asked = 0;
        const NameTaken counting = [&](const QString& n) {
            ++asked;
            return kept.contains(n);
        };
        qint64 knownTaken = 0;
        QStringList keptGiven;
        for (int i = 0; i < 40; ++i) {
            const QString name = ListedFileShortName(QString("Holiday photo %1.jpg").arg(i));
            const QString unused = ChangeFile(name, counting, &knownTaken);
            const QString n = ChangeFile(name, counting, &knownTaken);
            EXPECT_EQ(unused, n);
            kept.insert(n);
            keptGiven << n;
        }
        EXPECT_EQ(keptGiven, given);
        EXPECT_LT(asked, 4 * 2 * 40);
    }

    struct Case {
        const char* name;
        QStringList used;
        const char* out;
    };
    const Case cases[] = {
        {"CLIP_A.DAT", {}, "CLIP_A.DAT"},
        {"CLIP_A.DAT", {"CLIP_A.DAT"}, "CLIP_0.DAT"},
        {"CLIP_A.DAT", {"CLIP_A.DAT", "CLIP_0.DAT"}, "CLIP_1.DAT"},
        {"A.TXT", {"A.TXT", "0.TXT"}, "1.TXT"},
        {"NOPOINT", {"NOPOINT"}, "NOPOIN0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSet<QString> set(c.used.begin(), c.used.end());
        EXPECT_EQ(ChangeFile(c.name, [&](const QString& n) { return set.contains(n); }), c.out);
    }
    // A one-character base runs out of one-digit names and goes on with two.
    QSet<QString> full{"A.TXT"};
    for (QChar d : QString("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        full.insert(QString(d) + ".TXT");
    EXPECT_EQ(ChangeFile("A.TXT", [&](const QString& n) { return full.contains(n); }), "00.TXT");
}

TEST(DiscFileNames, ValidNames) {
    for (const char* ok : {"A.TXT", "README.0", "MY_FILE_.MPE", "12345678.123"})
        EXPECT_TRUE(IsValidDiscFileName(ok)) << ok;
    for (const char* bad :
         {"", "A", ".TXT", "A.", "a.txt", "A.JPEG", "123456789.TXT", "A B.TXT", "A.T.T", "A[.TXT"})
        EXPECT_FALSE(IsValidDiscFileName(bad)) << bad;
}

TEST(DiscFiles, PositionAndFolderMessages) {
    Disc d;
    TreeNode* user = d.m.Iso.add(d.cd(), "mine", isoUserFolder);
    TreeNode* file = d.m.Iso.add(user, "/x/a.txt", isoUserFile);
    struct Case {
        const char* what;
        TreeNode* node;
        const char* add;
        const char* folder;
    };
    const Case cases[] = {
        {"nothing", nullptr, "Please select a position to add the folder.",
         "Please select a position to add the folder."},
        {"EXT", d.fixed("EXT"), "No files can be added to the EXT folder.",
         "No folder can be created in the EXT folder."},
        {"MPEG2", d.fixed("MPEG2"), "No files can be added to the MPEG2 folder.",
         "No folder can be created in the MPEG2 folder."},
        {"SVCD", d.fixed("SVCD"), "No files can be added to the SVCD folder.",
         "No folder can be created in the SVCD folder."},
        {"SEGMENT", d.fixed("SEGMENT"), "No files can be added to the SEGMENT folder.",
         "No folder can be created in the SEGMENT folder."},
        {"a user file", file, "Files can only be added to folders.",
         "Folders can only be created in folders."},
        {"CD", d.cd(), "", ""},
        {"a user folder", user, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AddPositionMessage(c.node), c.add);
        EXPECT_EQ(NewFolderMessage(c.node), c.folder);
    }
}

TEST(DiscFiles, SingleFilesGetUniqueNamesAndCountTheirBytes) {
    QTemporaryDir tmp;
    WriteTestFile(tmp.filePath("a.txt"), 100);
    WriteTestFile(tmp.filePath("sub/a.txt"), 50);
    Disc d;
    int reported = -1;
    d.m.sizeChanged = [&](int mb) { reported = mb; };
    {
        DiscFiles files(d.m);
        EXPECT_EQ(files.addFile(d.cd(), tmp.filePath("a.txt"))->files()->ShortName, "A.TXT");
        // Adding the same file again, in a later operation, must not repeat the name.
    }
    {
        DiscFiles files(d.m);
        TreeNode* again = files.addFile(d.cd(), tmp.filePath("sub/a.txt"));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Text, tmp.filePath("sub/a.txt"));
        EXPECT_EQ(again->ImageIndex, isoUserFile);
        EXPECT_EQ(again->files()->ShortName, "0.TXT");
        EXPECT_EQ(again->files()->SourcePath, tmp.filePath("sub/a.txt"));
        EXPECT_EQ(files.addFile(d.cd(), tmp.filePath("missing.txt")), nullptr);
        EXPECT_EQ(files.addFile(d.cd(), tmp.path()), nullptr); // a folder is no file
    }
    EXPECT_EQ(d.m.ProjectSizeBytes, 150);
    EXPECT_EQ(reported, 0);

    // A new folder: text as typed, disc name by the folder rule, unique beside
    // the fixed folders too; an empty name adds nothing.
    DiscFiles files(d.m);
    TreeNode* ext = files.addNewFolder(d.cd(), "E.X.T");
    EXPECT_EQ(ext->Text, "E.X.T");
    EXPECT_EQ(ext->ImageIndex, isoUserFolder);
    EXPECT_EQ(ext->dirs()->ShortName, "EX0");
    EXPECT_EQ(files.addNewFolder(d.cd(), ""), nullptr);
}

TEST(DiscFiles, FolderScanOrderClashesAndDialogAnswers) {
    QTemporaryDir tmp;
    const QString root = tmp.filePath("Extras");
    WriteTestFile(root + "/Clip~A.dat", 10);
    WriteTestFile(root + "/clip$a.dat", 20);
    WriteTestFile(root + "/clip a.dat", 30);
    WriteTestFile(root + "/.hidden", 1);
    WriteTestFile(root + "/b-sub/x.txt", 5);
    WriteTestFile(root + "/b-sub/x~.txt", 5);
    WriteTestFile(root + "/b sub/y.txt", 7);
    WriteTestFile(root + "/.git/config", 1);

    Disc d;
    int views = 0;
    d.m.Iso.changed = [&] { ++views; };
    ScriptedClashes clashes;
    clashes.answers = {"BAD NAME", "CLIP_A.DAT"}; // an invalid and a still clashing name
    TreeNode* folder = nullptr;
    {
        DiscFiles files(d.m);
        folder = files.addFolder(d.cd(), root + "/", clashes.question());
    }
    EXPECT_EQ(views, 1); // one view rebuild for the whole operation
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Text, "Extras");
    EXPECT_EQ(folder->dirs()->ShortName, "Extras");
    EXPECT_EQ(folder->dirs()->SourcePath, root);
    // Sub-folders first ("b sub" before "b-sub"), then the files by name.
    EXPECT_EQ(ShortNames(folder),
              QStringList({"b_sub", "b_su0", "CLIP_A.DAT", "CLIP_0.DAT", "CLIP_1.DAT"}));
    EXPECT_EQ(folder->child(0)->Text, "b sub");
    EXPECT_EQ(folder->child(0)->dirs()->SourcePath, root + "/b sub");
    EXPECT_EQ(folder->child(2)->Text, root + "/clip a.dat"); // single separators
    EXPECT_EQ(ShortNames(folder->child(1)), QStringList({"X.TXT", "X_.TXT"}));
    // Asked for each clash, with the scanned folder; whatever the answer, the
    // disc gets a valid unused name.
    EXPECT_EQ(clashes.asked, QStringList({root + "/|CLIP_A.DAT", root + "/|CLIP_A.DAT"}));
    EXPECT_EQ(d.m.ProjectSizeBytes, 10 + 20 + 30 + 5 + 5 + 7);

    // Removal takes off the bytes of the whole sub-tree.
    d.m.Iso.changed = nullptr;
    EXPECT_FALSE(RemoveDiscEntry(d.m, d.fixed("EXT")));
    EXPECT_FALSE(RemoveDiscEntry(d.m, nullptr));
    EXPECT_TRUE(RemoveDiscEntry(d.m, folder->child(2)));
    EXPECT_EQ(d.m.ProjectSizeBytes, 10 + 20 + 5 + 5 + 7);
    EXPECT_TRUE(RemoveDiscEntry(d.m, folder));
    EXPECT_EQ(d.m.ProjectSizeBytes, 0);
    EXPECT_NE(d.fixed("EXT"), nullptr);
}

TEST(DiscFiles, ChangeAllHoldsForItsFolderOnly) {
    QTemporaryDir tmp;
    const QString root = tmp.filePath("top");
    for (const char* sub : {"a", "b"}) {
        for (const char* f : {"x-1.txt", "x$1.txt", "x~1.txt"})
            WriteTestFile(root + "/" + sub + "/" + f, 1);
    }
    Disc d;
    ScriptedClashes clashes;
    clashes.changeAll = true;
    DiscFiles files(d.m);
    files.listfiles(d.cd(), root, "*.*", false, clashes.question());
    // One question per folder: the first clash of "a", the first of "b".
    EXPECT_EQ(clashes.asked, QStringList({root + "/a/|X_1.TXT", root + "/b/|X_1.TXT"}));
    EXPECT_EQ(ShortNames(d.cd()->lastChild()), QStringList({"X_1.TXT", "X_0.TXT", "X_2.TXT"}));

    // Automatic renaming asks nothing; a mask keeps the other files out.
    ProjectModel m2;
    BuildDiscLayout(m2, DiscType::Vcd20);
    ScriptedClashes none;
    DiscFiles more(m2);
    more.listfiles(m2.CdRootNode, root + "/a", "*-1.TXT", true, none.question());
    EXPECT_TRUE(none.asked.isEmpty());
    EXPECT_EQ(DiscNameOf(m2.CdRootNode->lastChild()), "X_1.TXT");
    EXPECT_EQ(m2.CdRootNode->lastChild()->Text, root + "/a/x-1.txt");
    more.listfiles(m2.CdRootNode, QString(), "*.*", true, none.question()); // scans nothing
}

TEST(DiscFiles, LinksBackToAScannedFolderAreSkipped) {
    QTemporaryDir tmp;
    const QString root = tmp.filePath("loop");
    WriteTestFile(root + "/inner/f.txt", 3);
    ASSERT_TRUE(QFile::link(root, root + "/inner/back"));
    ASSERT_TRUE(QFile::link(root + "/inner/f.txt", root + "/inner/g.txt"));
    Disc d;
    DiscFiles files(d.m);
    files.listfiles(d.cd(), root, "*.*", true, nullptr);
    const TreeNode* inner = d.cd()->lastChild();
    ASSERT_EQ(inner->Text, "inner");
    // "back" leads to the folder being scanned: an empty folder, not an endless one.
    EXPECT_EQ(ShortNames(inner), QStringList({"back", "F.TXT", "G.TXT"}));
    EXPECT_EQ(inner->child(0)->count(), 0);
}

TEST(DiscFiles, MoviesDropOnTheRootOrAMenu) {
    ProjectModel m;
    m.resetProject();
    TreeNode* menu = m.Tree.add(m.RootNode, "menu", imgMenu);
    TreeNode* movie = m.Tree.add(m.RootNode, "movie", imgMovie);
    TreeNode* chapter = m.Tree.add(movie, "0.000", imgChapter);
    TreeNode* show = m.Tree.add(m.RootNode, "show", imgSlideShow);
    TreeNode* audio = m.Tree.add(m.RootNode, "audio", imgAudio);
    EXPECT_EQ(DropTargetForMovie(m, nullptr), m.RootNode);
    EXPECT_EQ(DropTargetForMovie(m, m.RootNode), m.RootNode);
    EXPECT_EQ(DropTargetForMovie(m, menu), menu);
    for (TreeNode* refused : {movie, chapter, show, audio})
        EXPECT_EQ(DropTargetForMovie(m, refused), nullptr) << refused->Text.toStdString();
}
