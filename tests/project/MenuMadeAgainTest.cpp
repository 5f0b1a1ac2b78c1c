// A menu that the menu generator makes over the file of a menu of the project
// is that menu made again: it takes the earlier menu's node, whatever links
// lead to it; a menu of another file is added beside it.
#include "project/MenuMadeAgain.h"

#include "MenuProjectFixture.h"
#include "QStringPrint.h"
#include "production/DescriptionCheck.h"
#include "production/DiscDescription.h"
#include "project/Chapters.h"
#include "project/ProjectItems.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

MenuAddContext Quiet() {
    MenuAddContext c;
    c.askAudio = false;
    return c;
}

QStringList Texts(const ProjectModel& m) {
    QStringList out;
    for (const TreeNode* n : m.Tree.nodes()) {
        out << n->Text;
    }
    return out;
}

} // namespace

TEST(MenuMadeAgain, AMakeOverTheFileOfAMenuTakesItsNodeWithItsIdAndLinks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("selmenu.mpg");
    const QString link = dir.filePath("link.mpg");
    for (const QString& f : {file, dir.filePath("other.mpg")}) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(file, link));
    struct Case {
        const char* what;
        bool mainMenuFirst; // else the first make becomes the main menu
        int again;          // kind of the second make: 1 still, 0 motion
        QString againFile;
        bool sameNode;
    };
    const Case cases[] = {
        {"a sub menu under the movie, still again", true, 1, file, true},
        {"the main menu, still again", false, 1, file, true},
        {"a still menu made again as motion", true, 0, file, true},
        {"through a link to the same file", true, 1, link, true},
        {"another file", true, 1, dir.filePath("other.mpg"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuProject p;
        ProjectModel& m = p.m;
        TreeNode* root = m.RootNode;
        TreeNode* movie = AddMPEGFile(m, "/v/film.mpg", root);
        if (c.mainMenuFirst) {
            TreeNode* main = p.menu(1, "/v/main.mpg");
            m.Tree.move(movie, main, -1);
        }
        for (int s : {2, 4, 6}) {
            AddChapterToMPEG(m, ChapterSettings(), ChapterAtSeconds(s, 25), movie);
        }
        m.Tree.select(movie);
        TreeNode* made = AddGeneratedMenuFile(m, 1, file, Quiet());
        ASSERT_NE(made, nullptr);
        aDetail& d = *made->data();
        SelectMenuTargets(*made, {"selection-m1-0", "selection-m1-1"});
        movie->firstChild()->data()->Return = d.SelectionId;
        d.Wait = "5"; // set in the grid: a make again sets the menu's timing anew
        const QString id = d.SelectionId;
        TreeNode* parent = made->parent();
        const int at = made->index();
        const int menus = m.MenuCount;
        const int segments = m.SegmentFolderNode->count();
        const int tracks = m.MpegFolderNode->count();
        const QStringList targets = m.TargetList;
        const QStringList texts = Texts(m);
        m.ProjectChanged = false;

        m.Tree.select(movie);
        TreeNode* again = AddGeneratedMenuFile(m, c.again, c.againFile, Quiet());
        ASSERT_NE(again, nullptr);
        if (!c.sameNode) {
            EXPECT_NE(again, made);
            EXPECT_EQ(m.MenuCount, menus + 1);
            continue;
        }
        EXPECT_EQ(again, made);
        EXPECT_TRUE(m.ProjectChanged);
        EXPECT_EQ(made->parent(), parent);
        EXPECT_EQ(made->index(), at);
        EXPECT_EQ(d.SelectionId, id);
        EXPECT_EQ(d.Still, c.again);
        EXPECT_EQ(d.Wait, c.again == 1 ? "-1" : "0");
        EXPECT_EQ(d.Timeout, c.again == 1 ? QString() : id);
        EXPECT_EQ((QStringList{d.select(1), d.select(2)}),
                  (QStringList{"selection-m1-0", "selection-m1-1"}));
        EXPECT_EQ(movie->firstChild()->data()->Return, id);
        EXPECT_EQ(m.MenuCount, menus);
        EXPECT_EQ(m.TargetList, targets);
        EXPECT_EQ(Texts(m), texts);
        // A still menu is a segment, a motion menu a track: the entry moves along.
        EXPECT_EQ(m.SegmentFolderNode->count(), segments - (c.again == 0 ? 1 : 0));
        EXPECT_EQ(m.MpegFolderNode->count(), tracks + (c.again == 0 ? 1 : 0));
    }
}

TEST(MenuMadeAgain, OnlyAMenuThatPlaysTheFileIsTakenAndTheFirstOfThem) {
    MenuProject p;
    ProjectModel& m = p.m;
    TreeNode* main = p.menu(1, "/v/main.mpg");
    AddMPEGFile(m, "/v/selmenu.mpg", main); // a movie of that name is no menu
    EXPECT_EQ(MenuPlaying(m, "/v/selmenu.mpg"), nullptr);
    m.Tree.select(main);
    TreeNode* first = p.menu(1, "/v/selmenu.mpg");
    m.Tree.select(main);
    p.menu(1, "/v/selmenu.mpg"); // two of them, as an older project may hold
    EXPECT_EQ(MenuPlaying(m, "/v/./selmenu.mpg"), first);
    EXPECT_EQ(MenuPlaying(m, "/v/selmenu.mpeg"), nullptr);
    EXPECT_EQ(MenuPlaying(m, QString()), nullptr);
}
