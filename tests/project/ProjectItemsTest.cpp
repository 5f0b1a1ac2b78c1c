/*
 * Runs the calls that add, move and describe project items against a ProjectModel held in memory,
 * and checks the links, tree texts and disc entries they leave behind. The tests that need a
 * project start from NewProject and then add menus and movies in a fixed order, because ids, link
 * chains and entry names follow from that order. Calls such as ParentForNewMovie and
 * UpdateCommandStates take no node, so the tree selection made just before them is part of their
 * input. Where a dialog or message is due, a ScriptedPrompt is loaded with the answers first and
 * asked afterwards whether they were used up.
 */
#include "project/ProjectItems.h"
#include "ProjectFixture.h"
#include "platform/ScriptedPrompt.h"
#include "production/DescriptionCheck.h"
#include "production/DiscDescription.h"
#include "project/Chapters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MediaFixtures.h"

using namespace pelm;
using namespace pelm::testing;

namespace {

// Field order matters: LinksOf and the expected rows fill this by position, and as the fields are
// all QString, a swapped pair would still compile and compare the wrong links.
struct Links {
    QString id, previous, next, ret, timeout, def, select1, select2;
};

// Takes only the first two select entries, which is enough for a menu with two movies. Entries
// from 3 on are not compared by this route.
Links LinksOf(const aDetail& d) {
    return {d.SelectionId, d.Previous, d.Next,      d.Return,
            d.Timeout,     d.Default,  d.select(1), d.select(2)};
}

// Uses EXPECT rather than ASSERT so that one run shows every link that differs in a record. The
// caller's label goes with each message, since the ids alone would not tell which row failed.
void ExpectLinks(const aDetail& d, const Links& want, const char* what) {
    const Links got = LinksOf(d);
    EXPECT_EQ(got.id, want.id) << what;
    EXPECT_EQ(got.previous, want.previous) << what;
    EXPECT_EQ(got.next, want.next) << what;
    EXPECT_EQ(got.ret, want.ret) << what;
    EXPECT_EQ(got.timeout, want.timeout) << what;
    EXPECT_EQ(got.def, want.def) << what;
    EXPECT_EQ(got.select1, want.select1) << what;
    EXPECT_EQ(got.select2, want.select2) << what;
}

// Still main menu, movie 1 with chapters at 12.5 s and 60 s, then movie 2.
struct MenuWithTwoMovies : ::testing::Test {
    ProjectModel m;
    ChapterSettings pal;
    TreeNode* menu = nullptr;
    TreeNode* movie1 = nullptr;
    TreeNode* movie2 = nullptr;
    // The order of steps decides the expected values: the menu comes first so that it can be the
    // parent, and movie 1 gets its chapters before movie 2 exists, so movie 2 has to be chained
    // behind the last chapter and not behind movie 1 itself.
    void SetUp() override {
        NewProject(m);
        menu = MakeStillMainMenu(m);
        m.Tree.select(menu);
        movie1 = AddMPEGFile(m, "/v/one.mpg", ParentForNewMovie(m));
        m.Tree.select(movie1);
        SecondsInput(m, pal, "12.5");
        EXPECT_EQ(MinutesInput(m, pal, "1:00"), "00:00");
        // The selection is still on movie 1 after the chapter inputs. Without going back to the
        // menu, ParentForNewMovie would answer for movie 1, and the second select entry of the
        // menu depends on the menu being the parent.
        m.Tree.select(menu);
        movie2 = AddMPEGFile(m, "/v/two.mpg", ParentForNewMovie(m));
    }
    // Index 0 is the entry at 0.000 that a movie has from the start, so added chapters begin at 1,
    // while their tree nodes begin at 0: chapter(movie1, 2) belongs to movie1->child(1). There is
    // no range check, so i must be below Chapters.size().
    aDetail& chapter(TreeNode* movie, int i) { return *movie->data()->Chapters[size_t(i)]; }
};

} // namespace

