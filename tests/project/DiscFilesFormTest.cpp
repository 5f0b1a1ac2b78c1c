// The Filesystem tab on the main window: its buttons with scripted dialogs, the
// duplicate-name dialog, the automatic adding at start-up and by its button,
// and files dropped from a file manager on the disc tree and the project tree.
#include "MainWindowFixture.h"
#include "MediaFixtures.h"
#include "TestFiles.h"
#include "frame/CaptionLabel.h"
#include "project/DiscFiles.h"
#include "project/DuplicateNameDialog.h"
#include "project/ProjectTreePage.h"
#include "project/ProjectTreeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

using namespace pelm;
using namespace pelm::testing;

namespace {

TreeNode* Child(TreeNode* folder, const QString& text) {
    for (int i = 0; folder && i < folder->count(); ++i)
        if (folder->child(i)->Text == text)
            return folder->child(i);
    return nullptr;
}

// Sends `view` the drop of `paths` as a file manager does.
void DropFiles(NodeTreeView* view, const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    QMimeData mime;
    mime.setUrls(urls);
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
}

class DiscFilesForm : public MainWindowFixture {
protected:
    ProjectModel& m() { return App.Project; }
    TreeNode* cd() { return m().CdRootNode; }
    QString src(const QString& rel) { return dir.filePath("src/" + rel); }
};

} // namespace

TEST_F(DiscFilesForm, ButtonsAddAndRemoveWithTheRightTotal) {
    TForm1& f = start();
    WriteTestFile(src("a.jpeg"), 1000);
    WriteTestFile(src("folder/My.Videos 2/clip.mpg"), 2000);
    WriteTestFile(src("folder/My.Videos 2/deep/x.txt"), 300);

    // Nothing selected, a fixed folder, a user file: refused with the position messages.
    prompt.expectMessage(pbOk, "Please select a position to add the folder.");
    f.FilesystemPage->Button12->click();
    m().Iso.select(Child(cd(), "MPEG2"));
    prompt.expectMessage(pbOk, "No files can be added to the MPEG2 folder.");
    f.FilesystemPage->Button38->click();
    prompt.expectMessage(pbOk, "No folder can be created in the MPEG2 folder.");
    f.FilesystemPage->Button11->click();

    m().Iso.select(cd());
    prompt.expectOpen(src("a.jpeg"), "");
    f.FilesystemPage->Button12->click();
    TreeNode* file = Child(cd(), src("a.jpeg"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->files()->ShortName, "A.JPE");
    // Added again in a later operation, it gets a name of its own.
    prompt.expectOpen(src("a.jpeg"), "");
    f.FilesystemPage->Button12->click();
    EXPECT_EQ(cd()->lastChild()->files()->ShortName, "0.JPE");

    m().Iso.select(file);
    prompt.expectMessage(pbOk, "Folders can only be created in folders.");
    f.FilesystemPage->FolderName->setText("New");
    f.FilesystemPage->Button11->click();
    m().Iso.select(cd());
    f.FilesystemPage->FolderName->setText("");
    f.FilesystemPage->Button11->click(); // an empty name adds nothing
    f.FilesystemPage->FolderName->setText("My new.folder");
    QMetaObject::invokeMethod(f.FilesystemPage->FolderName, "returnPressed");
    TreeNode* typed = Child(cd(), "My new.folder");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->dirs()->ShortName, "My_newfo");

    m().Iso.select(typed);
    prompt.expectFolder(src("folder/My.Videos 2/"));
    f.FilesystemPage->Button38->click();
    TreeNode* videos = Child(typed, "My.Videos 2");
    ASSERT_NE(videos, nullptr);
    EXPECT_EQ(videos->dirs()->ShortName, "MyVideos");
    EXPECT_EQ(m().Iso.selected(), videos);
    EXPECT_EQ(m().ProjectSizeBytes, 1000 + 1000 + 2000 + 300);

    // Removing the typed folder takes off everything below it.
    m().Iso.select(typed);
    f.FilesystemPage->RemFile->click();
    EXPECT_EQ(Child(cd(), "My new.folder"), nullptr);
    EXPECT_EQ(m().ProjectSizeBytes, 2000);
    m().Iso.select(Child(cd(), "EXT"));
    f.FilesystemPage->RemFile->click(); // a fixed folder stays
    EXPECT_NE(Child(cd(), "EXT"), nullptr);
    EXPECT_EQ(f.PelmPage->Megabytes->text(), m().megabytesText());
}

