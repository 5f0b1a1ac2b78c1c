// "Create SMenu" from the menu generator window: the controls read into the
// run, the encoder started in the tool-run frame with its lines in the log,
// the outcome told in a "MenuGeneration" box and the menu in the project tree.
#include "MenuGenWindows.h"
#include "frame/AppState.h"
#include "frame/LogPage.h"
#include "menugen/MenuGenState.h"
#include "menugen/MenuTypeDialog.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "production/DiscDescription.h"
#include "project/Chapters.h"
#include "project/DiscFiles.h"
#include "project/Menus.h"
#include "project/ProjectFileModel.h"
#include "project/ProjectItems.h"
#include "project/ProjectTreePage.h"
#include "project/SlideShow.h"
#include "project/SlideShowDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <cstring>
#include <map>
#include <string>

using namespace pelm;
using namespace pelm::testing;

namespace {

class SelectMenuForm : public MenuGenWindows {
protected:
    SelectMenuForm() { withMenuTypeDialog = true; }
    // The numbered movie with one chapter, the editor open on it and both
    // chapters placed side by side on page 1.
    void openOnMovie() {
        ASSERT_NO_FATAL_FAILURE(openOnNumberedMovie(movie, [](aDetail& c) { c.Seconds = 4; }));
        placeChapterButtons(2);
    }
    // An encoder that writes a still stream for every marked page it finds.
    void standInEncoder(bool writes) {
        const QString script = dir.path() + "/encoder";
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"encoder $*\"\n");
        if (writes) {
            f.write("for p in \"$PELM_HOME\"/seq/menu-*/seq-*a.bmp; do head -c 30000 \"$p\" > "
                    "\"${p%.bmp}.mpv\"; done\n");
        }
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        form->SettingsPage->Pathtotmpgenc->setText(script);
        Form2->EncodewithTMPGEnc1->trigger();
    }
    int generatedMenus() const {
        int n = 0;
        for (const TreeNode* node : App.Project.Tree.nodes()) {
            n += node->ImageIndex == imgGeneratedMenu;
        }
        return n;
    }

    TreeNode* movie = nullptr;
};

} // namespace

TEST_F(SelectMenuForm, CreateSMenuAddsTheGeneratedMenuAndSaysSo) {
    openOnMovie();
    standInEncoder(true);
    form->SettingsPage->VCD->setChecked(true);
    Form2->ZoomChapters->setChecked(false);
    Form13->MultiAudio->setChecked(false);
    prompt.expectMessage(pbOk, "Your menu mpegs has been generated!\r\nMultiplex your Audio");
    Form2->Button5Click();
    EXPECT_EQ(generatedMenus(), 1);
    EXPECT_EQ(movie->parent()->Text, "GeneratedMenu");
    for (const QString& ref : {movie->data()->SelectionId, QStringLiteral("chapter-1")}) {
        EXPECT_GT(QFileInfo(App.AppDir + "/menues/" + ref + "a.mpg").size(), 0)
            << ref.toStdString();
    }
    EXPECT_TRUE(form->LogPage->LogLines().join('\n').contains("encoder /batch"))
        << form->LogPage->LogLines().join('\n').toStdString();
    EXPECT_EQ(Form5->windowTitle(), "MenuGenerator Movie");
}

TEST_F(SelectMenuForm, AnEncoderThatWritesNothingIsNamedAndAddsNothing) {
    openOnMovie();
    standInEncoder(false);
    prompt.expectMessage(pbOk, "seq-1a.mpv");
    Form2->Button5Click();
    EXPECT_EQ(generatedMenus(), 0);
    EXPECT_EQ(movie->parent(), App.Project.RootNode);
}

