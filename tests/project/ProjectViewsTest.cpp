/*
 * Puts the tree view and the grid view on a small project and checks that clicks and edits in the
 * widgets reach the right records. The fixture has a menu with two movies and one chapter in the
 * first. A grid test fills the grid from the selection, opens an editor on a cell and then commits
 * by a choice, by leaving the editor or by a popup command.
 */
#include "ProjectFixture.h"
#include "project/Chapters.h"
#include "project/PbcGridView.h"
#include "project/ProjectItems.h"
#include "project/ProjectTreeView.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

struct Views : ::testing::Test {
    ProjectModel m;
    NodeTreeView tree;
    TreeNode* menu = nullptr;
    TreeNode* movie1 = nullptr;
    TreeNode* movie2 = nullptr;
    void SetUp() override {
        NewProject(m);
        // Attached before the menu and movies exist, so the view has to pick up nodes as they are
        // added.
        tree.setNodeTree(&m.Tree);
        menu = MakeStillMainMenu(m);
        movie1 = AddMPEGFile(m, "/v/a.mpg", menu);
        movie2 = AddMPEGFile(m, "/v/b.mpg", menu);
        m.Tree.select(movie1);
        SecondsInput(m, ChapterSettings{}, "10");
    }
    // Cuts the view loose while both it and the model's tree still exist.
    void TearDown() override { tree.setNodeTree(nullptr); }
};

} // namespace

TEST_F(Views, TreeShowsTheModelAndFollowsClicks) {
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* chapterItem = tree.itemOf(movie1->child(0));
    ASSERT_NE(chapterItem, nullptr);
    EXPECT_EQ(chapterItem->text(0), "Chapter (selection-m1-1)");
    EXPECT_EQ(tree.currentItem(), tree.itemOf(movie1)); // the model's selection is shown

    TreeNode* clicked = nullptr;
    QObject::connect(&tree, &NodeTreeView::nodeClicked, [&](TreeNode* n) { clicked = n; });
    tree.setCurrentItem(tree.itemOf(movie2));
    EXPECT_EQ(m.Tree.selected(), movie2);
    EXPECT_EQ(clicked, movie2);
}

TEST_F(Views, AGridEditReachesTheRecordItWasOpenedFor) {
    PbcGridView grid(m);
    bool refEditing = false;
    grid.mpegRefEditing = [&] { return refEditing; };
    grid.fillFromSelection(); // movie 1
    EXPECT_EQ(grid.item(rowNext, 1)->text(), "selection-m1-1");

    grid.StringGrid1SelectCell(1, rowNext);
    ASSERT_FALSE(grid.ComboBox1->isHidden());
    EXPECT_EQ(grid.ComboBox1->currentText(), "selection-m1-1");
    // The grid must remember the record it was filled from. If it asked for the selection at
    // commit time, "endlist" would land in movie 2.
    m.Tree.select(movie2); // the tree moves on before the choice is made
    m.ProjectChanged = false;
    const int endlist = grid.ComboBox1->findText("endlist");
    grid.ComboBox1->setCurrentIndex(endlist);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test has to
    // send it.
    emit grid.ComboBox1->activated(endlist);
    EXPECT_TRUE(grid.ComboBox1->isHidden());
    EXPECT_EQ(movie1->data()->Next, "endlist");
    EXPECT_EQ(movie2->data()->Next, "smenu-0");
    EXPECT_TRUE(m.ProjectChanged);
    EXPECT_EQ(grid.item(rowNext, 1)->text(), "endlist");

    // The jump-timing row offers only the two timings.
    grid.StringGrid1SelectCell(1, rowJumpTiming);
    EXPECT_EQ(grid.ComboBox1->count(), 2);
    grid.ComboBox1Exit();

    // Number rows use the edit.
    grid.StringGrid1SelectCell(1, rowWait);
    ASSERT_FALSE(grid.Wait->isHidden());
    grid.Wait->setText("3");
    grid.WaitExit();
    EXPECT_EQ(movie1->data()->Wait, "3");

    // Select rows of a movie: only with reference editing.
    grid.StringGrid1SelectCell(1, rowFirstSelect + 1);
    EXPECT_TRUE(grid.ComboBox1->isHidden());
    // The callback captured this variable by reference, so the grid sees the new answer the next
    // time it asks.
    refEditing = true;
    grid.StringGrid1SelectCell(1, rowFirstSelect + 1);
    ASSERT_FALSE(grid.ComboBox1->isHidden());
    grid.PopupMenu3Popup();
    // "endlist" is not offered for a select row, whereas the Timeout row in the next test allows
    // it.
    EXPECT_FALSE(grid.EndofCD1->isEnabled());
    grid.ComboBox1->setCurrentIndex(grid.ComboBox1->findText("selection-m1-1"));
    grid.ComboBox1Exit();
    EXPECT_EQ(movie1->data()->select(2), "selection-m1-1");
}

TEST_F(Views, PopupCommandsOnTheEditors) {
    PbcGridView grid(m);
    m.Tree.select(movie1->child(0));
    grid.fillFromSelection();
    grid.StringGrid1SelectCell(1, rowTimeout);
    grid.PopupMenu3Popup();
    EXPECT_TRUE(grid.EndofCD1->isEnabled());
    EXPECT_TRUE(grid.AddtoallotherChapterinthisMPEG1->isEnabled());
    grid.EndofCD1Click();
    // child(0) in the tree is Chapters[1], as Chapters[0] is the movie's start. The movie's own
    // Timeout has to stay.
    EXPECT_EQ(movie1->data()->Chapters[1]->Timeout, "endlist");
    EXPECT_EQ(movie1->data()->Timeout, "smenu-0");

    grid.StringGrid1SelectCell(1, rowReturn);
    grid.Clear1Click();
    EXPECT_EQ(movie1->data()->Chapters[1]->Return, "");

    grid.StringGrid1SelectCell(1, rowBsn);
    grid.Wait->setText("2");
    // Takes the "2" straight from the open edit, with no exit call before. It reaches the movie's
    // record and both its entries, but not movie 2.
    grid.AddtoallotherChapterinthisMPEG1Click();
    EXPECT_EQ(movie1->data()->Bsn, "2");
    EXPECT_EQ(movie1->data()->Chapters[0]->Bsn, "2");
    EXPECT_EQ(movie1->data()->Chapters[1]->Bsn, "2");
    EXPECT_EQ(movie2->data()->Bsn, "1");
}
