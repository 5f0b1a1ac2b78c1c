#include "project/IntroExtro.h"
#include "MenuProjectFixture.h"
#include "project/Menus.h"
#include "project/ProjectItems.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelm;

namespace {

using Project = MenuProject;

QStringList Selects(const aDetail& d) {
    QStringList out;
    for (int k = 1; k <= 4; ++k)
        out << d.select(k);
    return out;
}

} // namespace

TEST(Intros, SingleMultipleAndCleared) {
    struct Case {
        bool multiple;
        QStringList files;
        QStringList ids;    // appended to TargetList
        QString mintroText; // shown in the choice box
        int entries;        // track entries before Clear
    };
    const Case cases[] = {
        {true, {"/v/i1.mpg", "/v/i2.mpg"}, {"sintro-0", "sintro-1"}, "/v/i1.mpg", 2},
        {false, {"/v/i1.mpg", "/v/i2.mpg"}, {"sintro-0", "sintro-0"}, "", 2},
    };
    for (const Case& c : cases) {
        Project p;
        IntroFields f;
        SetMultipleIntros(f, c.multiple);
        for (const QString& file : c.files)
            AddIntro(p.m, f, file);
        EXPECT_EQ(p.m.TargetList.mid(2), c.ids);
        EXPECT_EQ(f.MIntroText, c.mintroText);
        EXPECT_EQ(f.Intro, c.files.last());
        EXPECT_EQ(p.m.MpegFolderNode->count(), c.entries);
        EXPECT_TRUE(p.m.ProjectChanged);
        ClearIntro(p.m, f);
        EXPECT_TRUE(f.Intro.isEmpty());
        EXPECT_TRUE(f.MIntroItems.isEmpty());
        EXPECT_EQ(p.m.IntroCount, 0);
        // A single intro's Clear takes one entry: the second choice replaced the first
        // in the field but kept its entry.
        EXPECT_EQ(p.m.MpegFolderNode->count(), c.multiple ? 0 : 1);
        EXPECT_EQ(p.m.TargetList.mid(2), c.ids); // ids are never taken back
    }
}

TEST(Intros, MultipleIntrosToggleAndExtro) {
    Project p;
    IntroFields f;
    AddIntro(p.m, f, "/v/i.mpg");
    SetMultipleIntros(f, true);
    EXPECT_EQ(f.MIntroItems, QStringList{"/v/i.mpg"});
    EXPECT_EQ(f.MIntroText, "/v/i.mpg");
    f.MIntroText = "/v/j.mpg";
    SetMultipleIntros(f, false);
    EXPECT_EQ(f.Intro, "/v/j.mpg");

    AddExtro(p.m, f, "/v/e.mpg");
    EXPECT_EQ(f.Extro, "/v/e.mpg");
    EXPECT_EQ(p.m.TargetList.last(), "extro-0");
    EXPECT_EQ(p.m.MpegFolderNode->lastChild()->Text, "AVSEQ02.MPG");
    ClearExtro(p.m, f);
    ClearExtro(p.m, f); // empty: nothing more goes
    EXPECT_TRUE(f.Extro.isEmpty());
    EXPECT_EQ(p.m.MpegFolderNode->count(), 1);
}

TEST(Deleting, MoviesShiftSelectionsAndRelinkTheirMenu) {
    QTemporaryDir dir;
    const QString big = dir.path() + "/big.mpg";
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(3000000, 'x'));
    f.close();

    struct Case {
        int movies;
        int remove; // index of the movie to delete
        QStringList selects;
        QString next;
    };
    const Case cases[] = {
        {3, 1, {"selection-m1-0", "selection-m3-0", "", ""}, "selection-m1-0"},
        {3, 2, {"selection-m1-0", "selection-m2-0", "", ""}, "selection-m1-0"},
        {1, 0, {"", "", "", ""}, "smenu-0"},
    };
    for (const Case& c : cases) {
        Project p;
        p.menu();
        TreeNode* sub = p.menu();
        for (int i = 0; i < c.movies; ++i)
            AddMPEGFile(p.m, i == c.remove ? big : "/v/none.mpg", sub);
        const qint64 before = p.m.ProjectSizeBytes;
        TreeNode* victim = sub->child(c.remove);
        p.m.CurDetail = victim->data()->Chapters.front().get();
        p.m.ItemDetail = victim->data();
        int closed = 0;
        const DeleteOutcome out = DeleteItem(p.m, victim, {[&] { ++closed; }});
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(out.disableAdders);
        EXPECT_EQ(sub->count(), c.movies - 1);
        EXPECT_EQ(Selects(*sub->data()), c.selects);
        EXPECT_EQ(sub->data()->Next, c.next);
        EXPECT_EQ(sub->data()->Default, c.next);
        EXPECT_EQ(p.m.CurDetail, nullptr);
        EXPECT_EQ(p.m.ItemDetail, nullptr);
        EXPECT_EQ(p.m.ListBox1.count(), 0);
        EXPECT_EQ(p.m.ProjectSizeBytes, before - 3000000);
        EXPECT_EQ(p.m.MpegFolderNode->count(), c.movies - 1);
        EXPECT_TRUE(p.m.ProjectChanged);
    }
}

TEST(Deleting, AudioItemsMenusAndTheMainMenu) {
    Project p;
    TreeNode* main = p.menu();
    TreeNode* sub = p.menu(0);
    AddMPEGFile(p.m, "/v/a.mpg", sub);
    TreeNode* audio = AddMPEGAFile(p.m, "/v/song.mpg", main);
    EXPECT_EQ(p.m.SegmentFolderNode->count(), 2); // main menu, audio
    EXPECT_EQ(p.m.MpegFolderNode->count(), 2);    // motion sub menu, movie

    // Audio items can be deleted: node, record and segment entry go.
    p.m.ItemDetail = audio->data();
    DeleteItem(p.m, audio, {});
    EXPECT_EQ(main->count(), 1);
    EXPECT_EQ(p.m.SegmentFolderNode->count(), 1);
    EXPECT_EQ(p.m.ItemDetail, nullptr);

    // Chapters and the root are not deleted by this command.
    TreeNode* root = p.m.RootNode;
    p.m.ProjectChanged = false;
    DeleteItem(p.m, root, {});
    EXPECT_EQ(p.m.RootNode->count(), 1);
    EXPECT_FALSE(p.m.ProjectChanged);

    // The main menu goes with everything under it and its disc entries.
    p.m.CurDetail = sub->data();
    const DeleteOutcome out = DeleteItem(p.m, main, {});
    EXPECT_TRUE(out.disableAdders);
    EXPECT_EQ(p.m.MainMenuNode, nullptr);
    EXPECT_EQ(p.m.RootNode->count(), 0);
    EXPECT_EQ(p.m.CurDetail, nullptr);
    EXPECT_EQ(p.m.SegmentFolderNode->count(), 0);
    EXPECT_EQ(p.m.MpegFolderNode->count(), 0);
}