// "Create SMenu" twice over one movie: the second menu replaces the first in
// the project, under page names of its own; the first make's pages stay.
// Delete Item on it asks first and gives the movie back to the disc.
TEST_F(SelectMenuForm, MadeAgainTheMenuReplacesTheFirstAndDeleteItemTakesItAway) {
    openOnMovie();
    standInEncoder(true);
    form->SettingsPage->VCD->setChecked(true);
    Form2->ZoomChapters->setChecked(false);
    Form13->MultiAudio->setChecked(false);
    const QDir menues(App.AppDir + "/menues");
    QStringList firstPages;
    for (int make = 1; make <= 2; ++make) {
        SCOPED_TRACE(make);
        prompt.expectMessage(pbOk, "Your menu mpegs has been generated!");
        Form2->Button5Click();
        ASSERT_TRUE(prompt.allAnswered());
        EXPECT_EQ(generatedMenus(), 1);
        EXPECT_EQ(movie->parent()->parent(), App.Project.RootNode);
        const QStringList pages = menues.entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(pages.size(), 2 * make) << pages.join(' ').toStdString();
        for (const QString& page : firstPages) {
            EXPECT_TRUE(pages.contains(page)) << page.toStdString();
        }
        for (int k = 1; k <= 2; ++k) {
            const QString page =
                QFileInfo(movie->parent()->data()->Select[k].section('(', 0, 0)).fileName();
            EXPECT_FALSE(firstPages.contains(page)) << page.toStdString();
            EXPECT_TRUE(pages.contains(page)) << page.toStdString();
        }
        firstPages = pages;
    }

    TreeNode* menu = movie->parent();
    App.Project.Tree.select(menu);
    form->TreePage->TreeView2Changing();
    ASSERT_TRUE(form->TreePage->DeleteItem1->isEnabled());
    prompt.expectMessage(pbYes, "Delete \"GeneratedMenu\" from the project? The item under it "
                                "stays in the project.");
    form->TreePage->DeleteItem1->click();
    EXPECT_TRUE(prompt.allAnswered());
    EXPECT_EQ(generatedMenus(), 0);
    EXPECT_EQ(movie->parent(), App.Project.RootNode);
    EXPECT_EQ(menues.entryList(QDir::Files, QDir::Name), firstPages) << "Delete Item keeps files";
}

namespace {

// What a loaded project must give back, aspect by aspect: the tree with each
// node's kind and text, every stored record, the targets, the disc file system
// with its names and bytes, and the disc description the build would use.
std::map<std::string, QString> ProjectAspects(TForm1& f) {
    const ProjectModel& m = App.Project;
    QStringList tree;
    for (const TreeNode* n : m.Tree.nodes()) {
        tree << QString("%1%2 %3 %4")
                    .arg(QString(n->level(), ' '))
                    .arg(n->ImageIndex)
                    .arg(n->data() ? n->data()->Kind : -1)
                    .arg(n->Text);
    }
    QStringList records;
    for (const ProjectFileNode& n : ProjectNodes(m)) {
        records << QStringList{QString::number(n.Level),
                               QString::number(n.ImageIndex),
                               QString::number(n.Number),
                               QString::number(n.Seconds),
                               QString::number(n.Milliseconds),
                               QString::number(n.Frame),
                               QString::number(n.Still),
                               QString::number(n.HasAudio),
                               n.TimeText,
                               n.FileName,
                               n.VfapiFile,
                               n.Timeout,
                               n.SelectionId,
                               n.PlayItemId,
                               n.Bsn,
                               n.Wait,
                               n.JumpTiming,
                               n.LoopCount,
                               n.PlayItemLine,
                               n.Previous,
                               n.Next,
                               n.Return,
                               n.AudioFile,
                               n.Default,
                               n.PictureFile,
                               n.Select.join(',')}
                       .join('|');
    }
    QStringList chapters;
    for (const TreeNode* n : m.Tree.nodes()) {
        if (n->data() && !n->data()->Chapters.empty()) {
            for (const auto& c : n->data()->Chapters) {
                chapters << n->data()->SelectionId + ": " + c->SelectionId + " " + c->TimeText +
                                " " + c->Return + " " + c->Next;
            }
        }
    }
    QStringList iso;
    for (TreeNode* n : m.Iso.nodes()) {
        const aFiles* file = n->files();
        iso << QString("%1%2 %3 %4 %5")
                   .arg(QString(n->level(), ' '))
                   .arg(n->ImageIndex)
                   .arg(n->Text, DiscNameOf(n))
                   .arg(file ? file->Bytes : -1);
    }
    QStringList targets = m.TargetList;
    targets.sort();
    QString error;
    const QString xml = DiscDescriptionPath(App.AppDir);
    EXPECT_TRUE(WriteDiscDescription(m, f.ReadDiscDescriptionSettings(), xml, &error))
        << error.toStdString();
    QFile written(xml);
    EXPECT_TRUE(written.open(QIODevice::ReadOnly));
    return {{"tree", tree.join('\n')},
            {"records", records.join('\n')},
            {"chapters", chapters.join('\n')},
            {"targets", targets.join(' ')},
            {"disc file system", iso.join('\n')},
            {"size", QString::number(m.ProjectSizeBytes)},
            {"volume", f.VolumeID->text()},
            {"description", QString::fromUtf8(written.readAll())}};
}

} // namespace