// Follows one chain through menu, movies and chapters: smenu-0, selection-m1-0, selection-m1-1,
// selection-m1-2, selection-m2-0 and back to smenu-0. An id holds the movie's number and then the
// chapter's index, with 0 for the movie itself.
TEST_F(MenuWithTwoMovies, IdsLinksAndSelectEntries) {
    struct Row {
        const aDetail* record;
        Links want;
        const char* what;
    };
    const Row rows[] = {
        {menu->data(),
         {"smenu-0", "endlist", "selection-m1-0", "endlist", "", "selection-m1-0", "selection-m1-0",
          "selection-m2-0"},
         "main menu"},
        {movie1->data(),
         {"selection-m1-0", "smenu-0", "selection-m1-1", "smenu-0", "smenu-0", "", "selection-m1-0",
          ""},
         "movie 1"},
        {&chapter(movie1, 1),
         {"selection-m1-1", "selection-m1-0", "selection-m1-2", "smenu-0", "smenu-0", "", "", ""},
         "chapter 1"},
        // The chapter before movie 2 in tree order points at it, and back.
        {&chapter(movie1, 2),
         {"selection-m1-2", "selection-m1-1", "selection-m2-0", "smenu-0", "smenu-0", "", "", ""},
         "chapter 2"},
        {movie2->data(),
         {"selection-m2-0", "selection-m1-2", "smenu-0", "smenu-0", "smenu-0", "", "selection-m2-0",
          ""},
         "movie 2"},
    };
    for (const Row& r : rows)
        ExpectLinks(*r.record, r.want, r.what);

    // Movie 2 got no chapters and no edits, so its record shows the values a new movie starts
    // with.
    const aDetail& d = *movie2->data();
    EXPECT_EQ(d.Kind, kindMovie);
    EXPECT_EQ(d.Number, 2);
    EXPECT_EQ(d.PlayItemId, "sequence-2");
    EXPECT_EQ(d.PlayItemLine, "      <play-item ref=\"sequence-2\"/>");
    EXPECT_EQ(d.Bsn, "1");
    EXPECT_EQ(d.Wait, "1");
    EXPECT_EQ(d.JumpTiming, "immediate");
    EXPECT_EQ(d.LoopCount, "1");
    EXPECT_EQ(d.TimeText, "0.000");
    // A movie without added chapters still holds one entry for its start. The ASSERT protects the
    // Chapters[0] accesses that follow.
    ASSERT_EQ(d.Chapters.size(), 1u);
    EXPECT_EQ(d.Chapters[0]->TimeText, "0.000");
    EXPECT_EQ(d.Chapters[0]->FileName, "/v/two.mpg");
    // After an add, the current record is the new movie's start entry and not the movie's own
    // record. The list box has changed over too: movie 1 has three entries, yet only one line is
    // left.
    EXPECT_EQ(m.CurDetail, d.Chapters[0].get());
    ASSERT_EQ(m.ListBox1.count(), 1);
    EXPECT_EQ(m.ListBox1.lines[0].text, "0.000");

    EXPECT_EQ(movie2->Text, "/v/two.mpg (selection-m2-0)");
    EXPECT_EQ(movie1->child(1)->Text, "Chapter (selection-m1-2)");
    EXPECT_EQ(movie1->child(1)->ImageIndex, imgChapter);
    // Targets stand in the order they were made. The empty one and "endlist" come from the project
    // reset, then the menu, movie 1 with its chapters, and movie 2.
    EXPECT_EQ(m.TargetList, QStringList({"", "endlist", "smenu-0", "selection-m1-0",
                                         "selection-m1-1", "selection-m1-2", "selection-m2-0"}));
    // Movie 2 gets track 2 although two chapters were added before it, so chapters take no track.
    // The still menu counts in the SEGMENT folder instead.
    EXPECT_EQ(m.MpegFolderNode->child(0)->Text, "AVSEQ01.MPG");
    EXPECT_EQ(m.MpegFolderNode->child(1)->Text, "AVSEQ02.MPG");
    EXPECT_EQ(m.SegmentFolderNode->child(0)->Text, "ITEM0001.MPG");
}

