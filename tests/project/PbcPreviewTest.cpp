// The preview's link rules: keys on movies and chapters, the search by id in
// parentheses, when the player must reopen, and the start frame.
#include "ProjectFixture.h"

#include "project/Chapters.h"
#include "project/PbcPreview.h"
#include "project/ProjectItems.h"

#include <gtest/gtest.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

// A still main menu over a movie with chapters at 5.000 and 12.480, and sub
// menus 1 .. 10 under the main menu.
struct PreviewProject {
    ProjectModel m;
    TreeNode* menu = nullptr;
    TreeNode* movie = nullptr;
    std::vector<TreeNode*> subMenus;
    PreviewProject() {
        NewProject(m);
        menu = MakeStillMainMenu(m);
        movie = AddMPEGFile(m, "/v/movie.mpg", menu);
        ChapterSettings s;
        m.Tree.select(movie);
        SecondsInput(m, s, "5");
        SecondsInput(m, s, "12.480");
        // The ids run from smenu-1 to smenu-10. The first is a prefix of the last, so a search by
        // id needs the closing parenthesis to tell them apart.
        for (int i = 1; i <= 10; ++i)
            subMenus.push_back(MakeSubMenu(m, menu));
    }
    TreeNode* chapter(int k) const { return movie->child(k - 1); }
    // Presses number key k: RemoteKeyTarget reads the target id from the node's record, and
    // ChooseSelection looks that id up and makes the move. held is the file the player already has
    // open, and 25 is the frame rate behind the expected start frames.
    std::optional<PreviewMove> key(const TreeNode* from, int k, const QString& held = {}) {
        return ChooseSelection(m, RemoteKeyTarget(*from->data(), RemoteKey::Number, k), from, k,
                               held, false, 25);
    }
};

} // namespace

TEST(PbcPreview, StopAndTargetsThatLeadNowhereChangeNothing) {
    PreviewProject p;
    ASSERT_EQ(p.movie->count(), 2);
    aDetail* before = p.m.CurDetail;
    for (const QString& target : {QString("endlist"), QString(), QString("nowhere")}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_FALSE(ChooseSelection(p.m, target, p.menu, 0, "/v/menu.mpg", false, 25));
        EXPECT_EQ(p.m.CurDetail, before);
    }
    // The Stop key yields the first of the targets tried above, which is why it makes no move.
    EXPECT_EQ(RemoteKeyTarget(*p.movie->data(), RemoteKey::Stop), "endlist");
}

TEST(PbcPreview, NumberKeysOnAMovieAndItsChaptersLeadToItsStartAndChapters) {
    PreviewProject p;
    const QString file = "/v/movie.mpg";
    // Key 3 on the movie plays its second added chapter from its time.
    auto third = p.key(p.movie, 3, file);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->node, p.chapter(2));
    EXPECT_EQ(p.m.CurDetail, p.chapter(2)->data());
    // 12.480 s at 25 frames a second: 12 * 25 = 300 and 0.480 * 25 = 12, together 312.
    EXPECT_EQ(third->startFrame, 312);
    EXPECT_FALSE(third->reopen) << "a chapter plays inside its movie's file";
    // Key 4: there is no third chapter.
    EXPECT_FALSE(p.key(p.movie, 4, file));
    // A key that leads nowhere leaves CurDetail on the chapter reached by key 3.
    EXPECT_EQ(p.m.CurDetail, p.chapter(2)->data());
    // Chapter to chapter keeps the file.
    auto second = p.key(p.chapter(2), 2, file);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->node, p.chapter(1));
    EXPECT_EQ(second->startFrame, 125);
    EXPECT_FALSE(second->reopen);
    // Key 1 on a chapter restarts the movie at frame 0.
    auto start = p.key(p.chapter(1), 1, file);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->node, p.movie);
    EXPECT_EQ(start->startFrame, 0);
    // From a menu the player must open the movie.
    auto fromMenu =
        ChooseSelection(p.m, p.movie->data()->SelectionId, p.menu, 0, "/v/menu.mpg", false, 25);
    ASSERT_TRUE(fromMenu);
    EXPECT_EQ(fromMenu->node, p.movie);
    // The player holds the menu's file, which differs from the movie's, so the move asks for a
    // reopen.
    EXPECT_TRUE(fromMenu->reopen);
    EXPECT_EQ(fromMenu->file, file);
}