// One project with every kind of node the program makes and extra files on the
// disc: saved, a new project, loaded again, it is the same project and gives
// the same disc description byte for byte.
TEST_F(SelectMenuForm, EveryKindOfNodeComesBackFromTheProjectFile) {
    TForm1& f = *form;
    ProjectModel& m = App.Project;
    // the project names movies that are not on disk; the load says so
    prompt.tolerate("These files of the project are missing");

    // a generated select menu over a movie with a chapter (made on a VCD)
    const QString file = numberedMovie(NumberedMovie::Vcd, 10);
    ASSERT_FALSE(file.isEmpty());
    form->SettingsPage->VCD->setChecked(true);
    movie = AddMPEGFile(m, file, m.RootNode);
    AddChapterToMPEG(m, f.chapterSettings(), ChapterAtSeconds(4, 25), movie);
    m.Tree.select(movie);
    Form2->show();
    QApplication::processEvents();
    ASSERT_EQ(Form2->CheckListBox1->count(), 2);
    placeChapterButtons(2);
    standInEncoder(true);
    Form2->ZoomChapters->setChecked(false);
    Form13->MultiAudio->setChecked(false);
    prompt.expectMessage(pbOk, "Your menu mpegs has been generated!");
    Form2->Button5Click();
    ASSERT_EQ(generatedMenus(), 1);

    // the rest on an SVCD: menus, movies with chapters, audio and still items,
    // a slide show, intro and extro
    form->SettingsPage->SVCD->setChecked(true);
    m.Tree.select(m.RootNode);
    MenuAddContext quiet;
    quiet.askAudio = false;
    quiet.disc = DiscType::Svcd;
    TreeNode* main = AddMenuToProject(m, 1, "/v/main.mpg", quiet);
    ASSERT_NE(main, nullptr);
    TreeNode* a = AddMPEGFile(m, "/v/a.mpg", main);
    for (int s : {10, 20}) {
        AddChapterToMPEG(m, f.chapterSettings(), ChapterAtSeconds(s, 25), a);
    }
    m.Tree.select(main);
    TreeNode* sub = AddMenuToProject(m, 0, "/v/sub.mpg", quiet);
    ASSERT_NE(sub, nullptr);
    AddChapterToMPEG(m, f.chapterSettings(), ChapterAtSeconds(7, 25),
                     AddMPEGFile(m, "/v/c.mpg", sub));
    AddMPEGAFile(m, "/v/song.mpg", main);
    AddMPEGAFile(m, "/v/still.mpg", main);
    QImage picture(16, 16, QImage::Format_RGB888);
    picture.fill(Qt::green);
    const QString jpg = dir.filePath("p.jpg");
    ASSERT_TRUE(picture.save(jpg, "JPEG"));
    AddSlidePicture(f.slideShowForm()->Pictures, jpg, {16, 16});
    m.Tree.select(main);
    f.Button33->click();
    prompt.expectOpen("/v/intro.mpg");
    f.Button7->click();
    prompt.expectOpen("/v/extro.mpg");
    f.Button6->click();
    f.VolumeID->setText("ALL KINDS");

    // extra files and folders on the disc: a file, a typed folder, a disk folder
    QDir(dir.path()).mkpath("extra/inner");
    for (const char* name : {"readme.txt", "extra/a.dat", "extra/inner/b.dat"}) {
        QFile e(dir.filePath(name));
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        e.write(QByteArray(100 + int(strlen(name)), 'x'));
    }
    m.Iso.select(m.CdRootNode);
    prompt.expectOpen(dir.filePath("readme.txt"));
    f.FilesystemPage->Button12->click();
    f.FilesystemPage->FolderName->setText("My own");
    f.FilesystemPage->Button11->click();
    m.Iso.select(m.CdRootNode->lastChild());
    prompt.expectFolder(dir.filePath("extra"));
    f.FilesystemPage->Button38->click();

    const std::map<std::string, QString> saved = ProjectAspects(f);
    const int kinds[] = {imgMenu,         imgMovie,         imgChapter,    imgAudio,   imgSlideShow,
                         imgSlidePicture, imgGeneratedMenu, isoUserFolder, isoUserFile};
    for (int kind : kinds) {
        const bool disc = kind == isoUserFolder || kind == isoUserFile;
        const QString lines = saved.at(disc ? "disc file system" : "tree");
        EXPECT_TRUE(lines.contains(QRegularExpression(QString("(^|\\n) *%1 ").arg(kind)))) << kind;
    }

    App.ProjectFileName = dir.filePath("all kinds.ppf");
    f.SaveProject1->trigger();
    // Saved: New has nothing to ask.
    f.SVCDPAL1->trigger();
    ASSERT_EQ(m.RootNode->count(), 0);
    ASSERT_EQ(m.CdRootNode->count(), 4); // EXT, MPEG2, SEGMENT, SVCD
    prompt.expectOpen(dir.filePath("all kinds.ppf"));
    f.LoadProject1->trigger();

    const std::map<std::string, QString> loaded = ProjectAspects(f);
    for (const auto& [aspect, before] : saved) {
        SCOPED_TRACE(aspect);
        EXPECT_EQ(loaded.at(aspect).toStdString(), before.toStdString());
    }
}