TEST_F(MenuWithTwoMovies, EnableStatesFollowTheSelectedKind) {
    // MakeSubMenu leaves MainMenuNode alone, so this is a menu but not the main one. That
    // difference is what turns ChangeMenu off in its row.
    TreeNode* sub = MakeSubMenu(m, menu);
    // A movie whose path holds "MAIN" and "Menu:" stays a movie.
    TreeNode* domain = AddMPEGFile(m, "/media/DOMAIN/Menu: x.mpg", sub);
    // Both nodes are put straight into the tree with a text and an image and are given no filled
    // record, so the rules have to cope with nodes that were not made by the usual add calls.
    TreeNode* generated = m.Tree.add(menu, "GeneratedMenu", imgGeneratedMenu);
    TreeNode* slideShow = m.Tree.add(menu, "Slideshow (slideshow-0-0)", imgSlideShow);
    struct Row {
        TreeNode* node;
        DiscType disc;
        // AddMenu Preview MenuGen ChangeMenu AddMovie AddAudio AudioButton Delete Import
        CommandStates want;
    };
    // The values are positional, in the order listed in Row. The root offers neither AddMenu nor
    // AddMovie here because a main menu exists; the test without a menu expects both. The root and
    // menu rows repeat with another disc type to show what depends on it: AudioButton comes on for
    // the root with Svcd, while the menu's states are the same for Vcd20 and Vcd11.
    const Row rows[] = {
        {m.RootNode,
         DiscType::Vcd20,
         {false, true, false, false, false, false, false, false, false}},
        {m.RootNode, DiscType::Svcd, {false, true, false, false, false, false, true, false, false}},
        {menu, DiscType::Vcd20, {true, true, true, true, true, true, false, true, false}},
        {menu, DiscType::Vcd11, {true, true, true, true, true, true, false, true, false}},
        {sub, DiscType::Svcd, {true, true, true, false, true, true, true, true, false}},
        {movie1, DiscType::Vcd20, {false, true, false, false, false, false, false, true, true}},
        {domain, DiscType::Vcd20, {false, true, false, false, false, false, false, true, true}},
        // Delete Item does nothing on a chapter: it is not offered there. A
        // generated select menu can be taken away.
        {movie1->child(0),
         DiscType::Vcd20,
         {false, true, false, false, false, false, false, false, false}},
        {generated, DiscType::Vcd20, {false, true, false, false, false, false, false, true, false}},
        {slideShow, DiscType::Vcd20, {false, true, false, false, false, false, false, true, false}},
    };
    for (const Row& r : rows) {
        m.Tree.select(r.node);
        CommandStates s; // all off: states the rules leave alone stay off
        UpdateCommandStates(m, r.disc, s);
        const auto& w = r.want;
        // The disc type is part of the trace because the root and the menu each occur twice, and
        // the node text alone would not tell those rows apart.
        SCOPED_TRACE(r.node->Text.toStdString() + (r.disc == DiscType::Svcd    ? " SVCD"
                                                   : r.disc == DiscType::Vcd11 ? " VCD 1.1"
                                                                               : " VCD"));
        EXPECT_EQ(s.AddMenu, w.AddMenu);
        EXPECT_EQ(s.Preview, w.Preview);
        EXPECT_EQ(s.MenuGenerator, w.MenuGenerator);
        EXPECT_EQ(s.ChangeMenu, w.ChangeMenu);
        EXPECT_EQ(s.AddMovie, w.AddMovie);
        EXPECT_EQ(s.AddAudio, w.AddAudio);
        EXPECT_EQ(s.AddAudioButton, w.AddAudioButton);
        EXPECT_EQ(s.DeleteItem, w.DeleteItem);
        EXPECT_EQ(s.ChapterImport, w.ChapterImport);
    }
}

TEST(ProjectItems, RootWithoutMenuAndEmptyTrackFolder) {
    ProjectModel m;
    NewProject(m);
    CommandStates s;
    // Switched on beforehand so that the checks below prove the update turns them off, which a
    // start with everything off could not show.
    s.Preview = s.ChangeMenu = s.DeleteItem = true;
    UpdateCommandStates(m, DiscType::Vcd20, s);
    EXPECT_TRUE(s.AddMenu && s.AddMovie && s.AddAudio);
    EXPECT_FALSE(s.Preview || s.MenuGenerator || s.ChangeMenu || s.DeleteItem);
    // A movie under the root: Preview follows the track folder.
    AddMPEGFile(m, "/v/a.mpg", ParentForNewMovie(m));
    // The same states object is updated again, so Preview has to go from off to on now that the
    // track folder has an entry.
    UpdateCommandStates(m, DiscType::Vcd20, s);
    EXPECT_TRUE(s.Preview);
}

TEST(ProjectItems, NewMovieGoesToMainMenuWhenNothingIsSelected) {
    ProjectModel m;
    NewProject(m);
    EXPECT_EQ(ParentForNewMovie(m), m.RootNode);
    TreeNode* menu = MakeStillMainMenu(m);
    // MakeStillMainMenu does not select the menu it makes, so the root would still be selected.
    // Clearing the selection leaves MainMenuNode as the way to find a parent.
    m.Tree.select(nullptr);
    EXPECT_EQ(ParentForNewMovie(m), menu);
    TreeNode* movie = AddMPEGFile(m, "/v/a.mpg", ParentForNewMovie(m));
    EXPECT_EQ(movie->parent(), menu);
    // The select entry went to the parent passed in, although that menu was never selected.
    EXPECT_EQ(menu->data()->select(1), "selection-m1-0");
}

