/*
 * Checks the playback grid of a project tree: what its cells show for each kind of node, which
 * editor a cell offers, and how edits get back into the records. The tests select a node, let the
 * grid fill itself from that selection, change cells and then call one of two stores, one for the
 * choice rows and one for the typed number rows. The grid keeps to the node it was filled from, so
 * the selection may move between filling and storing.
 */
#include "project/PbcGrid.h"
#include "ProjectFixture.h"
#include "project/Chapters.h"
#include "project/ProjectItems.h"

#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

// The shared tree is a still main menu holding a movie and an audio item, the movie with three
// chapters. The ids that the tests expect follow from the order of the steps in SetUp, so moving a
// step can change them.
struct GridProject : ::testing::Test {
    ProjectModel m;
    PbcGrid grid;
    TreeNode* menu = nullptr;
    TreeNode* movie = nullptr;
    TreeNode* audio = nullptr;
    void SetUp() override {
        NewProject(m);
        menu = MakeStillMainMenu(m);
        menu->data()->AudioFile = "/v/sound.mpg";
        m.Tree.select(menu);
        movie = AddMPEGFile(m, "/v/a.mpg", menu);
        audio = AddMPEGAFile(m, "/v/b.mpg", menu);
        // SecondsInput is given no node and adds its chapter to the selected movie, so the movie
        // has to be selected first.
        m.Tree.select(movie);
        for (const char* t : {"10", "20", "30"})
            SecondsInput(m, ChapterSettings{}, t);
    }
    // The grid takes its node from the tree's selection, so selecting comes before filling. With
    // cnumbers the select rows of a movie or chapter list the movie's start and its chapters.
    void show(TreeNode* node, bool cnumbers = false) {
        m.Tree.select(node);
        grid.fill(m, cnumbers);
    }
    QString v(int row) const { return grid.cell(1, row); }
};

} // namespace

TEST_F(GridProject, LabelsAndFillingByKind) {
    EXPECT_EQ(grid.cell(0, rowPrevious), "Previous");
    EXPECT_EQ(grid.cell(0, rowJumpTiming), "loop jump-timing");
    EXPECT_EQ(grid.cell(0, rowLoopCount), "loop wait");
    EXPECT_EQ(grid.cell(0, rowBsn), "BSN");
    EXPECT_EQ(grid.cell(0, rowFirstSelect), "select ref 1");
    EXPECT_EQ(grid.cell(0, rowLastSelect), "select ref 99");
    EXPECT_EQ(grid.cell(0, rowAudio), "Audio");

    show(menu);
    EXPECT_EQ(v(rowPrevious), "endlist");
    EXPECT_EQ(v(rowWait), "-1");
    EXPECT_EQ(v(rowFirstSelect), "selection-m1-0");
    EXPECT_EQ(v(rowFirstSelect + 1), "saudio-1");
    EXPECT_EQ(v(rowAudio), "/v/sound.mpg");

    show(movie); // the menu's audio row does not linger
    EXPECT_EQ(v(rowNext), "selection-m1-1");
    EXPECT_EQ(v(rowFirstSelect), "selection-m1-0");
    EXPECT_EQ(v(rowFirstSelect + 1), "");
    EXPECT_EQ(v(rowAudio), "");

    show(audio);                                 // an audio item shows its own record
    EXPECT_EQ(v(rowPrevious), "selection-m1-0"); // added before the chapters
    EXPECT_EQ(v(rowReturn), "smenu-0");
    EXPECT_EQ(v(rowFirstSelect), "saudio-1");

    // child(1) is the second chapter, selection-m1-2, so its Previous is the first one. The
    // movie's start and three chapters fill four select rows, 0 to 3, and the fifth stays empty.
    show(movie->child(1), true); // a chapter with chapters as selection numbers
    EXPECT_EQ(v(rowPrevious), "selection-m1-1");
    EXPECT_EQ(v(rowFirstSelect), "selection-m1-0");
    EXPECT_EQ(v(rowFirstSelect + 1), "selection-m1-1");
    EXPECT_EQ(v(rowFirstSelect + 3), "selection-m1-3");
    EXPECT_EQ(v(rowFirstSelect + 4), "");

    show(m.RootNode);
    for (int row = 0; row < kGridRows; ++row)
        EXPECT_EQ(v(row), "") << row;
}

TEST_F(GridProject, EditorsByRowAndKind) {
    struct Row {
        TreeNode* node;
        int col, row;
        // Opens the select rows of a movie, which have no editor otherwise; a menu's select rows
        // offer their choice without it.
        bool refEditing;
        GridEditor want;
    };
    const Row rows[] = {
        {movie, 1, rowPrevious, false, GridEditor::Choice},
        {movie, 1, rowJumpTiming, false, GridEditor::Choice},
        {movie, 1, rowLoopCount, false, GridEditor::Edit},
        {movie, 1, rowBsn, false, GridEditor::Edit},
        {movie, 1, rowFirstSelect, false, GridEditor::None},
        {movie, 1, rowFirstSelect, true, GridEditor::Choice},
        {menu, 1, rowLastSelect, false, GridEditor::Choice},
        {menu, 1, rowAudio, true, GridEditor::None},
        {menu, 0, rowPrevious, false, GridEditor::None},
        {m.RootNode, 1, rowPrevious, false, GridEditor::None},
    };
    for (const Row& r : rows) {
        show(r.node);
        EXPECT_EQ(grid.editorFor(m, r.col, r.row, r.refEditing), r.want)
            << r.node->Text.toStdString() << " row " << r.row;
    }
    EXPECT_EQ(grid.choicesFor(m, rowJumpTiming), QStringList({"immediate", "delayed"}));
    EXPECT_EQ(grid.choicesFor(m, rowNext), m.TargetList);
}