TEST_F(DiscFilesForm, DuplicateNameDialog) {
    TForm1& f = start();
    WriteTestFile(src("dups/a/clip$a.dat"), 1);
    WriteTestFile(src("dups/a/Clip~A.dat"), 1);
    WriteTestFile(src("dups/a/clip-a.dat"), 1);
    WriteTestFile(src("dups/a/clip a.dat"), 1);
    WriteTestFile(src("dups/b/x-1.txt"), 1);
    WriteTestFile(src("dups/b/x~1.txt"), 1);
    m().Iso.select(cd());
    prompt.expectFolder(src("dups"));
    // Folder "a": the first clash is answered with a typed name.
    prompt.expectModal([&](QObject* form) {
        auto* d = qobject_cast<TForm19*>(form);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        EXPECT_EQ(d->windowTitle(), "Duplicate Filename");
        EXPECT_EQ(d->OldFilename->text(), "CLIP_A.DAT");
        EXPECT_EQ(d->NewFilename->text(), "CLIP_A.DAT");
        EXPECT_EQ(d->dir->text(), src("dups/a/"));
        EXPECT_FALSE(d->Button1->isEnabled()); // still clashing
        for (const char* bad : {"", "CLIP A.DAT", "CLIP_A.DATA", "TOOLONGNAME.TXT"}) {
            d->NewFilename->setText(bad);
            EXPECT_FALSE(d->Button1->isEnabled()) << bad;
        }
        d->NewFilename->setText("MINE.DAT");
        EXPECT_TRUE(d->Button1->isEnabled());
        d->Button1->click();
        return int(d->result());
    });
    // The second: "Auto Change All" names it and the rest of "a" without asking.
    prompt.expectModal([&](QObject* form) {
        auto* d = qobject_cast<TForm19*>(form);
        d->Button2->click();
        EXPECT_EQ(d->NewFilename->text(), "CLIP_0.DAT");
        return int(d->result());
    });
    // Folder "b" asks again; "Auto Change" names this one only.
    prompt.expectModal([&](QObject* form) {
        auto* d = qobject_cast<TForm19*>(form);
        EXPECT_EQ(d->OldFilename->text(), "X_1.TXT");
        d->Button3->click();
        EXPECT_FALSE(d->Autochange->isChecked());
        return int(d->result());
    });
    f.FilesystemPage->Button38->click();
    TreeNode* dups = Child(cd(), "dups");
    ASSERT_NE(dups, nullptr);
    QStringList a, b;
    for (int i = 0; i < dups->child(0)->count(); ++i)
        a << DiscNameOf(dups->child(0)->child(i));
    for (int i = 0; i < dups->child(1)->count(); ++i)
        b << DiscNameOf(dups->child(1)->child(i));
    // "clip a", "clip$a", "clip-a", "Clip~A" in name order without case.
    EXPECT_EQ(a, QStringList({"CLIP_A.DAT", "MINE.DAT", "CLIP_0.DAT", "CLIP_1.DAT"}));
    EXPECT_EQ(b, QStringList({"X_1.TXT", "X_0.TXT"}));
    requireAllAnswered = true;
}