TEST(ProjectItems, AudioItemsAndThirdChild) {
    ProjectModel m;
    NewProject(m);
    TreeNode* menu = MakeStillMainMenu(m);
    m.Tree.select(menu);
    AddMPEGFile(m, "/v/a.mpg", menu);
    TreeNode* audio = AddMPEGAFile(m, "/v/b.mpg", menu);
    TreeNode* third = AddMPEGFile(m, "/v/c.mpg", menu);
    // The record is read after the third item was added, so its Next already points onwards. The
    // chain runs selection-m1-0, saudio-1, selection-m2-0: audio items have their own numbers, and
    // the third child is therefore movie 2 and not movie 3.
    const aDetail& a = *audio->data();
    EXPECT_EQ(audio->ImageIndex, imgAudio);
    EXPECT_EQ(audio->Text, "/v/b.mpg (saudio-1)");
    EXPECT_EQ(a.Kind, kindAudio);
    EXPECT_EQ(a.PlayItemId, "audio-1");
    EXPECT_EQ(a.select(1), "saudio-1");
    EXPECT_EQ(a.Previous, "selection-m1-0");
    ASSERT_EQ(a.Chapters.size(), 1u);
    EXPECT_EQ(third->data()->Previous, "saudio-1");
    EXPECT_EQ(a.Next, "selection-m2-0");
    // Select keys follow the position among the children, not the movie number: the third child
    // sits on key 3 although it is movie 2.
    EXPECT_EQ(menu->data()->select(3), "selection-m2-0");
    // ITEM0001.MPG is the menu's still, so the audio item becomes the second segment. It takes no
    // track, which leaves AVSEQ02.MPG for the second movie.
    EXPECT_EQ(m.SegmentFolderNode->child(1)->Text, "ITEM0002.MPG");
    EXPECT_EQ(m.SegmentFolderNode->child(1)->ImageIndex, isoAudioItem);
    EXPECT_EQ(m.MpegFolderNode->child(1)->Text, "AVSEQ02.MPG");
}

TEST(ProjectItems, SelectBeyond99ChildrenIsIgnored) {
    ProjectModel m;
    NewProject(m);
    TreeNode* menu = MakeStillMainMenu(m);
    m.Tree.select(menu);
    for (int i = 0; i < 101; ++i)
        AddMPEGFile(m, QString("/v/%1.mpg").arg(i), menu);
    // Children 100 and 101 find no select key, and key 99 must keep its own movie instead of being
    // overwritten. They are still added as movies, as the track name with 101 shows.
    EXPECT_EQ(menu->data()->select(99), "selection-m99-0");
    EXPECT_EQ(menu->data()->lastSelect(), 99);
    EXPECT_EQ(m.MpegFolderNode->lastChild()->Text, "AVSEQ101.MPG");
}

TEST(ProjectItems, FileBytesAddUp) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.mpg");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(1500000000)); // sparse: no disc space used
    f.close();
    ProjectModel m;
    NewProject(m);
    // Starts at a value no size can give, so a callback that never ran would be noticed.
    int gauge = -1;
    m.sizeChanged = [&](int mb) { gauge = mb; };
    AddMPEGFile(m, path, m.RootNode);
    // A megabyte here is 1024 * 1000 bytes: 1500000000 / 1024000 = 1464.84, shown as 1465.
    EXPECT_EQ(m.megabytesText(), "1465 MB");
    EXPECT_EQ(gauge, 1465);
    AddMPEGFile(m, path, m.RootNode);
    AddMPEGFile(m, dir.filePath("missing.mpg"), m.RootNode); // adds nothing
    // Two files of 1500000000 bytes pass the signed 32-bit limit of 2147483647, so the sum only
    // comes out right in 64 bits.
    EXPECT_EQ(m.ProjectSizeBytes, 3000000000LL);
}

