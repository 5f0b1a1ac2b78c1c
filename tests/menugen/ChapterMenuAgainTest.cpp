// A still menu made from a movie's chapters, made again over its own file:
// with the real encoders (jpeg2yuv, mpeg2enc, mplex), in one generator and
// with the generator closed and opened again between the two makes. The
// project keeps one menu of that file, its id and its links, and vcdxbuild
// builds a disc whose every list a player reaches. Deleting one menu never
// clears the links to another.
#include "../production/DiscMedia.h"
#include "MenuGenWindows.h"
#include "QStringPrint.h"

#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "menugen/MenuGenState.h"
#include "menugen/MenuTypeDialog.h"
#include "menugen/PageEditor.h"
#include "production/DescriptionCheck.h"
#include "production/DiscDescription.h"
#include "project/Chapters.h"
#include "project/Menus.h"
#include "project/ProjectItems.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <functional>

using namespace pelm;
using namespace pelm::testing;

namespace {

class ChapterMenuAgain : public WholeMenuRuns {
protected:
    void SetUp() override {
        WholeMenuRuns::SetUp();
        form->SettingsPage->VCD->setChecked(true);
        ProjectModel& m = App.Project;
        const QString still = TestMedium(Media::VcdStill);
        const QString film = numberedMovie(NumberedMovie::Vcd, 10);
        ASSERT_FALSE(still.isEmpty());
        ASSERT_FALSE(film.isEmpty());
        MenuAddContext quiet;
        quiet.askAudio = false;
        m.Tree.select(m.RootNode);
        mainMenu = AddMenuToProject(m, 1, still, quiet);
        movie = AddMPEGFile(m, film, mainMenu);
        for (int seconds : {2, 4, 6}) {
            AddChapterToMPEG(m, ChapterSettings(), ChapterAtSeconds(seconds, 25), movie);
        }
        menuFile = dir.filePath("selmenu.mpg");
    }

    // The generator opened on the movie with its four chapter buttons on
    // page 1, two by two.
    void openGenerator() {
        App.Project.Tree.select(movie);
        Form2->show();
        QApplication::processEvents();
        ASSERT_EQ(Form2->CheckListBox1->count(), 4);
        for (int i = 0; i < 4; ++i) {
            pChapter& item = MenuGen.ChapterItems[size_t(i)];
            item.Visible = true;
            item.MenuPage = 1;
            item.PicWidth = 174;
            item.PicHeight = 126;
            item.XPos = 60 + 300 * (i % 2);
            item.YPos = 150 + 200 * (i / 2);
            item.Style = "Normal";
            item.FromFrame = 1;
            item.ToFrame = 1000;
        }
    }

    // Create Menu, a still menu encoded by mpeg2enc into `menuFile`.
    void makeMenu() {
        Form13->FrameCount->setText("1");
        Form13->PlusFrames->setText("0");
        Form2->Encodewithmpeg2enc1->setChecked(true);
        prompt.expectSave(menuFile).expectMessage(pbOk, "The menu has been generated!");
        Form2->Button3Click();
        ASSERT_TRUE(prompt.allAnswered());
    }

    std::vector<TreeNode*> menusOf(const QString& file) const {
        std::vector<TreeNode*> out;
        for (TreeNode* n : App.Project.Tree.nodes()) {
            if (IsMenuNode(n) && n->data() && n->data()->FileName == file) {
                out.push_back(n);
            }
        }
        return out;
    }

    // The description written as the image build writes it; its playback
    // control checked as the build checks it, then the image built by
    // vcdxbuild. Gives the build check's warning ("No menu, key or timeout
    // leads to ..."), empty when there is none.
    QString buildDisc() {
        const QString appDir = App.AppDir;
        MakeCdiFolder(appDir);
        QString error;
        DiscDescription written;
        EXPECT_TRUE(WriteDiscDescription(App.Project, form->ReadDiscDescriptionSettings(),
                                         DiscDescriptionPath(appDir), &error, &written))
            << error.toStdString();
        const BuildCheckMessages check = CheckBeforeBuild(written.Text, appDir);
        EXPECT_EQ(check.Stop, QString());
        QString log;
        EXPECT_EQ(RunTool("vcdxbuild", {"-c", "x.cue", "-b", "x.bin", "PELM.xml"}, appDir, &log), 0)
            << log.toStdString();
        return check.Warning;
    }

    static QString descriptionPbc() {
        QFile f(DiscDescriptionPath(App.AppDir));
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QString xml = QString::fromUtf8(f.readAll());
        return xml.mid(xml.indexOf("<pbc"));
    }