TEST(PbcPreview, AKeyFindsTheNodeWhoseTextHoldsTheIdInParentheses) {
    PreviewProject p;
    p.menu->data()->setSelect(2, "smenu-1");
    auto r = p.key(p.menu, 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->node, p.subMenus[0]);
    EXPECT_EQ(p.subMenus[9]->Text.contains("(smenu-10)"), true);
    // The node comes first in tree order whatever the selection.
    p.m.Tree.select(p.subMenus[9]);
    EXPECT_EQ(ChooseSelection(p.m, "smenu-10", p.menu, 0, {}, false, 25)->node, p.subMenus[9]);
    EXPECT_EQ(FirstPreviewNode(p.m), p.menu);
}

TEST(PbcPreview, StartFramesRoundEachPartToTheNearestFrameWithHalvesToEven) {
    struct Case {
        int seconds, milliseconds;
        QString rate;
        int frame;
    };
    // Seconds and milliseconds are rounded apart and then added. At 29.97, 1 s gives 30 and 500 ms
    // gives 14.985, so 15: frame 45. At 25, 20 ms is 0.5 and goes down to 0, while 60 ms is 1.5
    // and goes up to 2. The rate may be written with a comma or a point.
    const Case cases[] = {
        {12, 480, "", 312}, {1, 500, "29,97", 45}, {0, 20, "", 0},
        {0, 60, "", 2},     {1, 500, "29.97", 45}, {0, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString("%1 s %2 ms %3").arg(c.seconds).arg(c.milliseconds).arg(c.rate).toStdString());
        ChapterSettings s;
        // An empty rate selects PAL with its 25 frames; the other cases pass their rate as NTSC
        // text.
        s.tv = c.rate.isEmpty() ? TvSystem::Pal : TvSystem::Ntsc;
        if (s.tv == TvSystem::Ntsc)
            s.ntscRate = c.rate;
        aDetail d;
        d.Seconds = c.seconds;
        d.Milliseconds = c.milliseconds;
        EXPECT_EQ(PreviewStartFrame(d, ChapterFrameRate(s)), c.frame);
    }
}

TEST(PbcPreview, TheFileIsTheFrameServedSourceWhenAsked) {
    PreviewProject p;
    // Setting it on the movie is enough, because a chapter answers with the file of its movie.
    p.movie->data()->VfapiFile = "/v/movie.avi";
    EXPECT_EQ(PreviewFileOf(p.movie, true), "/v/movie.avi");
    EXPECT_EQ(PreviewFileOf(p.chapter(1), true), "/v/movie.avi");
    EXPECT_EQ(PreviewFileOf(p.chapter(1), false), "/v/movie.mpg");
    EXPECT_TRUE(PreviewPlays(p.chapter(1)));
    EXPECT_FALSE(PreviewPlays(p.menu));
    // With Still at 0 the sub menu counts as moving video, so it plays while the still main menu
    // does not.
    p.subMenus[0]->data()->Still = 0;
    EXPECT_TRUE(PreviewPlays(p.subMenus[0]));
    EXPECT_EQ(FirstPreviewNode(ProjectModel()), nullptr);
}

TEST(PbcPreview, AnEndedItemWaitsItsWaitBeforeItsTimeout) {
    PreviewProject p;
    struct Case {
        TreeNode* node;
        const char* wait;
        std::optional<int> ms;
    };
    // A blank Wait counts as 0 for a movie or chapter but as one second for the still menu, and
    // spaces around a number are ignored. -1 and text that is no number give an empty result,
    // which is not the same as 0: there is then no time after which the timeout follows.
    const Case cases[] = {
        {p.movie, "", 0},      {p.movie, "5", 5000},  {p.movie, "0", 0},
        {p.movie, "-1", {}},   {p.movie, "soon", {}}, {p.menu, "", 1000},
        {p.menu, " 2 ", 2000}, {p.chapter(1), "", 0}, {p.subMenus[0], "-1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.node->Text + " wait '%1'").arg(c.wait).toStdString());
        c.node->data()->Wait = c.wait;
        EXPECT_EQ(PreviewTimeoutWaitMs(c.node), c.ms);
    }
    EXPECT_EQ(PreviewTimeoutWaitMs(nullptr), std::nullopt);
}
