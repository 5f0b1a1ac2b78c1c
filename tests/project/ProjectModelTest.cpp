/*
 * Checks the rules ProjectModel, its tree and its records keep by themselves, without the calls
 * that add movies or menus. Tests build just the part they need, so some models have no root or no
 * track folder, and the methods have to cope with that. Sizes go in as bytes and come out as
 * megabytes, through a callback as well as through getters.
 */
#include "project/ProjectModel.h"

#include <gtest/gtest.h>

using namespace pelm;

TEST(ProjectModel, DiscEntryNames) {
    struct Case {
        int n;
        const char* track;
        const char* segment;
    };
    // Track numbers are padded to two digits and segment numbers to four. 100 shows that a longer
    // track number widens the name and is not cut.
    const Case cases[] = {{1, "AVSEQ01.MPG", "ITEM0001.MPG"},
                          {10, "AVSEQ10.MPG", "ITEM0010.MPG"},
                          {12, "AVSEQ12.MPG", "ITEM0012.MPG"},
                          {100, "AVSEQ100.MPG", "ITEM0100.MPG"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TrackEntryName(c.n), c.track);
        EXPECT_EQ(SegmentEntryName(c.n), c.segment);
    }
}

TEST(ProjectModel, SegmentEntriesCountTheFolder) {
    ProjectModel m;
    TreeNode* cd = m.Iso.add(nullptr, "CD", isoRoot);
    m.SegmentFolderNode = m.Iso.add(cd, "SEGMENT", isoFixedFolder);
    TreeNode* last = nullptr;
    for (int i = 0; i < 12; ++i)
        last = m.addSegmentEntry(i % 2 ? isoAudioItem : isoTrack);
    // The number is the entry's place in the folder: child(9) is the tenth. The last one, made
    // with i = 11, is odd and so an audio item.
    EXPECT_EQ(m.SegmentFolderNode->child(9)->Text, "ITEM0010.MPG");
    EXPECT_EQ(last->Text, "ITEM0012.MPG");
    EXPECT_EQ(last->ImageIndex, isoAudioItem);
    m.removeLastEntry(m.SegmentFolderNode);
    EXPECT_EQ(m.SegmentFolderNode->count(), 11);
    EXPECT_EQ(m.addTrackEntry(), nullptr); // no track folder yet: nothing to add to
}

TEST(ProjectModel, SelectKeysBeyond99AreIgnored) {
    aDetail d;
    d.setSelect(99, "a");
    d.setSelect(100, "b");
    d.setSelect(0, "c");
    EXPECT_EQ(d.select(99), "a");
    EXPECT_EQ(d.select(100), "");
    // Read from the array itself, to show that the ignored key 0 left nothing behind there.
    EXPECT_EQ(d.Select[0], "");
    EXPECT_EQ(d.lastSelect(), 99);
}

TEST(ProjectModel, SizesAre64Bit) {
    ProjectModel m;
    int reported = -1;
    m.sizeChanged = [&](int mb) { reported = mb; };
    m.addBytes(1500000000);
    EXPECT_EQ(m.megabytes(), 1465);
    EXPECT_EQ(reported, 1465);
    EXPECT_EQ(m.megabytesText(), "1465 MB");
    m.addBytes(3000000000LL); // a 3 GB file is not negative
    EXPECT_EQ(m.ProjectSizeBytes, 4500000000LL);
    EXPECT_EQ(m.megabytes(), 4395);
    // Leaves exactly 100 * 1024 * 1000 bytes. Taking 95 such megabytes away leaves 5, padded with
    // blanks to three places.
    m.addBytes(-4500000000LL + 100 * 1024 * 1000);
    EXPECT_EQ(m.megabytesText(), "100 MB");
    m.addBytes(-95 * 1024 * 1000);
    EXPECT_EQ(m.megabytesText(), "  5 MB");
}

TEST(ProjectModel, TreeOrderAndMoves) {
    NodeTree t;
    TreeNode* root = t.add(nullptr, "CD", imgRoot);
    TreeNode* menu = t.add(root, "MAINMENU: m.mpg (smenu-0)", imgMenu);
    TreeNode* a = t.add(menu, "a", imgMovie);
    TreeNode* a1 = t.add(a, "Chapter (a1)", imgChapter);
    TreeNode* a2 = t.add(a, "Chapter (a2)", imgChapter);
    TreeNode* b = t.add(menu, "b", imgMovie);
    // Tree order visits a node before its children: root, menu, a, a1, a2, b. So b follows a's
    // last chapter and not a itself.
    EXPECT_EQ(b->previousInOrder(), a2);
    EXPECT_EQ(a->previousInOrder(), menu);
    EXPECT_EQ(a1->nextInOrder(), a2);
    EXPECT_EQ(a2->nextInOrder(), b);
    EXPECT_EQ(t.count(), 6);
    EXPECT_EQ(a2->level(), 3);

    EXPECT_FALSE(t.move(menu, a1, 0)); // never into its own sub-tree
    EXPECT_EQ(menu->parent(), root);
    EXPECT_TRUE(t.move(b, root, 0));
    EXPECT_EQ(root->firstChild(), b);

    // The selected chapter goes with its parent, and the selection must become null rather than
    // keep a removed node. The menu is empty then because b moved to the root earlier.
    t.select(a1);
    t.remove(a);
    EXPECT_EQ(t.selected(), nullptr);
    EXPECT_EQ(menu->count(), 0);
}

TEST(ProjectModel, ResetMakesRootAndLists) {
    ProjectModel m;
    m.TargetList << "x";
    m.MovieCount = 3;
    m.resetProject();
    EXPECT_EQ(m.TargetList, QStringList({"", "endlist"}));
    EXPECT_EQ(m.JumpTimingList, QStringList({"immediate", "delayed"}));
    EXPECT_EQ(m.MovieCount, 0);
    ASSERT_NE(m.RootNode, nullptr);
    EXPECT_EQ(m.RootNode->Text, "CD");
    EXPECT_EQ(m.ItemDetail, m.RootNode->data());
    EXPECT_EQ(m.Tree.count(), 1);
}