TEST(ProjectItems, DragRules) {
    ProjectModel m;
    NewProject(m);
    TreeNode* menu = MakeStillMainMenu(m);
    TreeNode* sub = MakeSubMenu(m, menu);
    TreeNode* movie = AddMPEGFile(m, "/v/a.mpg", menu);
    m.Tree.select(movie);
    // Gives the movie a chapter node, without which child(0) below would have nothing to return.
    SecondsInput(m, ChapterSettings{}, "5");
    TreeNode* chapter = movie->child(0);
    TreeNode* show = m.Tree.add(menu, "Slideshow (slideshow-0-0)", imgSlideShow);
    TreeNode* picture = m.Tree.add(show, "/p/a.jpg (slideshow-0-0)", imgSlidePicture);
    struct Row {
        TreeNode* node;
        TreeNode* target;
        bool allowed;
        const char* what;
    };
    const Row rows[] = {
        {m.RootNode, menu, false, "the root never moves"},
        {menu, sub, false, "not into its own sub-tree"},
        {movie, sub, false, "a movie onto a menu"},
        {sub, movie, false, "onto a movie"},
        {sub, chapter, false, "onto a chapter"},
        {sub, picture, false, "onto a picture"},
        {chapter, menu, false, "chapters are not dragged"},
        {movie, show, true, "a movie onto a slide show"},
        {sub, m.RootNode, true, "a menu onto the root"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CanDropNode(m, r.node, r.target), r.allowed) << r.what;

    // Building the tree may have set the flag already. Clearing it makes the next checks speak for
    // DropNode alone: a refused drop leaves it clear, a successful one sets it.
    m.ProjectChanged = false;
    EXPECT_FALSE(DropNode(m, menu, sub, false));
    EXPECT_FALSE(m.ProjectChanged);
    EXPECT_TRUE(DropNode(m, sub, m.RootNode, false));
    EXPECT_EQ(m.RootNode->firstChild(), sub);
    EXPECT_TRUE(m.ProjectChanged);
    // The movie was the menu's second child, after the sub-menu. It is the first child now, yet
    // key 2 still leads to it, because a drop does not renumber select entries.
    EXPECT_EQ(menu->data()->select(2), "selection-m1-0"); // links stay as they were
}

// A movie that moves to another parent answers to it as a movie added there
// would, and its chapters follow; a move that keeps the parent changes nothing.
TEST(ProjectItems, AMovieMovedElsewhereReturnsToItsNewPlace) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "menu loop" : "no menu loop");
        ProjectModel m;
        NewProject(m);
        TreeNode* menu = MakeStillMainMenu(m);
        TreeNode* movie = AddMPEGFile(m, "/v/a.mpg", menu);
        m.Tree.select(movie);
        SecondsInput(m, ChapterSettings{}, "5");
        SecondsInput(m, ChapterSettings{}, "9");
        TreeNode* page = m.Tree.add(menu, "page", imgGeneratedMenu);
        auto pageRecord = std::make_unique<aDetail>();
        // An id different from the main menu's smenu-0, so that a Return taken from the new parent
        // can be told from one left over from the old.
        pageRecord->SelectionId = "smenu-7";
        page->setOwnedData(std::move(pageRecord));
        const aDetail& d = *movie->data();
        const QString menuId = menu->data()->SelectionId;
        ASSERT_EQ(d.Return, menuId);

        // moved within its parent: its own targets stay
        TreeNode* loose = AddMPEGFile(m, "/v/c.mpg", m.RootNode);
        loose->data()->Return = "smenu-0";
        ASSERT_TRUE(DropNode(m, loose, m.RootNode, loop));
        EXPECT_EQ(loose->data()->Return, "smenu-0");

        ASSERT_TRUE(DropNode(m, movie, page, loop));
        EXPECT_EQ(d.Return, "smenu-7");
        EXPECT_EQ(d.Timeout, "smenu-7");
        // The start entry plus the chapters at 5 and 9 seconds. The check also keeps the loop
        // below from passing on an empty list.
        ASSERT_EQ(d.Chapters.size(), 3u);
        for (const auto& c : d.Chapters) {
            EXPECT_EQ(c->Return, "smenu-7");
            // Only the chapters depend on the loop setting: without it they time out to "endlist",
            // while the movie's own Timeout is the new parent in both runs.
            EXPECT_EQ(c->Timeout, loop ? "smenu-7" : "endlist");
        }
        EXPECT_EQ(d.Previous, menuId); // the chain is left as it was
    }
}