TEST_F(GridProject, WriteBackByRowGroup) {
    struct Row {
        TreeNode* node;
        // True for the movie and the menu. Select cells changed while a chapter or an audio item
        // is shown do not reach its record.
        bool selectsStored;
    };
    const Row rows[] = {{movie, true}, {menu, true}, {movie->child(0), false}, {audio, false}};
    for (const Row& r : rows) {
        show(r.node);
        aDetail& d = *r.node->data();
        // d refers to the live record that the stores change, so the values to compare with are
        // copied beforehand.
        const aDetail before = [&] {
            aDetail copy;
            copy.LoopCount = d.LoopCount;
            copy.Wait = d.Wait;
            copy.Bsn = d.Bsn;
            copy.Select = d.Select;
            return copy;
        }();
        const char* values[] = {"p", "n", "r", "d", "t", "delayed"};
        for (int row = 0; row <= rowJumpTiming; ++row)
            grid.setCell(1, row, values[row]);
        grid.setCell(1, rowLoopCount, "5");
        grid.setCell(1, rowWait, "6");
        grid.setCell(1, rowBsn, "7");
        // Select rows count from 0 and Select from 1: offset 2 is select 3, checked below as
        // Select[3].
        grid.setCell(1, rowFirstSelect + 2, "endlist");
        m.ProjectChanged = false;
        grid.storeChoiceRows(m);
        EXPECT_TRUE(m.ProjectChanged);
        EXPECT_EQ(d.Previous, "p");
        EXPECT_EQ(d.Next, "n");
        EXPECT_EQ(d.Return, "r");
        EXPECT_EQ(d.Default, "d");
        EXPECT_EQ(d.Timeout, "t");
        EXPECT_EQ(d.JumpTiming, "delayed");
        EXPECT_EQ(d.LoopCount, before.LoopCount); // the number rows wait for their edit
        EXPECT_EQ(d.Select[3], r.selectsStored ? QString("endlist") : before.Select[3]);
        grid.storeEditRows(m);
        EXPECT_EQ(d.LoopCount, "5");
        EXPECT_EQ(d.Wait, "6");
        EXPECT_EQ(d.Bsn, "7");
    }
    // Storing unchanged values does not mark the project changed.
    m.ProjectChanged = false;
    grid.storeChoiceRows(m);
    grid.storeEditRows(m);
    EXPECT_FALSE(m.ProjectChanged);
}

TEST_F(GridProject, WritesIntoTheRecordItWasFilledFrom) {
    show(movie);
    m.Tree.select(audio); // the tree moved on before the editor was left
    grid.setCell(1, rowNext, "endlist");
    grid.storeChoiceRows(m);
    EXPECT_EQ(movie->data()->Next, "endlist");
    EXPECT_EQ(audio->data()->Next, "smenu-0");

    show(movie->child(2));
    m.Tree.remove(movie->child(2)); // the chapter is gone: nothing is written anywhere
    grid.setCell(1, rowWait, "9");
    grid.storeEditRows(m);
    EXPECT_EQ(grid.node(m), nullptr);
    EXPECT_EQ(movie->data()->Wait, "1");
}

TEST_F(GridProject, ChapterNumbersAsSelections) {
    show(movie, true);
    EXPECT_EQ(v(rowFirstSelect), "selection-m1-0");
    EXPECT_EQ(v(rowFirstSelect + 1), "selection-m1-1");
    EXPECT_EQ(v(rowFirstSelect + 2), "selection-m1-2");
    EXPECT_EQ(v(rowFirstSelect + 3), "selection-m1-3");
    // Storing turns the listed numbers into real selections: select 1 becomes the movie's start,
    // select 4 its third chapter.
    grid.storeChoiceRows(m);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(movie->data()->select(k), QString("selection-m1-%1").arg(k - 1));

    // More than 99 chapters: the select rows end at row 107, the audio row stays.
    for (int t = 40; t < 40 + 100; ++t)
        SecondsInput(m, ChapterSettings{}, QString::number(t));
    // The movie now has 3 + 100 chapters, but the 99 select rows hold the start and chapters 1 to
    // 98, so the last row shows id 98 and the later chapters get no row.
    show(movie, true);
    EXPECT_EQ(v(rowLastSelect), "selection-m1-98");
    EXPECT_EQ(v(rowAudio), "");
}

TEST_F(GridProject, PopupCommands) {
    show(menu);
    EXPECT_FALSE(grid.addToAllEnabled(m));
    // The command depends on SelectedRow: a jump target such as Timeout accepts it, the loop count
    // does not.
    grid.SelectedRow = rowTimeout;
    EXPECT_TRUE(grid.endOfCdEnabled());
    grid.SelectedRow = rowLoopCount;
    EXPECT_FALSE(grid.endOfCdEnabled());

    show(movie->child(1));
    EXPECT_TRUE(grid.addToAllEnabled(m));
    m.ProjectChanged = false;
    // With a chapter shown, the value goes to its movie and to the movie's chapters; the audio
    // item beside the movie keeps its own.
    grid.addToAllChapters(m, rowWait, "4");
    EXPECT_TRUE(m.ProjectChanged);
    EXPECT_EQ(movie->data()->Wait, "4");
    for (const auto& c : movie->data()->Chapters)
        EXPECT_EQ(c->Wait, "4");
    EXPECT_EQ(audio->data()->Wait, "1");
    grid.addToAllChapters(m, rowFirstSelect, "x"); // select rows: nothing
    EXPECT_EQ(movie->data()->select(1), "selection-m1-0");
}