TEST_F(DiscFilesForm, AutomaticAddingAtStartAndByItsButton) {
    WriteTestFile(src("auto/readme"), 10);
    WriteTestFile(src("auto/sub/b.txt"), 20);
    WriteTestFile(src("other/c.txt"), 40);
    {
        QFile ini(dir.filePath("pelm.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[PELM]\nAutoAddFiles=1\nAutoAddFilesDir=" + src("auto/").toUtf8() + "\n");
    }
    TForm1& f = start();
    // At start the folder's content goes below "CD".
    EXPECT_NE(Child(cd(), src("auto/readme")), nullptr);
    ASSERT_NE(Child(cd(), "sub"), nullptr);
    EXPECT_EQ(Child(cd(), src("auto/readme"))->files()->ShortName, "README.0");
    EXPECT_EQ(m().ProjectSizeBytes, 30);
    EXPECT_TRUE(f.FilesystemPage->AutoAddFilesButton->isEnabled());

    // The button applies the position test, and Cancel adds nothing.
    m().Iso.select(Child(cd(), "SEGMENT"));
    prompt.expectMessage(pbOk, "No files can be added to the SEGMENT folder.");
    f.FilesystemPage->AutoAddFilesButton->click();
    m().Iso.select(cd());
    prompt.expectCancel(PromptKind::Folder);
    f.FilesystemPage->AutoAddFilesButton->click();
    EXPECT_EQ(m().ProjectSizeBytes, 30);
    prompt.expectFolder(src("other"));
    f.FilesystemPage->AutoAddFilesButton->click();
    EXPECT_EQ(App.AutoAddDir, src("other"));
    EXPECT_EQ(m().ProjectSizeBytes, 70);

    // The caption label ticks the box, and the button follows the box.
    auto* label = f.findChild<TCaptionLabel*>("Label136");
    ASSERT_NE(label, nullptr);
    label->click();
    EXPECT_FALSE(f.FilesystemPage->AutoAddFiles->isChecked());
    EXPECT_FALSE(f.FilesystemPage->AutoAddFilesButton->isEnabled());
    label->click();
    EXPECT_TRUE(f.FilesystemPage->AutoAddFilesButton->isEnabled());
    auto* autostart = f.findChild<TCaptionLabel*>("Label78");
    ASSERT_NE(autostart, nullptr);
    EXPECT_EQ(autostart->caption(), "Add autostart batch to CD");
    autostart->click();
    EXPECT_TRUE(f.FilesystemPage->AutostartOnCD->isChecked());
    requireAllAnswered = true;
}

TEST_F(DiscFilesForm, FilesDroppedFromAFileManager) {
    TForm1& f = start();
    // the movies are MPEG-1: on an SVCD each would be warned about first
    f.SettingsPage->VCD->setChecked(true);
    // Movies are told by their content, not their names.
    const QString movie = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd);
    ASSERT_FALSE(movie.isEmpty());
    WriteTestFile(src("A.mpg"), 50);
    ASSERT_TRUE(QFile::copy(movie, src("f1.mpg")));
    ASSERT_TRUE(QFile::copy(movie, src("f2.MPEG")));
    WriteTestFile(src("notes.txt"), 7);
    QDir().mkpath(src("folder.mpg"));

    // On the disc tree: the selected folder takes every file, folders are skipped.
    m().Iso.select(cd());
    DropFiles(f.FilesystemPage->ISO, {src("folder.mpg"), src("notes.txt"), src("gone.txt")});
    ASSERT_NE(Child(cd(), src("notes.txt")), nullptr);
    EXPECT_EQ(Child(cd(), src("notes.txt"))->files()->ShortName, "NOTES.TXT");
    // A refused place says so once for the whole drop.
    m().Iso.select(Child(cd(), "EXT"));
    prompt.expectMessage(pbOk, "No files can be added to the EXT folder.");
    DropFiles(f.FilesystemPage->ISO, {src("notes.txt"), src("f1.mpg")});

    // On the project tree: the movies in their order, a folder skipped, a
    // file that is no program stream refused with the reason.
    m().ProjectChanged = false;
    prompt.expectMessage(pbOk, src("A.mpg") + " cannot be added as a movie");
    DropFiles(f.TreePage->TreeView2,
              {src("folder.mpg"), src("f1.mpg"), src("A.mpg"), src("f2.MPEG")});
    ASSERT_EQ(m().RootNode->count(), 2);
    EXPECT_EQ(m().RootNode->child(0)->data()->FileName, src("f1.mpg"));
    EXPECT_EQ(m().RootNode->child(1)->data()->FileName, src("f2.MPEG"));
    EXPECT_TRUE(m().ProjectChanged);
    // With a movie selected nothing is added.
    m().Tree.select(m().RootNode->child(0));
    DropFiles(f.TreePage->TreeView2, {src("f1.mpg")});
    EXPECT_EQ(m().RootNode->count(), 2);
    EXPECT_EQ(m().RootNode->child(0)->count(), 0); // nothing nested in the movie
    requireAllAnswered = true;
}