TEST(ProjectItems, AddMovieCommandWithVfapiSource) {
    ProjectModel m;
    NewProject(m);
    ScriptedPrompt script;
    // a real program stream: anything else is refused where it enters
    const QString movie = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd);
    ASSERT_FALSE(movie.isEmpty());
    // The answers are used in order by three calls. The first is cancelled at the movie dialog and
    // asks nothing more, the second gets a movie and an AVI, and the third gets a movie and then
    // cancels the AVI dialog.
    script.expectCancel(PromptKind::OpenFile)
        .expectOpen(movie)
        .expectOpen("/v/a.avi")
        .expectOpen(movie)
        .expectCancel(PromptKind::OpenFile);
    EXPECT_EQ(AddMovieCommand(m, true, DiscType::Vcd20), nullptr);
    EXPECT_TRUE(m.ProjectChanged);
    EXPECT_EQ(m.MovieCount, 0);
    TreeNode* a = AddMovieCommand(m, true, DiscType::Vcd20);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent(), m.RootNode);
    EXPECT_EQ(a->data()->VfapiFile, "/v/a.avi");
    TreeNode* b = AddMovieCommand(m, true, DiscType::Vcd20);
    ASSERT_NE(b, nullptr);
    // Cancelling the second dialog does not cancel the add: the movie comes in with no AVI
    // attached.
    EXPECT_EQ(b->data()->VfapiFile, "");
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
    EXPECT_TRUE(script.allAnswered());
    // Entry 0 is the dialog cancelled by the first call, so 1 and 2 are the movie and AVI dialogs
    // of the second.
    EXPECT_EQ(script.seen().at(1).filter, "MPEG (S)VCD Files|*.mpg;*.mpeg");
    EXPECT_EQ(script.seen().at(2).filter, "VFAPI-AVI|*.avi");
    EXPECT_EQ(script.seen().at(2).fileName, "*.avi");
}

TEST(ProjectItems, MoviesAddedBehindTheSelectedMovieAreChainedSoEachCanBeReached) {
    // No menu: each movie is added while the one before it is selected in the tree.
    for (const bool chapters : {false, true}) {
        SCOPED_TRACE(chapters ? "with chapters" : "without chapters");
        ProjectModel m;
        NewProject(m);
        std::vector<TreeNode*> movies;
        for (int i = 1; i <= 3; ++i) {
            movies.push_back(AddMPEGFile(m, QString("/v/%1.mpg").arg(i), ParentForNewMovie(m)));
            m.Tree.select(movies.back());
            if (chapters)
                AddChapterToMPEG(m, ChapterSettings{}, ChapterAtSeconds(5, 25), movies.back());
        }
        // Starts at 1 because the first movie has none before it. Both directions are checked,
        // since Next and Previous are stored in separate records.
        for (size_t i = 1; i < movies.size(); ++i) {
            // The node before in tree order: the last chapter, else the movie.
            const aDetail& before =
                chapters ? *movies[i - 1]->data()->Chapters.back() : *movies[i - 1]->data();
            EXPECT_EQ(before.Next, movies[i]->data()->SelectionId);
            EXPECT_EQ(movies[i]->data()->Previous, before.SelectionId);
        }
        // Checks the same chain from the outside: the finished description text is read back, so a
        // movie that no link leads to would appear in Unreachable.
        DiscDescriptionSettings settings;
        const PlaybackCheck check = CheckPlaybackControl(BuildDiscDescription(m, settings).Text);
        EXPECT_EQ(check.Errors, QStringList());
        EXPECT_EQ(check.Unreachable, QStringList());
    }
}

// A movie whose kind does not fit the disc type comes in, and the user is told
// at once which file it is and why, not first by the build's log.
TEST(ProjectItems, AMovieOfTheWrongKindForTheDiscIsAddedAfterAWarning) {
    const QString svcdMovie = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Svcd, 2);
    const QString vcdMovie = pelm::testing::numberedMovie(pelm::testing::NumberedMovie::Vcd, 2);
    ASSERT_FALSE(svcdMovie.isEmpty());
    ASSERT_FALSE(vcdMovie.isEmpty());
    ScriptedPrompt script;
    script.expectMessage(pbOk, svcdMovie + " is an MPEG-2 stream, which a VCD cannot hold")
        .expectMessage(pbOk, vcdMovie + " is an MPEG-1 movie, which an SVCD cannot hold");
    // The answer is true despite the message, so the mismatch is only a warning and the caller
    // goes on to add the file. The calls must keep the order in which the two messages were
    // scripted.
    EXPECT_TRUE(AcceptMovieFile(svcdMovie, DiscType::Vcd20));
    EXPECT_TRUE(AcceptMovieFile(vcdMovie, DiscType::Svcd));
    // the kinds that fit say nothing
    EXPECT_TRUE(AcceptMovieFile(vcdMovie, DiscType::Vcd20));
    EXPECT_TRUE(AcceptMovieFile(svcdMovie, DiscType::Svcd));
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
    EXPECT_TRUE(script.allAnswered());
}