    TreeNode* mainMenu = nullptr;
    TreeNode* movie = nullptr;
    QString menuFile;
};

TEST_F(ChapterMenuAgain, AMakeOverTheSameFileKeepsOneMenuAndTheDiscPlaysIt) {
    struct Case {
        const char* how;
        bool reopen; // the generator closed and opened again between the makes
    };
    const Case cases[] = {{"in one generator", false}, {"with the generator opened again", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QFile::remove(menuFile);
        ASSERT_NO_FATAL_FAILURE(openGenerator());
        ASSERT_NO_FATAL_FAILURE(makeMenu());
        ASSERT_EQ(menusOf(menuFile).size(), 1u);
        TreeNode* made = menusOf(menuFile).front();
        const QString id = made->data()->SelectionId;
        const QStringList keys = {made->data()->select(1), made->data()->select(4)};
        const int segments = App.Project.SegmentFolderNode->count();
        const QStringList targets = App.Project.TargetList;

        if (c.reopen) {
            Form2->close();
            QApplication::processEvents();
        }
        ASSERT_NO_FATAL_FAILURE(openGenerator());
        ASSERT_NO_FATAL_FAILURE(makeMenu());
        const std::vector<TreeNode*> menus = menusOf(menuFile);
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus.front(), made);
        EXPECT_EQ(made->parent(), movie);
        EXPECT_EQ(made->data()->SelectionId, id);
        EXPECT_EQ((QStringList{made->data()->select(1), made->data()->select(4)}), keys);
        EXPECT_EQ(App.Project.SegmentFolderNode->count(), segments);
        EXPECT_EQ(App.Project.TargetList, targets);
        for (int i = 0; i < movie->count(); ++i) {
            if (movie->child(i) != made) {
                EXPECT_EQ(movie->child(i)->data()->Return, id) << i;
            }
        }
        EXPECT_EQ(buildDisc(), QString()) << descriptionPbc().toStdString();
        ASSERT_TRUE(RipImage(App.AppDir, App.AppDir + "/rip"));
        QFile ripped(App.AppDir + "/rip/videocd.xml");
        ASSERT_TRUE(ripped.open(QIODevice::ReadOnly));
        const PlaybackCheck walked = CheckPlaybackControl(QString::fromUtf8(ripped.readAll()));
        EXPECT_EQ(walked.Errors, QStringList());
        EXPECT_EQ(walked.Unreachable, QStringList());

        // The next case starts from a project without the menu.
        App.Project.Tree.select(made);
        prompt.expectMessage(pbYes, "Delete");
        form->DeleteItem1Click();
        Form2->close();
        QApplication::processEvents();
    }
}

// Two menus made from the movie's chapters, the second into another file:
// deleting the first leaves every link to the second as it was (the movie's
// key to it included), and the disc still reaches it.
TEST_F(ChapterMenuAgain, DeletingOneMenuLeavesTheLinksToAnother) {
    ASSERT_NO_FATAL_FAILURE(openGenerator());
    ASSERT_NO_FATAL_FAILURE(makeMenu());
    TreeNode* first = menusOf(menuFile).front();
    const QString firstFile = menuFile;
    menuFile = dir.filePath("other.mpg");
    ASSERT_NO_FATAL_FAILURE(makeMenu());
    ASSERT_EQ(menusOf(menuFile).size(), 1u);
    TreeNode* second = menusOf(menuFile).front();
    ASSERT_NE(second, first);
    const QString secondId = second->data()->SelectionId;
    auto linksTo = [](const QString& id) {
        QStringList links;
        for (const aDetail* d : OwnedRecords(App.Project.Tree.nodes())) {
            for (int k = 1; k <= kSelectCount; ++k) {
                if (d->select(k) == id) {
                    links << d->SelectionId + " select ref " + QString::number(k);
                }
            }
            const std::pair<const char*, const QString*> fields[] = {{"Previous", &d->Previous},
                                                                     {"Next", &d->Next},
                                                                     {"Return", &d->Return},
                                                                     {"Default", &d->Default},
                                                                     {"Timeout", &d->Timeout}};
            for (const auto& [name, field] : fields) {
                if (*field == id) {
                    links << d->SelectionId + " " + name;
                }
            }
        }
        return links;
    };
    // The links of the other items, not those of the menu that goes.
    QStringList before = linksTo(secondId);
    before.removeIf(
        [&](const QString& link) { return link.startsWith(first->data()->SelectionId + " "); });
    ASSERT_TRUE(before.contains(movie->data()->SelectionId + " select ref 5"))
        << before.join(", ").toStdString();

    App.Project.Tree.select(first);
    prompt.expectMessage(pbYes, "Delete");
    form->DeleteItem1Click();
    EXPECT_TRUE(menusOf(firstFile).empty());
    EXPECT_TRUE(QFile::exists(firstFile));
    EXPECT_EQ(linksTo(secondId), before);
    EXPECT_EQ(buildDisc(), QString()) << descriptionPbc().toStdString();
}

} // namespace
